/*
 * Copies the player's pole onto the owner whenever the two differ, so matching poles cause no
 * further ChangePolarity calls. Init looks up the player that the updates compare with.
 */
#include "engine/behaviors/behaviorRepeller.h"

#include "engine/behaviors/behaviorAttractor.h"

void behaviorRepeller::Init()
{
    m_player = FindLevelPlayer();
}

void behaviorRepeller::BehaviorUpdate(float /*dt*/)
{
    int32_t playerPole = 0;
    int32_t ownPole = 0;
    if (ReadPoles(m_player, owner, playerPole, ownPole) && playerPole != ownPole)
        ChangePolarity(playerPole);
}

std::shared_ptr<behavior> behaviorRepeller::Clone() const
{
    return std::make_shared<behaviorRepeller>(*this);
}
