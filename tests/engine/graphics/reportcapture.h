#pragma once
// Collects the reports made on this thread, so that a test sees what was reported and no
// message box or log file is involved.
#include "engine/trace.h"

#include <string>
#include <vector>

namespace graphicstest
{

class ReportCapture
{
public:
    ReportCapture()
    {
        SetThreadTraceDiverter([this](int, const std::string& message, const std::string&)
                               { messages.push_back(message); });
    }
    ~ReportCapture() { SetThreadTraceDiverter(nullptr); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    // How many reports mention `part`.
    size_t Mentioning(const std::string& part) const
    {
        size_t n = 0;
        for (const std::string& m : messages)
            n += m.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> messages;
};

} // namespace graphicstest
