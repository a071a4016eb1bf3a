#pragma once
// "bt_arm": the arm that circles the player, parks the two magnetic discs, aims while a
// mouse button is held and throws a disc on its release. The two disc collision
// responses below stick a flying disc to a chargeable box or to a wall.
#include "engine/behaviors/behavior.h"
#include "math/vector4.h"

#include <string>

class behaviorArm : public behavior
{
public:
    void Init() override;
    void BehaviorUpdate(float dt) override;
    bool ReceiveMessages() override;
    // Every member, the found entities and the flags included.
    std::shared_ptr<behavior> Clone() const override;

    // Points the indicator from the player toward the cursor (client pixels) and shows it.
    void ShowIndicator(vector4& screenPoint, const vector4& playerPosition);
    // Shows or hides the indicator sprite.
    void ChangeAlpha(bool visible);
    // Sends the disc off from its carrier along the aim with the pole (-1 or +1).
    void ThrowDisc(entity& disc, int pole);
    // Parks the disc on the arm, hidden, static and ghost, without a pole.
    void HideDisc(entity& disc);
    // Parks the disc of the other polarity.
    void KickDiscOut(entity& disc);
    // Whether the disc of the other polarity sits on the carrier.
    bool IsOtherDiscAttached(entity& disc, entity& carrier) const;
    // Exchanges the carriers of two stuck discs; a box takes the pole of its new disc.
    void SwapDiscs();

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
