/*
 * Reads and writes the link between animation frames and a sound event. Parse fills a default
 * component member by member, noting what it cannot use, and returns one whatever the input. Write
 * emits both members from the component, keeping the order and repeats of the frames.
 */
#include "engine/component/animationsfx/animationsfxparser.h"

#include "engine/component/animationsfx/animationsfx.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
void Note(const std::string& what)
{
    Trace(1, std::string("ct_animationSfx: ") + what, "sound");
}
} // namespace

std::shared_ptr<component> animationSfxParser::Parse(const rapidjson::Value& value)
{
    auto sfx = std::make_shared<animationSfx>();
    if (!value.IsObject())
    {
        Note("the value is not an object; no frames and no event are used");
        return sfx;
    }
    // A null result skips the loop and leaves the list empty; the event name is still read.
    if (const rapidjson::Value* frames = jsonread::Array(value, "framesList"))
        for (rapidjson::SizeType i = 0; i < frames->Size(); ++i)
        {
            const rapidjson::Value& frame = (*frames)[i];
            // A bad element is noted with its index in the file, not in the resulting list: in
            // [10, "a", 19] element 1 is noted and the list becomes 10, 19.
            if (frame.IsInt())
                sfx->framesList.push_back(frame.GetInt());
            else
                Note("element " + std::to_string(i) + " of \"framesList\" is not a 32-bit integer; it is skipped");
        }
    if (jsonread::String(value, "soundEffectName", sfx->soundEffectName) == jsonread::Found::WrongType)
        Note("\"soundEffectName\" is not a string; no event is used");
    return sfx;
}

void animationSfxParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* sfx = dynamic_cast<const animationSfx*>(c.get());
    // Nothing is written for an empty pointer, a component of another class or a document whose
    // root is no object.
    if (!sfx || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();
    rapidjson::Value frames(rapidjson::kArrayType);
    for (int32_t frame : sfx->framesList)
        frames.PushBack(rapidjson::Value(frame), alloc);
    rapidjson::Value object(rapidjson::kObjectType);
    jsonwrite::AddValue(object, "framesList", frames, alloc);
    jsonwrite::AddString(object, "soundEffectName", sfx->soundEffectName, alloc);
    jsonwrite::AddValue(document, ct::animationSfx, object, alloc);
}
