/*
 * Turns the "soundsList" array into a sound component and back. Parse replays the elements through
 * AddEvent and SetVolume, so the component's own rule for duplicates decides what a repeated path
 * means. Write walks the map, so a list that is read and saved again comes out sorted by path,
 * with duplicates merged into one element.
 */
#include "engine/component/sound/soundparser.h"

#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
// Sound problems go to the sound log only: a file with a typo still plays what it can.
void Note(const std::string& what)
{
    Trace(1, std::string("ct_sound: ") + what, "sound");
}
} // namespace

std::shared_ptr<component> soundParser::Parse(const rapidjson::Value& value)
{
    auto s = std::make_shared<sound>();
    if (!value.IsObject())
    {
        Note("the value is not an object; the component has no events");
        return s;
    }
    const rapidjson::Value* list = jsonread::Array(value, "soundsList");
    if (!list)
        return s;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
    {
        const rapidjson::Value& element = (*list)[i];
        const std::string where = "element " + std::to_string(i) + " of \"soundsList\"";
        if (!element.IsObject())
        {
            Note(where + " is not an object; it is skipped");
            continue;
        }
        // Each local holds its default beforehand, because the value is used below whether or not
        // the member was found.
        bool isPlaying = false;
        if (jsonread::Bool(element, "isPlaying", isPlaying) == jsonread::Found::WrongType)
            Note(where + ": \"isPlaying\" is not true or false; false is used");
        std::string eventName;
        if (jsonread::String(element, "eventName", eventName) == jsonread::Found::WrongType)
            Note(where + ": \"eventName\" is not a string; the empty path is used");
        float volume = 1.0f;
        if (jsonread::Float(element, "soundVolume", volume) == jsonread::Found::WrongType)
            Note(where + ": \"soundVolume\" is not a number; 1.0 is used");
        // SetVolume ignores unknown paths, so the event has to be added first. Two elements of one
        // path with (true, 0.5) and (false, 0.8) end up as playing at volume 0.8.
        s->AddEvent(eventName, isPlaying);
        s->SetVolume(eventName, volume);
    }
    return s;
}

void soundParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* s = dynamic_cast<const sound*>(c.get());
    if (!s || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const auto& [path, record] : s->events)
    {
        rapidjson::Value element(rapidjson::kObjectType);
        // AddEvent sets both flags alike and SetPlaying changes only playing, so autoPlay still
        // holds what was loaded.
        jsonwrite::AddBool(element, "isPlaying", record.autoPlay, alloc);
        jsonwrite::AddString(element, "eventName", record.eventName, alloc);
        jsonwrite::AddFloat(element, "soundVolume", record.volume, alloc);
        list.PushBack(element, alloc);
    }
    rapidjson::Value object(rapidjson::kObjectType);
    jsonwrite::AddValue(object, "soundsList", list, alloc);
    jsonwrite::AddValue(document, ct::sound, object, alloc);
}
