#pragma once
// Our bank format: one JSON file per bank.
//
//   {
//     "format": "polvane-sound-bank", "version": 1,
//     "buses":  [ {"path": "bus:/music", "parent": "bus:/", "volume": 1.0} ],
//     "events": [ {
//         "path": "event:/sfx/player/footstep", "bus": "bus:/sfx",
//         "volume": 1.0, "fadeOut": 0.0,
//         "parameters": [ {"name": "material", "min": 0.0, "max": 1.0, "default": 0.0} ],
//         "gain": { "material": [[0, 1.0], [1, 0.8]] },
//         "layers": [
//           {"sound": "../samples/step_stone.wav", "loop": false, "volume": 1.0, "start": 0.0,
//            "when": {"material": [0.0, 0.5]}, "gain": {}} ] } ],
//     "strings": [ {"guid": "{01234567-89ab-cdef-0123-456789abcdef}", "path": "event:/..."} ]
//   }
//
// Every member but "format" and "version" may be left out. Defaults: bus "parent"
// "bus:/", "volume" 1; event "bus" "bus:/", "volume" 1, "fadeOut" 0 seconds, no
// parameters, gains or layers; parameter "default" 0 held inside [min, max]; layer
// "loop" false, "volume" 1, "start" 0 seconds, no conditions. Parameters are listed in
// index order. "gain" maps a parameter to points [value, gain] in rising value order,
// linear between them and flat outside; gains of several parameters multiply, on the
// event and on each layer. "when" lets a layer sound only while each named parameter
// lies in [low, high]; a muted layer keeps its place in time. "gain" and "when" may
// name only declared parameters. Sound paths are relative to the bank file's folder;
// .wav and .ogg are read. An event with a looping layer never ends by itself; any other
// ends after its longest layer (start plus length). "strings" lists the identifiers of
// the objects for the event and bus list file; the engine looks objects up by path.
//
// A wrong "format" or "version", malformed JSON, a member of the wrong type or a value
// out of its range refuses the whole bank; unknown members are ignored.
#include "platform/audio/core.h"

#include <string>
#include <vector>

namespace platform::audio::detail
{

inline constexpr const char* kBankFormat = "polvane-sound-bank";
inline constexpr int kBankVersion = 1;

struct BankContent
{
    std::vector<BusDef> buses;
    std::vector<EventDef> events;
};

// Reads and checks a bank, then decodes its sounds at `sampleRate`. On a refusal the
// result is FileNotFound or BadFormat with the reason as the only problem. With Ok,
// `problems` lists sound files that could not be used (their layers stay silent).
Result ReadBankFile(const std::string& path, int sampleRate, BankContent* out, std::vector<std::string>* problems);

} // namespace platform::audio::detail
