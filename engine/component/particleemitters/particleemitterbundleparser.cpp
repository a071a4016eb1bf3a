/*
 * Turns the stored emitter list into a bundle of emitters and back. Parse checks the outer shape,
 * fills a fresh settings record per element through ReadEmitterSettings, and builds an emitter
 * from it. The small Read helpers share one policy: an absent key is passed over silently, a
 * mistyped one is traced, and reading goes on with the next key. Write goes the other way,
 * building values with the document's allocator and attaching them from the inside out. Keys are
 * looked up by name, so the reading order need not match the writing order.
 */
#include "engine/component/particleemitters/particleemitterbundleparser.h"

#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/renderer/rendererparser.h"
#include "engine/componentkeys.h"
#include "engine/jsonread.h"
#include "engine/trace.h"

namespace
{
const char* const cCategory = "not_claimed";

using jsonread::Found;

void Report(const std::string& what)
{
    Trace(0, std::string("ct_particleEmitters: ") + what, cCategory);
}

// The type is spliced into the sentence, so callers pass it with its article, as in "a number".
void Mistyped(const char* key, const char* type)
{
    Report(std::string("\"") + key + "\" is not " + type + "; the setting keeps its value");
}

void ReadFloat(const rapidjson::Value& o, const char* key, float& out)
{
    if (jsonread::Float(o, key, out) == Found::WrongType)
        Mistyped(key, "a number");
}

void ReadInt(const rapidjson::Value& o, const char* key, int32_t& out)
{
    if (jsonread::Int(o, key, out) == Found::WrongType)
        Mistyped(key, "a 32-bit integer");
}

void ReadBool(const rapidjson::Value& o, const char* key, bool& out)
{
    if (jsonread::Bool(o, key, out) == Found::WrongType)
        Mistyped(key, "true or false");
}

void ReadString(const rapidjson::Value& o, const char* key, std::string& out)
{
    if (jsonread::String(o, key, out) == Found::WrongType)
        Mistyped(key, "a string");
}

// Each of "x", "y", "z", "w" is optional and 0 when absent.
void ReadVector(const rapidjson::Value& o, const char* key, vector4& out)
{
    const rapidjson::Value* v = jsonread::Member(o, key);
    if (!v)
        return;
    if (!v->IsObject())
    {
        Mistyped(key, "an object");
        return;
    }
    // Replaces the whole vector rather than merging: a colour stored as {"x": 0.5} becomes (0.5,
    // 0, 0, 0), with alpha 0, and not the default 1 in the other three.
    out = jsonread::Vector4(*v);
}

void AddVector(rapidjson::Value& o, const char* key, const vector4& v, jsonwrite::Allocator& alloc)
{
    rapidjson::Value object = jsonwrite::Vector4(v, alloc);
    jsonwrite::AddValue(o, key, object, alloc);
}
} // namespace

// Lays the keys over whatever the settings already hold, so the caller decides the defaults by
// what it passes in. A value that is not an object changes nothing and is not reported here.
void ReadEmitterSettings(const rapidjson::Value& o, emitterSettings& s)
{
    if (!o.IsObject())
        return;
    ReadString(o, "emitterName", s.emitterName);
    ReadVector(o, "constantAcceleration", s.constantAcceleration);
    ReadFloat(o, "initialScale", s.initialScale);
    ReadFloat(o, "finalScale", s.finalScale);
    ReadFloat(o, "randomScaleFactor", s.randomScaleFactor);
    ReadFloat(o, "randomLifetime", s.randomLifetime);
    ReadFloat(o, "randomAngle", s.randomAngle);
    ReadVector(o, "randomPosition", s.randomPosition);
    ReadVector(o, "offset", s.offset);
    ReadVector(o, "intialColor", s.intialColor);
    ReadVector(o, "finalColor", s.finalColor);
    if (const rapidjson::Value* render = jsonread::Member(o, "particleRender"))
    {
        // The renderer cannot be assigned as a whole; taking over its parts replaces it.
        renderer read = ReadRenderer(*render);
        // Unlike the single settings, a renderer that is present replaces all three parts, even
        // those its object leaves out.
        s.particleRender.shaders = std::move(read.shaders);
        s.particleRender.meshID = std::move(read.meshID);
        s.particleRender.drawOrder = read.drawOrder;
    }
    ReadFloat(o, "rotationalVelocity", s.rotationalVelocity);
    ReadFloat(o, "initialAngle", s.initialAngle);
    ReadFloat(o, "initialVelocity", s.initialVelocity);
    ReadInt(o, "numberOfParticles", s.numberOfParticles);
    // Tested whether or not the key was present, so a negative count already in the settings is
    // also raised to 0.
    if (s.numberOfParticles < 0)
    {
        // Compared unsigned, a negative pool size would let the pool grow without end.
        Report("\"numberOfParticles\" is negative; 0 is used");
        s.numberOfParticles = 0;
    }
    ReadFloat(o, "totalLifetime", s.totalLifetime);
    ReadFloat(o, "totalParticleLifetime", s.totalParticleLifetime);
    ReadInt(o, "particlesPerSecond", s.particlesPerSecond);
    ReadFloat(o, "particleOnTime", s.particleOnTime);
    ReadFloat(o, "particleOffTime", s.particleOffTime);
    ReadBool(o, "isStartOnTrigger", s.isStartOnTrigger);
    ReadBool(o, "isInteractable", s.isInteractable);
    ReadFloat(o, "particleRestitution", s.particleRestitution);
}

// The returned value uses memory from the document's allocator, so it must be attached to that
// same document and must not outlive it. A new setting needs a line here and one in
// ReadEmitterSettings under the same spelling, or it is lost between saving and loading.
rapidjson::Value WriteEmitterSettings(const emitterSettings& s, rapidjson::Document& document)
{
    auto& alloc = document.GetAllocator();
    rapidjson::Value o(rapidjson::kObjectType);
    jsonwrite::AddString(o, "emitterName", s.emitterName, alloc);
    jsonwrite::AddBool(o, "isStartOnTrigger", s.isStartOnTrigger, alloc);
    jsonwrite::AddBool(o, "isInteractable", s.isInteractable, alloc);
    jsonwrite::AddFloat(o, "particleRestitution", s.particleRestitution, alloc);
    jsonwrite::AddFloat(o, "initialScale", s.initialScale, alloc);
    jsonwrite::AddFloat(o, "finalScale", s.finalScale, alloc);
    jsonwrite::AddFloat(o, "randomScaleFactor", s.randomScaleFactor, alloc);
    AddVector(o, "intialColor", s.intialColor, alloc);
    AddVector(o, "finalColor", s.finalColor, alloc);
    jsonwrite::AddFloat(o, "initialVelocity", s.initialVelocity, alloc);
    jsonwrite::AddFloat(o, "rotationalVelocity", s.rotationalVelocity, alloc);
    jsonwrite::AddFloat(o, "initialAngle", s.initialAngle, alloc);
    jsonwrite::AddInt(o, "numberOfParticles", s.numberOfParticles, alloc);
    jsonwrite::AddFloat(o, "totalLifetime", s.totalLifetime, alloc);
    jsonwrite::AddFloat(o, "totalParticleLifetime", s.totalParticleLifetime, alloc);
    jsonwrite::AddInt(o, "particlesPerSecond", s.particlesPerSecond, alloc);
    // All four components: spawning uses z and w of the offset and z of the range, so
    // dropping them would lose particle depth on every save.
    AddVector(o, "offset", s.offset, alloc);
    AddVector(o, "constantAcceleration", s.constantAcceleration, alloc);
    jsonwrite::AddFloat(o, "randomAngle", s.randomAngle, alloc);
    jsonwrite::AddFloat(o, "randomLifetime", s.randomLifetime, alloc);
    AddVector(o, "randomPosition", s.randomPosition, alloc);
    jsonwrite::AddFloat(o, "particleOnTime", s.particleOnTime, alloc);
    jsonwrite::AddFloat(o, "particleOffTime", s.particleOffTime, alloc);
    // The renderer is built as a nested object of its own and attached once it is filled.
    rapidjson::Value render(rapidjson::kObjectType);
    WriteRenderer(s.particleRender, document, render);
    jsonwrite::AddValue(o, "particleRender", render, alloc);
    return o;
}

// Always returns a bundle, never null: unusable input gives one without emitters.
std::shared_ptr<component> particleEmitterBundleParser::Parse(const rapidjson::Value& value)
{
    auto bundle = std::make_shared<particleEmitterBundle>();
    if (!value.IsObject())
    {
        Report("the value is not an object; the entity has no emitters");
        return bundle;
    }
    const rapidjson::Value* list = jsonread::Member(value, "emittersList");
    // A missing list is not reported, because Write leaves it out for a bundle without emitters.
    if (!list)
        return bundle;
    if (!list->IsArray())
    {
        Report("\"emittersList\" is not an array; the entity has no emitters");
        return bundle;
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
    {
        const rapidjson::Value& element = (*list)[i];
        if (!element.IsObject())
        {
            // The index counts from 0 in the file, not among the emitters kept: if the middle one
            // of three elements is a number, element 1 is reported and two emitters result.
            Report("element " + std::to_string(i) + " of \"emittersList\" is not an object; it is left out");
            continue;
        }
        // Made anew for each element, so a key absent here gets its default and not the previous
        // emitter's value.
        emitterSettings settings;
        ReadEmitterSettings(element, settings);
        // Must come after all keys are read, since the constructor derives the spawn period and
        // the starting state from the settings: 20 particles per second gives a period of 0.05.
        bundle->emitters.emplace_back(settings);
    }
    return bundle;
}

void particleEmitterBundleParser::Write(const std::shared_ptr<component>& c, rapidjson::Document& document)
{
    // The cast gives null for an empty pointer as well as for another component type, and in both
    // cases the document is left untouched.
    const auto* bundle = dynamic_cast<const particleEmitterBundle*>(c.get());
    if (!bundle || !document.IsObject())
        return;
    auto& alloc = document.GetAllocator();

    rapidjson::Value list(rapidjson::kArrayType);
    for (const particleEmitter& e : bundle->emitters)
        if (e.settings.emitterName != "rainSplash")
        {
            rapidjson::Value element = WriteEmitterSettings(e.settings, document);
            // RapidJSON moves the element into the array and leaves the source null, so each round
            // builds its own.
            list.PushBack(element, alloc);
        }

    rapidjson::Value object(rapidjson::kObjectType);
    // Asks the bundle, not the filtered list: with only "rainSplash" emitters an empty array is
    // written, with no emitters an empty object. Both read back as a bundle without emitters.
    if (!bundle->emitters.empty())
        jsonwrite::AddValue(object, "emittersList", list, alloc);
    jsonwrite::AddValue(document, ct::particleEmitters, object, alloc);
}
