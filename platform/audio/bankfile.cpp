/*
 * Turns a JSON bank into buses, events and decoded sounds, or refuses the whole bank at the first
 * fault. ReadBankFile parses the file, checks its format and version, then passes one Checker
 * through ReadBuses, ReadEvents and ReadStrings; the Checker's first message is the one reported.
 * Within an event the parameters are read first, because gains and layer conditions store indices
 * into that list. DecodeLayers runs only once every check has passed, and a sound that fails there
 * silences its layers without refusing the bank.
 */
#include "platform/audio/bankfile.h"

#include "platform/json/jsonfile.h"
#include "platform/json/jsonread.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace platform::audio::detail
{
namespace
{

using jsonread::Found;
using rapidjson::Value;

// The length 38 is 32 digits, 4 hyphens and 2 braces. It is tested first, so every index used
// below stays inside the string.
bool IsGuid(const std::string& s)
{
    // {8-4-4-4-12} hexadecimal digits.
    static const int groups[] = {8, 4, 4, 4, 12};
    if (s.size() != 38 || s.front() != '{' || s.back() != '}')
        return false;
    size_t at = 1;
    for (int g = 0; g < 5; ++g)
    {
        // The cast matters: isxdigit is undefined for a negative char other than EOF, which a
        // non-ASCII byte can be.
        for (int i = 0; i < groups[g]; ++i, ++at)
            if (!std::isxdigit(static_cast<unsigned char>(s[at])))
                return false;
        // No hyphen is consumed after the last group, so `at` ends on the closing brace: 1 + 32 +
        // 4 = 37.
        if (g < 4 && s[at++] != '-')
            return false;
    }
    return at == 37;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the string
    // is never scanned.
    return s.rfind(prefix, 0) == 0;
}

// Collects the first reason a bank is refused, with where in the file it lies.
class Checker
{
public:
    std::string error;

    // Keeps the first message and drops later ones. The result is false in every case, so a caller
    // can record the reason and give up in one return statement.
    bool Fail(const std::string& where, const std::string& what)
    {
        if (error.empty())
            error = where + ": " + what;
        return false;
    }

    // Absence is a fault only when `required`; a value of another type is a fault either way.
    bool String(const Value& object, const char* name, const std::string& where, std::string& out,
                bool required)
    {
        switch (jsonread::String(object, name, out))
        {
        case Found::Ok:
            return true;
        case Found::Absent:
            return required ? Fail(where, std::string("\"") + name + "\" is missing") : true;
        default:
            return Fail(where, std::string("\"") + name + "\" must be a string");
        }
    }

    // An absent member passes like a good one; only a wrong type is refused.
    bool Bool(const Value& object, const char* name, const std::string& where, bool& out)
    {
        if (jsonread::Bool(object, name, out) == Found::WrongType)
            return Fail(where, std::string("\"") + name + "\" must be true or false");
        return true;
    }

    // A finite number of at least `minimum`.
    bool Number(const Value& object, const char* name, const std::string& where, float& out, bool required,
                float minimum = -INFINITY)
    {
        // Works on a copy, so an absent or refused number leaves `out` at the default the caller
        // put there.
        float v = out;
        switch (jsonread::Float(object, name, v))
        {
        case Found::Absent:
            return required ? Fail(where, std::string("\"") + name + "\" is missing") : true;
        case Found::WrongType:
            return Fail(where, std::string("\"") + name + "\" must be a number");
        case Found::Ok:
            break;
        }
        // A JSON number such as 1e39 is valid text but beyond the range of a float. Refusing
        // non-finite values here also keeps NaN away from the comparison below, which it would
        // pass.
        if (!std::isfinite(v))
            return Fail(where, std::string("\"") + name + "\" is too large");
        if (v < minimum)
            return Fail(where, std::string("\"") + name + "\" must not be below " + std::to_string(minimum));
        out = v;
        return true;
    }

    // An optional member that must be an array (or absent: null).
    bool OptArray(const Value& object, const char* name, const std::string& where, const Value** out)
    {
        *out = nullptr;
        const Value* v = jsonread::Member(object, name);
        if (!v)
            return true;
        if (!v->IsArray())
            return Fail(where, std::string("\"") + name + "\" must be an array");
        *out = v;
        return true;
    }

    // Returns true with a null pointer when the member is absent, so a caller tests the result
    // first and the pointer second.
    bool OptObject(const Value& object, const char* name, const std::string& where, const Value** out)
    {
        *out = nullptr;
        const Value* v = jsonread::Member(object, name);
        if (!v)
            return true;
        if (!v->IsObject())
            return Fail(where, std::string("\"") + name + "\" must be an object");
        *out = v;
        return true;
    }

    // Records no message; the caller words its own. The test follows the narrowing to float, so a
    // double too large for a float fails. `out` may have been overwritten even when the result is
    // false.
    static bool FiniteNumber(const Value& v, float& out)
    {
        if (!v.IsNumber())
            return false;
        out = static_cast<float>(v.GetDouble());
        return std::isfinite(out);
    }
};

// Returns -1 for an unknown name. ReadGains and ReadConditions treat that as a fault, while
// ReadParameters relies on it to know that a name is still free.
int ParameterIndex(const std::vector<ParameterDef>& parameters, const std::string& name)
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Serves events and layers alike. Each member of "gain" is named after a parameter and becomes one
// curve, stored with the parameter's index, so `parameters` must be complete and keep its order
// from here on.
bool ReadGains(Checker& check, const Value& owner, const std::string& where,
               const std::vector<ParameterDef>& parameters, std::vector<GainCurve>& out)
{
    const Value* gain = nullptr;
    if (!check.OptObject(owner, "gain", where, &gain))
        return false;
    if (!gain)
        return true;
    for (auto& member : gain->GetObject())
    {
        const std::string name = member.name.GetString();
        const std::string at = where + ".gain." + name;
        GainCurve curve;
        curve.parameter = ParameterIndex(parameters, name);
        if (curve.parameter < 0)
            return check.Fail(at, "names no parameter of the event");
        // An empty list is refused, so every stored curve has at least one point.
        if (!member.value.IsArray() || member.value.Empty())
            return check.Fail(at, "must be an array of points [value, gain]");
        for (auto& point : member.value.GetArray())
        {
            float x = 0, g = 0;
            if (!point.IsArray() || point.Size() != 2 || !Checker::FiniteNumber(point[0], x) ||
                !Checker::FiniteNumber(point[1], g))
                return check.Fail(at, "every point must be [value, gain] with two numbers");
            if (g < 0)
                return check.Fail(at, "a gain must not be negative");
            // Equal values pass, so a curve may step: [0.5, 1] then [0.5, 0] is accepted, while
            // 0.5 followed by 0.4 is refused.
            if (!curve.points.empty() && x < curve.points.back().first)
                return check.Fail(at, "points must come in rising order of value");
            curve.points.emplace_back(x, g);
        }
        out.push_back(std::move(curve));
    }
    return true;
}

// Each member of "when" becomes one range on the parameter it names. As with gains, the name is
// replaced by an index into `parameters`.
bool ReadConditions(Checker& check, const Value& layer, const std::string& where,
                    const std::vector<ParameterDef>& parameters, std::vector<LayerCondition>& out)
{
    const Value* when = nullptr;
    if (!check.OptObject(layer, "when", where, &when))
        return false;
    if (!when)
        return true;
    for (auto& member : when->GetObject())
    {
        const std::string name = member.name.GetString();
        const std::string at = where + ".when." + name;
        LayerCondition c;
        c.parameter = ParameterIndex(parameters, name);
        if (c.parameter < 0)
            return check.Fail(at, "names no parameter of the event");
        // The type and size tests come first because the elements are indexed right after them.
        // Equal bounds are accepted: [2, 2] is a range of one value.
        if (!member.value.IsArray() || member.value.Size() != 2 ||
            !Checker::FiniteNumber(member.value[0], c.low) ||
            !Checker::FiniteNumber(member.value[1], c.high) || c.low > c.high)
            return check.Fail(at, "must be [low, high] with low <= high");
        out.push_back(c);
    }
    return true;
}

// Appends the event's parameters in file order; that position is the index which gains and
// conditions store.
bool ReadParameters(Checker& check, const Value& event, const std::string& where,
                    std::vector<ParameterDef>& out)
{
    const Value* list = nullptr;
    if (!check.OptArray(event, "parameters", where, &list))
        return false;
    if (!list)
        return true;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
    {
        const Value& p = (*list)[i];
        const std::string at = where + ".parameters[" + std::to_string(i) + "]";
        if (!p.IsObject())
            return check.Fail(at, "must be an object");
        ParameterDef def;
        if (!check.String(p, "name", at, def.name, true) || !check.Number(p, "min", at, def.minimum, true) ||
            !check.Number(p, "max", at, def.maximum, true))
            return false;
        if (def.name.empty())
            return check.Fail(at, "\"name\" must not be empty");
        // `out` holds just the parameters accepted so far, so finding the name there means a
        // repeat.
        if (ParameterIndex(out, def.name) >= 0)
            return check.Fail(at, "the parameter \"" + def.name + "\" is listed twice");
        if (def.minimum > def.maximum)
            return check.Fail(at, "\"min\" is above \"max\"");
        // Without a "default" the value is 0 moved into the range: [2, 5] gives 2, [-3, -1] gives
        // -1 and [-1, 1] gives 0. This needs min <= max, hence its place after that check. The
        // read below replaces it only when the member is present.
        def.defaultValue = std::fmin(std::fmax(0.0f, def.minimum), def.maximum);
        if (!check.Number(p, "default", at, def.defaultValue, false))
            return false;
        // The derived default lies inside the range by construction, so only a value from the file
        // can fail here.
        if (def.defaultValue < def.minimum || def.defaultValue > def.maximum)
            return check.Fail(at, "\"default\" lies outside [min, max]");
        out.push_back(std::move(def));
    }
    return true;
}

// Takes the whole EventDef because conditions and gains are resolved against def.parameters, which
// must already be filled. The sounds are only named at this point; DecodeLayers attaches the
// samples.
bool ReadLayers(Checker& check, const Value& event, const std::string& where, int sampleRate, EventDef& def)
{
    const Value* list = nullptr;
    if (!check.OptArray(event, "layers", where, &list))
        return false;
    if (!list)
        return true;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
    {
        const Value& l = (*list)[i];
        const std::string at = where + ".layers[" + std::to_string(i) + "]";
        if (!l.IsObject())
            return check.Fail(at, "must be an object");
        LayerDef layer;
        float start = 0.0f;
        if (!check.String(l, "sound", at, layer.sound, true) || !check.Bool(l, "loop", at, layer.loop) ||
            !check.Number(l, "volume", at, layer.volume, false, 0.0f) ||
            !check.Number(l, "start", at, start, false, 0.0f) ||
            !ReadConditions(check, l, at, def.parameters, layer.when) ||
            !ReadGains(check, l, at, def.parameters, layer.gains))
            return false;
        if (layer.sound.empty())
            return check.Fail(at, "\"sound\" must not be empty");
        // Seconds become frames: 0.5 at 48000 Hz is frame 24000. The product is taken in double
        // because a float cannot tell single frames apart beyond 2^24, about 350 s at that rate.
        layer.startFrame = std::llround(static_cast<double>(start) * sampleRate);
        def.layers.push_back(std::move(layer));
    }
    return true;
}

// Each event is built in a local EventDef and appended only after all its checks. The sample rate
// is needed here because start and fade times are stored as frames, not seconds.
bool ReadEvents(Checker& check, const Value& root, int sampleRate, std::vector<EventDef>& out)
{
    const Value* list = nullptr;
    if (!check.OptArray(root, "events", "bank", &list))
        return false;
    if (!list)
        return true;
    std::set<std::string> seen;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
    {
        const Value& e = (*list)[i];
        std::string at = "events[" + std::to_string(i) + "]";
        if (!e.IsObject())
            return check.Fail(at, "must be an object");
        EventDef def;
        float fadeOut = 0.0f;
        if (!check.String(e, "path", at, def.path, true))
            return false;
        // From here on messages name the event as well as its index, as in "events[3]
        // (event:/door)".
        at += " (" + def.path + ")";
        if (!StartsWith(def.path, "event:/"))
            return check.Fail(at, "an event path begins with \"event:/\"");
        // insert reports false in `second` when the path is already in the set, so one call both
        // tests and records it.
        if (!seen.insert(def.path).second)
            return check.Fail(at, "the event is listed twice");
        // The order of this chain matters: && runs left to right, so ReadParameters has filled
        // def.parameters before ReadGains and ReadLayers look names up in it.
        if (!check.String(e, "bus", at, def.busPath, false) ||
            !check.Number(e, "volume", at, def.volume, false, 0.0f) ||
            !check.Number(e, "fadeOut", at, fadeOut, false, 0.0f) ||
            !ReadParameters(check, e, at, def.parameters) ||
            !ReadGains(check, e, at, def.parameters, def.gains) || !ReadLayers(check, e, at, sampleRate, def))
            return false;
        // Unlike the path of a listed bus, the bare master path "bus:/" is accepted here.
        if (!StartsWith(def.busPath, "bus:/"))
            return check.Fail(at, "\"bus\" must be a bus path (\"bus:/...\")");
        // Seconds to frames, as for a layer's start: 0.25 at 44100 Hz is 11025.
        def.fadeFrames = std::llround(static_cast<double>(fadeOut) * sampleRate);
        out.push_back(std::move(def));
    }
    return true;
}

// Parents are kept as paths and not looked up here, so a bus may stand before its parent in the
// list.
bool ReadBuses(Checker& check, const Value& root, std::vector<BusDef>& out)
{
    const Value* list = nullptr;
    if (!check.OptArray(root, "buses", "bank", &list))
        return false;
    if (!list)
        return true;
    std::set<std::string> seen;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
    {
        const Value& b = (*list)[i];
        std::string at = "buses[" + std::to_string(i) + "]";
        if (!b.IsObject())
            return check.Fail(at, "must be an object");
        BusDef def;
        if (!check.String(b, "path", at, def.path, true))
            return false;
        at += " (" + def.path + ")";
        // The master bus may be named as a parent but not listed as an entry of its own.
        if (!StartsWith(def.path, "bus:/") || def.path == "bus:/")
            return check.Fail(at, "a bus path begins with \"bus:/\" and is not the master bus \"bus:/\"");
        if (!seen.insert(def.path).second)
            return check.Fail(at, "the bus is listed twice");
        if (!check.String(b, "parent", at, def.parentPath, false) ||
            !check.Number(b, "volume", at, def.bankVolume, false, 0.0f))
            return false;
        if (!StartsWith(def.parentPath, "bus:/"))
            return check.Fail(at, "\"parent\" must be a bus path (\"bus:/...\")");
        out.push_back(std::move(def));
    }
    return true;
}

// Checks the table without keeping it: guid and path are dropped after each entry, yet one
// malformed entry refuses the whole bank.
bool ReadStrings(Checker& check, const Value& root)
{
    const Value* list = nullptr;
    if (!check.OptArray(root, "strings", "bank", &list))
        return false;
    if (!list)
        return true;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i)
    {
        const Value& s = (*list)[i];
        const std::string at = "strings[" + std::to_string(i) + "]";
        if (!s.IsObject())
            return check.Fail(at, "must be an object");
        std::string guid, path;
        if (!check.String(s, "guid", at, guid, true) || !check.String(s, "path", at, path, true))
            return false;
        if (!IsGuid(guid))
            return check.Fail(at, "\"guid\" must look like {01234567-89ab-cdef-0123-456789abcdef}");
        if (path.empty())
            return check.Fail(at, "\"path\" must not be empty");
    }
    return true;
}

// Decodes every layer's sound, each file once, and works out each event's length.
void DecodeLayers(const std::string& bankPath, int sampleRate, std::vector<EventDef>& events,
                  std::vector<std::string>* problems)
{
    // Sound names are taken relative to the folder that holds the bank file, not the working
    // directory.
    const std::filesystem::path folder = std::filesystem::path(bankPath).parent_path();
    // Layers that name the same file share one Pcm, across events too; the shared pointers keep it
    // alive after this map is gone.
    std::map<std::string, std::shared_ptr<const Pcm>> decoded;
    // Remembers files that would not decode, so each is tried and reported once, under the first
    // event that uses it.
    std::set<std::string> failed;
    for (EventDef& e : events)
    {
        e.endless = false;
        e.length = 0;
        for (LayerDef& layer : e.layers)
        {
            // Normalizing makes "a/../b.wav" and "b.wav" the same key. It works on the text alone
            // and does not touch the disk.
            const std::string file = (folder / layer.sound).lexically_normal().string();
            if (auto it = decoded.find(file); it != decoded.end())
                layer.pcm = it->second;
            else if (!failed.count(file))
            {
                auto pcm = std::make_shared<Pcm>();
                std::string error;
                // The assignment runs right to left: the samples enter the cache and the same
                // pointer goes to the layer.
                if (DecodeSoundFile(file, sampleRate, pcm.get(), &error) == Result::Ok)
                    layer.pcm = decoded[file] = pcm;
                else
                {
                    failed.insert(file);
                    if (problems)
                        problems->push_back("sound \"" + file + "\" of " + e.path + " is silent: " + error);
                }
            }
            // A looping layer makes the event endless even if its sound failed. Otherwise the
            // event lasts until its latest layer end: a start at frame 24000 with 48000 frames
            // ends at 72000. A layer without samples counts up to its start frame alone.
            if (layer.loop)
                e.endless = true;
            else
                e.length = std::max(e.length, layer.startFrame + (layer.pcm ? layer.pcm->frames : 0));
        }
    }
}

} // namespace

// Clears *out first and fills it only on success, so after a refusal it holds an empty
// BankContent. `problems` may be null. Result::Ok can still come with messages, one for each sound
// file that failed to decode.
Result ReadBankFile(const std::string& path, int sampleRate, BankContent* out,
                    std::vector<std::string>* problems)
{
    *out = BankContent{};
    rapidjson::Document doc;
    switch (ReadJsonFile(path, doc))
    {
    case JsonFileStatus::CannotOpen:
        if (problems)
            problems->push_back("the bank file cannot be opened");
        return Result::FileNotFound;
    case JsonFileStatus::Malformed:
        if (problems)
            problems->push_back("the bank file is not valid JSON");
        return Result::BadFormat;
    case JsonFileStatus::Ok:
        break;
    }

    Checker check;
    std::string format;
    float version = 0;
    BankContent content;
    // Fail returns false, so a root that is no object both records its reason and clears `ok`.
    // Each later step is guarded by `ok`, which keeps member lookups off a root that has no
    // members.
    bool ok = doc.IsObject() || check.Fail("bank", "must be a JSON object");
    ok = ok && check.String(doc, "format", "bank", format, true) &&
         check.Number(doc, "version", "bank", version, true);
    if (ok && format != kBankFormat)
        ok = check.Fail("bank", std::string("\"format\" must be \"") + kBankFormat + "\"");
    // Compared without rounding, so a version that is off by a fraction is refused.
    if (ok && version != static_cast<float>(kBankVersion))
        ok = check.Fail("bank", "\"version\" " + std::to_string(version) + " is not supported (expected " +
                                    std::to_string(kBankVersion) + ")");
    // Stops at the first reader that fails, so a fault in the buses hides any in the events or
    // strings until it is mended.
    ok = ok && ReadBuses(check, doc, content.buses) && ReadEvents(check, doc, sampleRate, content.events) &&
         ReadStrings(check, doc);
    if (!ok)
    {
        if (problems)
            problems->push_back(check.error);
        return Result::BadFormat;
    }

    // Called on the local content before the move, so the caller receives events with their
    // samples and lengths already set.
    DecodeLayers(path, sampleRate, content.events, problems);
    *out = std::move(content);
    return Result::Ok;
}

} // namespace platform::audio::detail
