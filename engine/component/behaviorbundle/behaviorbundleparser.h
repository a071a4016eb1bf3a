#pragma once
// The "ct_behavior_bundle" object: one member per behaviour type the bundle holds, each
// with that behaviour's settings, then "initialBehavior", the name of the starting type.
// Every member is optional.
#include "engine/objectparser.h"

class behaviorBundleParser : public objectParser
{
public:
    // Absent settings take their defaults quietly. A malformed bundle (a value of the
    // wrong JSON type, a required setting missing, an unknown "initialBehavior") is
    // reported once, naming the file being read, and each faulty value is read as its
    // default; a behaviour member is never dropped because of it, except a "bt_player"
    // that is not an object, which is reported and, as the format says, not read.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Adds "ct_behavior_bundle" at the end of the document's object: the held behaviours
    // in the format's member order, then "initialBehavior".
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
