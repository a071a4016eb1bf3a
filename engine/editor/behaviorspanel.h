#pragma once
// The panel of "ct_behavior_bundle": each behaviour's values, adding and deleting
// behaviours, and the initial one. Its window and combo state are shared by every
// bundle it is drawn for.
#include "engine/editor/propertiesgenerator.h"

class behaviorBundle;

class behaviorsPropertiesGenerator : public objPropertiesGenerator
{
public:
    // True only when a behaviour's editor reported a change; adding, deleting and the
    // initial behaviour are not counted.
    bool Generate(std::shared_ptr<component> c) override;

    bool addBehaviorOpen = false;
    int addBehaviorTypeIndex = 0;
    int deleteBehaviorIndex = 0;
};

// Runs every behaviour's editor once, in type order; true when any reported a change.
bool GenerateBehaviorProperties(behaviorBundle& bundle);
