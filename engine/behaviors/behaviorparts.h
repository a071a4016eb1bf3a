#pragma once
// The parts of an entity that behaviours reach every step: its rigid body and the passes
// of its renderer. Each answer is null when the entity lacks the part, so that a
// behaviour skips only the step that needs it.
#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/graphics/textureshaderhandler.h"

namespace behaviorparts
{

inline rigidBody* Body(const entity& e)
{
    auto* p = e.Get<physics>(ct::physics);
    return p ? p->rigidBody.get() : nullptr;
}

// The renderer's pass of that type as the class T, or null.
template <typename T> T* Handler(const entity& e, ShadingType type)
{
    auto* r = e.Get<renderer>(ct::renderer);
    if (!r)
        return nullptr;
    auto it = r->shaders.find(type);
    return it == r->shaders.end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

// The sprite pass: its facing and its colour, whose alpha is the entity's visibility.
inline textureShaderHandler* Texture(const entity& e)
{
    return Handler<textureShaderHandler>(e, ShadingType::Texture);
}

} // namespace behaviorparts
