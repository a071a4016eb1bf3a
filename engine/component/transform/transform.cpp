/*
 * Builds a transform's world matrix on demand and keeps it until dirty is set again.
 */
#include "engine/component/transform/transform.h"

transform::transform(const transform& other)
    : component(other), position(other.position), rotation(other.rotation), scale(other.scale), dirty(true),
      coordSystem(other.coordSystem)
{
}

std::shared_ptr<component> transform::Clone() const
{
    return std::make_shared<transform>(*this);
}

const matrix4& transform::GetWorld()
{
    if (dirty)
    {
        world = matrix4::Scaling(scale.x, scale.y, scale.z) * matrix4::RotationZ(rotation) *
                matrix4::Translation(position.x, position.y, position.z);
        dirty = false;
    }
    return world;
}

const std::array<float, 4>& transform::GetOrientation()
{
    const matrix4& w = GetWorld();
    // Taken from world on each call, so it follows every rebuild. Scale (2, 3) with a quarter turn
    // gives about {0, -3, 2, 0}.
    orientation = {w.m[0][0], w.m[1][0], w.m[0][1], w.m[1][1]};
    return orientation;
}
