#pragma once
// One step of the simulation over an ordered list of bodies (entities with a "ct_transform"
// and a "ct_physics"): integrate positions and velocities, apply gravity and the magnetic
// forces between poles, find the contacts of every pair in which at least one body can
// move, announce each one at once, resolve them with an impulse solver with friction and
// correct the overlap that remains. Pairs are met in list order, as a loop over all pairs
// would meet them; the broad phase only spares the pairs whose boxes are apart.
//
// The step knows nothing of the system manager, the renderers or the sounds: what it has
// to tell them goes through a physicsStepOutlet.
#include "engine/component/physics/magnetpair.h"
#include "engine/systems/collisionmessage.h"
#include "engine/systems/physicsstepbroadphase.h"
#include "engine/systems/physicsstepsolver.h"
#include "math/placedshape.h"
#include "math/polygonshape.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class collider;
class component;
class entity;
class physics;
class rigidBody;
class transform;

// Only x and y are used.
inline constexpr vector4 physicsGravity{0.0f, -10.584f, 0.0f, 0.0f};

// What the step hands to the rest of the game while it runs.
class physicsStepOutlet
{
public:
    virtual ~physicsStepOutlet() = default;

    // One touching pair, at once: during the pair loop, before any contact is resolved.
    // The message is a messageCollisionDetected, handed over as the plain message that
    // receivers take, so that passing it on costs no second pointer to it.
    virtual void Collision(const std::shared_ptr<message>& m) = 0;

    // After the magnet test of a pair that includes the player, with the player's
    // "ct_sound" component: in range, the magnet sound is to play and its "env_blue_red"
    // parameter to take `envBlueRed` (-1 or 1); out of range, the parameter is to take 0
    // and the sound is left as it is.
    virtual void PlayerMagnetSound(component& /*sound*/, bool /*inRange*/, float /*envBlueRed*/) {}

    // After the pair loop, once for each body that took part in a magnet test, in list
    // order: whether any of its partners was in range.
    virtual void MagnetVisual(entity& /*body*/, int32_t /*pole*/, bool /*inRange*/) {}
};

class physicsStep
{
public:
    // One step of dt seconds over the bodies, in list order. Entries without a transform
    // and a physics component holding a body and a collider are passed over.
    void Run(std::span<entity* const> entities, float dt, physicsStepOutlet& outlet);

    // Turns and moves the transform by the body's motion (the rotation unless locked; the
    // position over all four components, except that xLock keeps y and yLock keeps x),
    // marks it changed, then the first half of IntegrateForces.
    static void IntegrateVelocity(rigidBody& body, transform& t, float dt);

    // Half a step of force and gravity into x and y of the velocity of a body that can
    // move; the locks do not stop it.
    static void IntegrateForces(rigidBody& body, float dt);

    // After the step's positions are resolved: moves both bodies of the contact apart
    // along its normal by 60 % of the depth beyond 0.02, shared by their inverse masses,
    // and sets z and w of both positions to 0.
    static void PositionalCorrection(manifold& m);

    // The contacts being resolved and the magnet pairs in range, in the current step;
    // both emptied at the start of every step.
    std::vector<manifold> manifolds;
    std::vector<magnetPair> magnetPairs;

    // What the last step did, for measurement.
    struct counts
    {
        size_t bodies = 0;
        size_t narrowCalls = 0; // pairs that reached the narrow phase
        size_t contacts = 0;    // touching pairs, each announced once
        size_t magnetTests = 0;
    };
    counts lastCounts;

private:
    // The most words of local geometry a body keeps in place: a box's vertex count, and
    // x and y of its four vertices and four normals.
    static constexpr size_t cInlineGeometry = 9;

    // The state of one body in the pair loop and the solver. Bodies are kept from step to
    // step: an entry is taken over while its entity still holds the very same transform,
    // physics component, rigid body and collider, and built afresh otherwise.
    struct body
    {
        // Read at every step, kept together at the front. The entity's components this
        // entry was built from, compared with the entity's own at every step.
        entity* owner = nullptr;
        const component* transformPart = nullptr;
        const physics* physicsPart = nullptr;
        transform* t = nullptr;
        rigidBody* rigid = nullptr;
        collider* shapeCollider = nullptr;
        const polygon* shapePolygon = nullptr;
        const circle* shapeCircle = nullptr;
        // The entity's own shared pointers, copied only into a contact or magnet record.
        const std::shared_ptr<component>* transformSlot = nullptr;
        const std::shared_ptr<rigidBody>* rigidSlot = nullptr;
        component* playerSound = nullptr; // the player's "ct_sound"
        bool isPlayer = false;
        bool ghost = false;
        bool magnetTested = false;
        bool magnetInRange = false;

        // The shape as placed at the last step that placed it, and what it was placed from:
        // the transform's position, rotation and scale and the shape's local geometry, bit
        // for bit. Whoever moves, turns, scales or reshapes the body, by whatever means, the
        // next step sees the difference and places it again. The geometry of a box or a
        // circle fits here; a larger polygon's goes on the heap.
        bool placedValid = false;
        uint32_t geometrySize = 0;
        uint64_t placedFrom[5]{};
        uint64_t geometry[cInlineGeometry]{};

        // Held so that none of the parts above can be freed and another made at its address
        // while the entry is kept: an entry that matches its entity's pointers is its
        // entity's.
        std::shared_ptr<component> heldTransform, heldPhysics;
        std::shared_ptr<rigidBody> heldRigid;
        std::shared_ptr<collider> heldCollider;

        placedShape placed;
        std::vector<uint64_t> moreGeometry;
        placedShapeStore store;
    };

    void GatherAndPlace(std::span<entity* const> entities, float dt);
    void SetView(size_t i, bool placedAgain);
    static bool TakeOver(body& b, entity& e, const std::shared_ptr<component>& transformSlot,
                         const std::shared_ptr<component>& physicsSlot);
    static void Build(body& b, entity& e, const std::shared_ptr<component>& transformSlot,
                      const std::shared_ptr<component>& physicsSlot);
    // Places the body's shape again unless nothing it is placed from changed; true when it did.
    static bool PlaceBody(body& b);
    void Narrow(body& a, body& b, physicsStepOutlet& outlet);
    void MagnetTest(size_t i, size_t j, physicsStepOutlet& outlet);
    void Contact(body& a, body& b, const placedContact& c, physicsStepOutlet& outlet);
    static std::shared_ptr<transform> SharedTransform(const body& b);

    std::vector<body> bodies_;
    bool sameBodies_ = false;       // the entries are those of the last step, index for index
    bool sharedTransforms_ = false; // two entries hold the same transform
    bool sharedBodies_ = false;     // two entries hold the same rigid body
    std::vector<const void*> sharedScratch_;
    std::vector<uint32_t> magnetTested_; // the bodies that took part in a magnet test
    physicsBroadPhase::bodies views_;
    physicsBroadPhase broadPhase_;
    std::vector<uint64_t> pairs_;
    std::vector<solverManifold> solver_;
    solverSchedule schedule_;
    // Reused once let go. A step's messages are still held through the next step (the
    // mailboxes keep them for one game step), so steps take turns between two sets and
    // each finds the set of the step before last free again.
    std::array<std::vector<std::shared_ptr<message>>, 2> messageSets_; // each a messageCollisionDetected
    size_t messageSet_ = 0;
    size_t messagesUsed_ = 0;
};
