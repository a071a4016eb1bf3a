/*
 * Switches an entity's magnetic polarity and empties its mailbox for the behaviours built on this
 * base. ChangePolarity keeps the body's pole, the renderer's magnet passes and the magnet sound in
 * step, using the helpers above it for sprite, colour and the reset of field visuals. DrainMailbox
 * passes each message to the caller's handler.
 */
#include "engine/behaviors/behavior.h"

#include "engine/component/mailbox/mailbox.h"
#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/sound/sound.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/systemmanager.h"
#include "engine/systems/physicssystem.h"

namespace
{
const char* const cMagnetEvent = "event:/sfx/player/magnet";
// Colour channels are byte values divided by 255, so 34 becomes about 0.133.
constexpr vector4 cNegativeColor{34.0f / 255.0f, 146.0f / 255.0f, 1.0f, 1.0f};
constexpr vector4 cPositiveColor{1.0f, 34.0f / 255.0f, 34.0f / 255.0f, 1.0f};

// The polarity sheets are the player's: an attractor or repeller keeps its own sprite.
void SetTexture(const entity& owner, renderer& r, const char* name)
{
    if (owner.archetype != "player")
        return;
    auto it = r.shaders.find(ShadingType::Texture);
    if (it == r.shaders.end())
        return;
    // The cast gives null for an empty entry or another handler class, and the sprite then stays
    // as it is.
    if (auto* texture = dynamic_cast<textureShaderHandler*>(it->second.get()))
        texture->SetTextureName(name);
}

void SetColor(renderer& r, ShadingType type, const vector4& color)
{
    auto it = r.shaders.find(type);
    if (it != r.shaders.end() && it->second)
        it->second->color = color;
}

// Every magnetic body's field back to its out-of-range look.
void ResetMagnetVisuals()
{
    auto* manager = systemManager::Instance();
    entitySystem* game = manager ? manager->GetSystem("gameSystem") : nullptr;
    if (!game || game->children.empty())
        return;
    // Only the first child of gameSystem is tried; if a different system stands first, the cast
    // gives null and no visuals are reset.
    if (auto* physicsChild = dynamic_cast<physicsSystem*>(game->children.front().get()))
        physicsChild->ResetMagnetVisuals();
}
} // namespace

void behavior::ChangePolarity(int polarity)
{
    if (!owner)
        return;
    auto* body = owner->Get<physics>(ct::physics);
    auto* r = owner->Get<renderer>(ct::renderer);
    // Both lookups come before the first change, so an owner lacking either part is never left
    // half switched.
    if (!body || !r)
        return;
    auto* s = owner->Get<sound>(ct::sound);

    if (polarity == 0)
    {
        body->rigidBody->magneticPole = 0;
        r->SetShaderEnabled(ShadingType::MagnetEffect, false);
        r->SetShaderEnabled(ShadingType::MagFieldLines, false);
        if (s)
        {
            s->SetPlaying(cMagnetEvent, false);
            s->SetParameter(cMagnetEvent, "blue_red", 0.0f);
            // Only the neutral case writes this parameter; the two poles leave it untouched.
            s->SetParameter(cMagnetEvent, "env_blue_red", 0.0f);
        }
        ResetMagnetVisuals();
        SetTexture(*owner, *r, "char_Animation_Neu");
        return;
    }

    // Only exactly -1 is negative: -2 or 5 both end up as pole 1.
    const bool negative = polarity == -1;
    const int32_t pole = negative ? -1 : 1;
    body->rigidBody->magneticPole = pole;
    if (s)
    {
        s->SetPlaying(cMagnetEvent, true);
        // The parameter receives the pole itself, -1.0 or 1.0, with 0.0 kept for neutral.
        s->SetParameter(cMagnetEvent, "blue_red", static_cast<float>(pole));
    }
    SetTexture(*owner, *r, negative ? "char_Animation_Neg" : "char_Animation_Pos");
    r->SetShaderEnabled(ShadingType::MagnetEffect, true);
    r->SetShaderEnabled(ShadingType::MagFieldLines, true);
    const vector4& color = negative ? cNegativeColor : cPositiveColor;
    SetColor(*r, ShadingType::MagFieldLines, color);
    SetColor(*r, ShadingType::MagnetEffect, color);
}

bool behavior::DrainMailbox(const std::function<void(const message&)>& handle)
{
    auto* box = owner ? owner->Get<mailbox>(ct::mailbox) : nullptr;
    if (!box)
        return false;
    while (!box->messages.empty())
    {
        // The message leaves the box before the handler runs, and the local pointer keeps it alive
        // meanwhile. The loop tests the box afresh each time, so messages the handler adds to it
        // are handled in this same call; a handler that always adds one would never let it end.
        const std::shared_ptr<message> m = box->messages.take_front();
        if (m)
            handle(*m);
    }
    return true;
}
