#include "engine/behaviors/behaviorAttractor.h"

#include "engine/behaviors/behaviorparts.h"
#include "engine/levelloader.h"

namespace
{
// The level's own list: while a level is set up the loading screen is the visible space.
constexpr int cLevelSpace = 0;
} // namespace

entity* FindLevelPlayer()
{
    return FindEntityByArchetype("player", cLevelSpace);
}

bool ReadPoles(const entity* player, const entity* self, int32_t& playerPole, int32_t& ownPole)
{
    const rigidBody* playerBody = player ? behaviorparts::Body(*player) : nullptr;
    const rigidBody* ownBody = self ? behaviorparts::Body(*self) : nullptr;
    if (!playerBody || !ownBody)
        return false;
    playerPole = playerBody->magneticPole;
    ownPole = ownBody->magneticPole;
    return true;
}

void behaviorAttractor::Init()
{
    m_player = FindLevelPlayer();
}

void behaviorAttractor::BehaviorUpdate(float /*dt*/)
{
    int32_t playerPole = 0;
    int32_t ownPole = 0;
    if (!ReadPoles(m_player, owner, playerPole, ownPole))
        return;
    // A neutral player is answered every step, so the field stays reset while it lasts.
    if (playerPole == 0)
        ChangePolarity(0);
    else if (playerPole == 1 && ownPole != -1)
        ChangePolarity(-1);
    else if (playerPole == -1 && ownPole != 1)
        ChangePolarity(1);
}

std::shared_ptr<behavior> behaviorAttractor::Clone() const
{
    return std::make_shared<behaviorAttractor>(*this);
}
