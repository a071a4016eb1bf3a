#include "engine/component/animation/animationsheet.h"

#include "engine/jsonfile.h"
#include "engine/jsonread.h"
#include "engine/trace.h"
#include "platform/fs/fileidentity.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace
{
const char* const cCategory = "AnimationParser";

// The four integers of a rectangle-like object, all required.
bool ReadInts(const rapidjson::Value* object, const char* const* names, int count, int32_t* out)
{
    if (!object || !object->IsObject())
        return false;
    for (int i = 0; i < count; ++i)
        if (jsonread::Int(*object, names[i], out[i]) != jsonread::Found::Ok)
            return false;
    return true;
}

// Why the document is no sheet, or "" when it is one; fills the outputs only then.
std::string ReadSheet(const rapidjson::Document& d, std::vector<animationFrame>& frames, int32_t& width,
                      int32_t& height)
{
    if (!d.IsObject())
        return "the root is not an object";
    const rapidjson::Value* list = jsonread::Member(d, "frames");
    if (!list || !list->IsArray())
        return "\"frames\" is not an array";

    static const char* const cellNames[4] = {"x", "y", "w", "h"};
    std::vector<animationFrame> cells;
    cells.reserve(list->Size());
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
    {
        const rapidjson::Value& element = (*list)[i];
        int32_t v[4] = {0, 0, 0, 0};
        if (!element.IsObject() || !ReadInts(jsonread::Member(element, "frame"), cellNames, 4, v))
            return "element " + std::to_string(i) +
                   " of \"frames\" has no \"frame\" with the integers x, y, w, h";
        cells.push_back({v[0], v[1], v[2], v[3]});
    }

    const rapidjson::Value* meta = jsonread::Member(d, "meta");
    const rapidjson::Value* size = meta && meta->IsObject() ? jsonread::Member(*meta, "size") : nullptr;
    static const char* const sizeNames[2] = {"w", "h"};
    int32_t wh[2] = {0, 0};
    if (!ReadInts(size, sizeNames, 2, wh))
        return "\"meta\" has no \"size\" with the integers w and h";

    frames = std::move(cells);
    width = wh[0];
    height = wh[1];
    return {};
}
} // namespace

namespace
{
struct sheet
{
    platform::fileIdentity file;
    std::vector<animationFrame> frames;
    int32_t width;
    int32_t height;
};

// Sheets read well, by path as given: every animated entity of a level names one, most
// name the same few, and a stat is far cheaper than a read and a parse. A file that has
// changed since is read again; one that could not be used is never kept, so its report
// comes at every read. Level loads read on a worker thread, the editor on the main one.
std::mutex sheetsGuard;
std::map<std::string, sheet> sheets;
} // namespace

bool ParseAnimationJSONFile(const std::string& name, std::vector<animationFrame>& frames, int32_t& width,
                            int32_t& height)
{
    frames.clear();
    const std::string path = std::string(cAnimationSheetFolder) + name;
    // Only a path that names its file exactly is kept, since that is the file a read of
    // it opens.
    const std::optional<platform::fileIdentity> file = platform::IdentifyRegularFile(path);
    if (file)
    {
        std::lock_guard<std::mutex> hold(sheetsGuard);
        const auto found = sheets.find(path);
        if (found != sheets.end() && found->second.file == *file)
        {
            frames = found->second.frames;
            width = found->second.width;
            height = found->second.height;
            return true;
        }
    }

    rapidjson::Document d;
    const JsonFileStatus status = ReadJsonFile(path, d);
    if (status == JsonFileStatus::CannotOpen)
    {
        Trace(0, "Could not open file " + name + " in ParseAnimationJSONFile", cCategory);
        return false;
    }
    const std::string fault =
        status == JsonFileStatus::Malformed ? "it is not valid JSON" : ReadSheet(d, frames, width, height);
    if (!fault.empty())
    {
        Trace(0, "The sheet file " + name + " cannot be used in ParseAnimationJSONFile: " + fault, cCategory);
        return false;
    }
    if (file)
    {
        std::lock_guard<std::mutex> hold(sheetsGuard);
        sheets.insert_or_assign(path, sheet{*file, frames, width, height});
    }
    return true;
}
