/*
 * Keeps one process-wide table of texts for status codes, read and written under its lock.
 */
#include "platform/status/statustext.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace platform
{
namespace
{

struct StatusTable
{
    std::mutex lock;
    std::map<int32_t, std::string> texts;
};

StatusTable& Table()
{
    static StatusTable table;
    return table;
}

} // namespace

void RegisterStatusText(int32_t status, std::string text)
{
    StatusTable& t = Table();
    std::lock_guard guard(t.lock);
    // A later text for the same code replaces the earlier one, so lookups give the latest detail.
    t.texts[status] = std::move(text);
}

std::string StatusText(int32_t status)
{
    StatusTable& t = Table();
    {
        std::lock_guard guard(t.lock);
        if (auto it = t.texts.find(status); it != t.texts.end())
            return it->second;
    }
    // A code without a text is shown by its bits: -1 gives 0xFFFFFFFF.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Unknown error 0x%08X", static_cast<uint32_t>(status));
    return buffer;
}

} // namespace platform
