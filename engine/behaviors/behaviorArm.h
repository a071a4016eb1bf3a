#pragma once
// "bt_arm": the arm that circles the player, parks the two magnetic discs, aims while a
// mouse button is held and throws a disc on its release. The two disc collision
// responses below stick a flying disc to a chargeable box or to a wall.
#include "engine/behaviors/behavior.h"
#include "math/vector4.h"

class behaviorArm : public behavior
{
public:
    void Init() override;
    void BehaviorUpdate(float dt) override;
    bool ReceiveMessages() override;
    // Every member, the found entities and the flags included.
    std::shared_ptr<behavior> Clone() const override;

    // What each disc response does once the roles are known.
    static void StickDiscToBox(entity& disc, entity& box);
    static void StickDiscToWall(entity& disc, entity& wall);

    // Distance of the aim indicator from the player's centre.
    float radius = 2.0f;
    // Found by Init; not owned.
    entity* posDisc = nullptr;
    entity* negDisc = nullptr;
    entity* player = nullptr;
    float force = 150.0f;
    vector4 aimDirection{0, 0, 0, 0};
    bool throwArmed = false;
    bool posDiscStuck = false;
    bool negDiscStuck = false;
};

// The disc collision responses: the box (or wall) is the first entity when its archetype
// is "chargeableBox" ("stickableWall"), the second otherwise.
void DiscResolveChargeableBox(entity& a, entity& b);
void DiscResolveStickableWall(entity& a, entity& b);
