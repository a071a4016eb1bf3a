#pragma once
// "ct_cameraWeight": carried by a camera-weight zone, it chooses which axes of the view
// the zone holds still and where, as an offset from the zone's centre.
#include "engine/component.h"
#include "math/vector4.h"

#include <memory>

class cameraWeight : public component
{
public:
    bool xLock = true;
    bool yLock = true;
    vector4 offset{0, 0, 0, 0}; // only x and y reach the view or the file

    std::shared_ptr<component> Clone() const override;
};
