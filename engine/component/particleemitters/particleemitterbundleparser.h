#pragma once
// The "ct_particleEmitters" object: {"emittersList": [ {settings}, ... ]}. Each element
// holds any of the settings' keys (the member names of emitterSettings, the colour at
// spawn spelled "intialColor"); an absent key leaves the setting's default, and
// "particleRender" is a renderer object. None of the run-time state is stored.
#include "engine/component/particleemitters/emittersettings.h"
#include "engine/objectparser.h"

// Reads the keys present in `object` into `settings`. Mistyped keys are reported and
// leave their setting as it was; a negative "numberOfParticles" is reported and read as 0.
void ReadEmitterSettings(const rapidjson::Value& object, emitterSettings& settings);

// The element object of one emitter, every key in the stored order. The vectors are
// written with all four components, as they are read.
rapidjson::Value WriteEmitterSettings(const emitterSettings& settings, rapidjson::Document& document);

class particleEmitterBundleParser : public objectParser
{
public:
    // One emitter per object element of "emittersList", in order; elements that are
    // not objects are reported and skipped, and an "emittersList" that is not an array
    // gives an empty bundle.
    std::shared_ptr<component> Parse(const rapidjson::Value& value) override;

    // Emitters named exactly "rainSplash" are made at run time and are not written. The
    // list is present whenever the bundle holds an emitter, even if all are skipped.
    void Write(const std::shared_ptr<component>& c, rapidjson::Document& document) override;
};
