#pragma once
// The "ct_animation" object:
//   {"animationJSONFile": "<sheet>", "startingAnimation": "<name>",
//    "set": [{"name": "<name>", "data": {"startingFrame": n, "endFrame": n,
//             "isLooping": b, "frameDuration": seconds}}, ...]}
// Every member is optional; inside a "set" element every member is required. The
// playback state, the frames and the sheet size are not stored: reading rebuilds them
// from the sheet file and "startingAnimation".
#include "engine/objectparser.h"

class animationParser : public objectParser
{
public:
    // Reads the sheet file named by "animationJSONFile" and starts "startingAnimation".
    // Mistyped members and incomplete "set" elements are reported and left out.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Writes "animationJSONFile", "startingAnimation" and "set" (always, in name order).
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
