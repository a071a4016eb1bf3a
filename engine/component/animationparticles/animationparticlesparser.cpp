/*
 * Reads and writes the link between animation frames and a particle emitter. Parse starts from a
 * default component and fills in whatever is usable, so a faulty member leaves its default and
 * never prevents a component from being returned. Write stores both members even when they are
 * empty.
 */
#include "engine/component/animationparticles/animationparticlesparser.h"

#include "engine/component/animationparticles/animationparticles.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
const char* const cCategory = "not_claimed";

void Report(const std::string& what)
{
    Trace(0, std::string("ct_animationParticles: ") + what, cCategory);
}
} // namespace

std::shared_ptr<component> animationParticlesParser::Parse(const rapidjson::Value& value)
{
    auto p = std::make_shared<animationParticles>();
    if (!value.IsObject())
    {
        Report("the value is not an object; nothing is triggered");
        return p;
    }
    const rapidjson::Value* list = jsonread::Member(value, "framesList");
    if (list && !list->IsArray())
        Report("\"framesList\" is not an array; nothing is triggered");
    else if (list)
    {
        // Remembered instead of reported at once, so that a list with many bad elements gives a
        // single report.
        bool skipped = false;
        for (const rapidjson::Value& element : list->GetArray())
        {
            // IsInt refuses fractions and values beyond 32 bits: [3, 2.5, 3000000000, 7] becomes
            // 3, 7, with the order kept.
            if (element.IsInt())
                p->framesList.push_back(element.GetInt());
            else
                skipped = true;
        }
        if (skipped)
            Report("\"framesList\" holds elements that are not 32-bit integers; they are left out");
    }
    if (jsonread::String(value, "emitterName", p->emitterName) == jsonread::Found::WrongType)
        Report("\"emitterName\" is not a string; no emitter is named");
    return p;
}

void animationParticlesParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    const auto* p = dynamic_cast<const animationParticles*>(c.get());
    // An empty pointer or another class of component fails the cast, and members can be added only
    // to an object.
    if (!p || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();

    rapidjson::Value object(rapidjson::kObjectType);
    rapidjson::Value list(rapidjson::kArrayType);
    for (int32_t frame : p->framesList)
        list.PushBack(rapidjson::Value(frame), alloc);
    jsonwrite::AddValue(object, "framesList", list, alloc);
    jsonwrite::AddString(object, "emitterName", p->emitterName, alloc);
    jsonwrite::AddValue(document, ct::animationParticles, object, alloc);
}
