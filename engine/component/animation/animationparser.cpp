/*
 * Converts a sprite animation between its stored JSON object and the component. Parse loads the
 * sheet named in the object, gathers the set element by element and hands everything to the
 * animation constructor, which does the starting. A fault costs only the part it touches: it is
 * traced and reading goes on, so a component comes back for any input. Write goes the other way,
 * and relies on the same integer casts as ReadEntry so that frame indices survive the round trip.
 */
#include "engine/component/animation/animationparser.h"

#include "engine/component/animation/animation.h"
#include "engine/component/animation/animationsheet.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
const char* const cCategory = "AnimationParser";

void Report(const std::string& what)
{
    Trace(0, std::string("ct_animation: ") + what, cCategory);
}

using jsonread::Found;

// One "set" element; false (and a report) when a member is missing or mistyped.
bool ReadEntry(const rapidjson::Value& element, rapidjson::SizeType index, std::string& name,
               animationData& data)
{
    // A non-object element or a missing "data" both end as null, which the next test checks before
    // anything dereferences it.
    const rapidjson::Value* d = element.IsObject() ? jsonread::Member(element, "data") : nullptr;
    int32_t start = 0;
    int32_t end = 0;
    // The chain stops at the first member that fails, so `name` and parts of `data` may already be
    // filled when false is returned; the caller must discard both.
    const bool ok = d && d->IsObject() && jsonread::String(element, "name", name) == Found::Ok &&
                    jsonread::Bool(*d, "isLooping", data.isLooping) == Found::Ok &&
                    jsonread::Float(*d, "frameDuration", data.frameDuration) == Found::Ok &&
                    jsonread::Int(*d, "endFrame", end) == Found::Ok &&
                    jsonread::Int(*d, "startingFrame", start) == Found::Ok;
    if (!ok)
    {
        Report(
            "element " + std::to_string(index) +
            " of \"set\" needs \"name\" and \"data\" with \"isLooping\", \"frameDuration\", \"endFrame\" and "
            "\"startingFrame\"; it is left out");
        return false;
    }
    // Frame indices are unsigned; a negative one keeps its bits, as the run length
    // arithmetic expects.
    data.startingFrame = static_cast<uint32_t>(start);
    // For example, -1 is kept as 4294967295, and with an endFrame of 5 the unsigned difference 5 -
    // 4294967295 wraps to 6, the same length as signed arithmetic gives.
    data.endFrame = static_cast<uint32_t>(end);
    return true;
}
} // namespace

std::shared_ptr<component> animationParser::Parse(const rapidjson::Value& value)
{
    std::string sheet;
    std::string starting;
    std::vector<animationFrame> frames;
    int32_t width = 0;
    int32_t height = 0;
    animationSet set;

    if (!value.IsObject())
        Report("the value is not an object; the animation is empty");
    else
    {
        // An absent member is no fault: it passes both branches silently and leaves no frames and
        // a size of 0 by 0.
        const Found file = jsonread::String(value, "animationJSONFile", sheet);
        if (file == Found::Ok)
            ParseAnimationJSONFile(sheet, frames, width, height);
        else if (file == Found::WrongType)
            Report("\"animationJSONFile\" is not a string; no sheet is read");

        if (const rapidjson::Value* list = jsonread::Member(value, "set"))
        {
            if (!list->IsArray())
                Report("\"set\" is not an array; the set is empty");
            else
                for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
                {
                    // Fresh for each element, so that nothing half read from a rejected one leaks
                    // into the next.
                    std::string name;
                    animationData data;
                    if (ReadEntry((*list)[i], i, name, data))
                        set.emplace(name, data); // of two entries with one name the first stays
                }
        }

        if (jsonread::String(value, "startingAnimation", starting) == Found::WrongType)
            Report("\"startingAnimation\" is not a string; nothing is started");
    }
    // The sheet name is passed on even when the file could not be read, so a later Write still
    // stores it. An empty `starting` means no animation.
    return std::make_shared<animation>(starting, std::move(frames), width, height, sheet, std::move(set));
}

void animationParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    // The cast gives null both for an empty pointer and for a component of another class; in
    // either case the document is left untouched.
    const auto* a = dynamic_cast<const animation*>(c.get());
    if (!a || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();

    rapidjson::Value object(rapidjson::kObjectType);
    jsonwrite::AddString(object, "animationJSONFile", a->animationJSONFile, alloc);
    jsonwrite::AddString(object, "startingAnimation", a->startingAnimation, alloc);
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& [name, d] : a->set)
    {
        rapidjson::Value entry(rapidjson::kObjectType);
        jsonwrite::AddString(entry, "name", name, alloc);
        rapidjson::Value data(rapidjson::kObjectType);
        // Written with the bits they were read with, so that every written file reads back.
        jsonwrite::AddInt(data, "startingFrame", static_cast<int32_t>(d.startingFrame), alloc);
        // The cast undoes the one in ReadEntry: 4294967295 is written as -1, which the 32-bit read
        // accepts, while the unsigned number would not fit.
        jsonwrite::AddInt(data, "endFrame", static_cast<int32_t>(d.endFrame), alloc);
        jsonwrite::AddBool(data, "isLooping", d.isLooping, alloc);
        jsonwrite::AddFloat(data, "frameDuration", d.frameDuration, alloc);
        jsonwrite::AddValue(entry, "data", data, alloc);
        // PushBack moves the entry into the list and leaves it null, so it must be complete by
        // now.
        list.PushBack(entry, alloc);
    }
    jsonwrite::AddValue(object, "set", list, alloc);
    jsonwrite::AddValue(document, ct::animation, object, alloc);
}
