#pragma once
// Places an entity: position, rotation about z and scale, with a cached world matrix and
// the 2x2 rotation-scale block that physics shapes read.
#include "engine/component.h"
#include "math/matrix4.h"
#include "math/vector4.h"

#include <array>
#include <cstdint>

namespace coordinateSystem
{
inline constexpr int32_t World = 0;  // drawn through the camera
inline constexpr int32_t Screen = 2; // placed in normalized device coordinates
} // namespace coordinateSystem

class transform : public component
{
public:
    vector4 position{0, 0, 0, 0};
    float rotation = 0.0f; // radians; positive turns x toward y
    vector4 scale{1, 1, 1, 1};
    bool dirty = true;      // set with every change of position, rotation or scale
    matrix4 world;          // valid while dirty is false
    std::array<float, 4> orientation{1, 0, 0, 1};
    int32_t coordSystem = coordinateSystem::World;

    transform() = default;
    // Copies the placement and marks the copy dirty; the caches start afresh.
    transform(const transform& other);
    // Copies everything, caches and dirty flag included.
    transform& operator=(const transform& other) = default;

    std::shared_ptr<component> Clone() const override;

    void SetPosition(const vector4& p)
    {
        position = p;
        dirty = true;
    }

    // Rebuilds world = S x R x T when dirty, then refreshes and returns the block
    // (w00, w10, w01, w11): read row-major it maps a local column offset to the world.
    const std::array<float, 4>& GetOrientation();

    // The world matrix, rebuilt first if dirty.
    const matrix4& GetWorld();
};

// A transform and a colour: the unit of instanced drawing.
struct renderInstance
{
    ::transform transform;
    vector4 color{0, 0, 0, 0};
};
