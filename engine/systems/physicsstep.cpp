#include "engine/systems/physicsstep.h"

#include "engine/component/physics/collider.h"
#include "engine/component/physics/physics.h"
#include "engine/component/physics/rigidbody.h"
#include "engine/componentkeys.h"
#include "engine/entity.h"
#include "math/placement.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace
{
constexpr int cSolverPasses = 20;

// Looked up with their lengths known, so that no comparison has to measure them.
constexpr std::string_view cTransformKey = ct::transform;
constexpr std::string_view cPhysicsKey = ct::physics;

// The bits of x and y, of z and w, of one float: compared as words, a NaN matches only
// the very same NaN.
uint64_t XY(const vector4& v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v.x, sizeof bits);
    return bits;
}

uint64_t ZW(const vector4& v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v.z, sizeof bits);
    return bits;
}

uint64_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

bool SameWords(const uint64_t* a, const uint64_t* b, size_t count)
{
    uint64_t differ = 0;
    for (size_t k = 0; k < count; ++k)
        differ |= a[k] ^ b[k];
    return differ == 0;
}

// x and y of every entry are the words at `xy`.
bool SameXY(const std::vector<vector4>& v, const uint64_t* xy)
{
    uint64_t differ = 0;
    for (size_t k = 0; k < v.size(); ++k)
        differ |= XY(v[k]) ^ xy[k];
    return differ == 0;
}

// The component under `key`, and the entity's shared pointer to it.
const std::shared_ptr<component>* Slot(entity& e, std::string_view key)
{
    const auto found = e.components.find(key);
    return found == e.components.end() || !found->second ? nullptr : &found->second;
}
} // namespace

void physicsStep::IntegrateVelocity(rigidBody& body, transform& t, float dt)
{
    if (!body.rotationalLock)
        t.rotation -= dt * body.angularVelocity;
    vector4 moved = t.position + body.velocity * dt;
    if (body.xLock)
        moved.y = t.position.y;
    if (body.yLock)
        moved.x = t.position.x;
    t.position = moved;
    t.dirty = true;
    IntegrateForces(body, dt);
}

void physicsStep::IntegrateForces(rigidBody& body, float dt)
{
    if (body.inverseMass == 0.0f)
        return;
    body.velocity.x += (body.force.x * body.inverseMass + physicsGravity.x) * dt * 0.5f;
    body.velocity.y += (body.force.y * body.inverseMass + physicsGravity.y) * dt * 0.5f;
}

void physicsStep::PositionalCorrection(manifold& m)
{
    rigidBody& a = *m.bodyA;
    rigidBody& b = *m.bodyB;
    const float share = std::max(m.penetration - 0.02f, 0.0f) / (a.inverseMass + b.inverseMass) * 0.6f;
    const vector4 correction = m.normal * share;
    const vector4 movedA = m.transformA->position - correction * a.inverseMass;
    m.transformA->SetPosition({movedA.x, movedA.y, 0.0f, 0.0f});
    const vector4 movedB = m.transformB->position + correction * b.inverseMass;
    m.transformB->SetPosition({movedB.x, movedB.y, 0.0f, 0.0f});
}

std::shared_ptr<transform> physicsStep::SharedTransform(const body& b)
{
    // Shares the entity's ownership of its transform without another allocation.
    return std::shared_ptr<transform>(*b.transformSlot, b.t);
}

void physicsStep::GatherAndPlace(std::span<entity* const> entities, float dt)
{
    // One pass over the bodies, each gathered, moved and placed while its parts are at
    // hand. Gathering reads nothing that moving changes, and a body's placement depends
    // on its own transform alone, so this is gathering all, then moving all, then placing
    // all; unless two entries share a transform, which is then placed again below.
    sameBodies_ = true;
    views_.Resize(entities.size());
    size_t count = 0;
    for (entity* e : entities)
    {
        if (!e)
            continue;
        // What a kept entry a few places on will read, fetched while this one works: its
        // parts eight places on, and its polygon's lists four places on. (Only what the
        // entry holds is followed: its entity may be gone since the last step.)
        if (count + 8 < bodies_.size())
        {
            const body& ahead = bodies_[count + 8];
            for (const void* part :
                 {static_cast<const void*>(ahead.owner), static_cast<const void*>(ahead.t),
                  static_cast<const void*>(ahead.rigid), static_cast<const void*>(ahead.physicsPart),
                  static_cast<const void*>(ahead.shapeCollider),
                  static_cast<const void*>(ahead.shapePolygon)})
                __builtin_prefetch(part);
        }
        if (count + 4 < bodies_.size())
        {
            const body& ahead = bodies_[count + 4];
            if (ahead.shapePolygon)
            {
                __builtin_prefetch(ahead.shapePolygon->vertices.data());
                __builtin_prefetch(ahead.shapePolygon->normals.data());
            }
        }
        const std::shared_ptr<component>* transformSlot = Slot(*e, cTransformKey);
        const std::shared_ptr<component>* physicsSlot = Slot(*e, cPhysicsKey);
        if (!transformSlot || !physicsSlot)
            continue;
        if (count >= bodies_.size() || !TakeOver(bodies_[count], *e, *transformSlot, *physicsSlot))
        {
            const auto* p = dynamic_cast<const physics*>(physicsSlot->get());
            if (!dynamic_cast<transform*>(transformSlot->get()) || !p || !p->rigidBody || !p->collider)
                continue;
            if (count == bodies_.size())
                bodies_.emplace_back();
            Build(bodies_[count], *e, *transformSlot, *physicsSlot);
            sameBodies_ = false;
        }

        body& b = bodies_[count];
        b.transformSlot = transformSlot;
        b.rigidSlot = &b.physicsPart->rigidBody;
        b.ghost = b.shapeCollider->isGhost;
        b.isPlayer = e->archetype.size() == 6 && e->archetype == "player";
        b.playerSound = b.isPlayer ? e->FindComponent(ct::sound) : nullptr;
        b.magnetTested = false;
        b.magnetInRange = false;
        IntegrateVelocity(*b.rigid, *b.t, dt);
        SetView(count, PlaceBody(b));
        ++count;
    }
    sameBodies_ = sameBodies_ && count == bodies_.size();
    bodies_.resize(count);
    views_.Resize(count);

    if (!sameBodies_)
    {
        // Shared parts are rare; whether there are any holds while the entries do.
        std::vector<const void*>& seen = sharedScratch_;
        auto anyTwice = [&seen]
        {
            std::sort(seen.begin(), seen.end());
            return std::adjacent_find(seen.begin(), seen.end()) != seen.end();
        };
        seen.clear();
        for (const body& b : bodies_)
            seen.push_back(b.t);
        sharedTransforms_ = anyTwice();
        seen.clear();
        for (const body& b : bodies_)
            seen.push_back(b.rigid);
        sharedBodies_ = anyTwice();
    }
    // A transform moved by a later entry after an earlier one was placed from it.
    if (sharedTransforms_)
        for (size_t i = 0; i < bodies_.size(); ++i)
            if (PlaceBody(bodies_[i]))
                SetView(i, true);
}

void physicsStep::SetView(size_t i, bool placedAgain)
{
    // The box test needs no flags: a body that touches nothing gets an empty box, one
    // whose box is not finite a box that overlaps everything (the narrow phase decides).
    constexpr float inf = std::numeric_limits<float>::infinity();
    const body& b = bodies_[i];
    const placedShape& p = b.placed;
    const bool hasPole = b.rigid->magneticPole != magneticPoleValue::Neutral;
    const bool movable = b.rigid->inverseMass != 0.0f;
    if (p.kind == shapeKind::Bare)
        views_.Set(i, inf, inf, -inf, -inf, hasPole, movable, false);
    else if (!p.bounded)
        views_.Set(i, -inf, -inf, inf, inf, hasPole, movable, false);
    else
        views_.Set(i, p.minX, p.minY, p.maxX, p.maxY, hasPole, movable, !placedAgain);
}

bool physicsStep::TakeOver(body& b, entity& e, const std::shared_ptr<component>& transformSlot,
                           const std::shared_ptr<component>& physicsSlot)
{
    if (b.owner != &e || b.transformPart != transformSlot.get() || b.physicsPart != physicsSlot.get())
        return false;
    // The held physics component is the entity's, so it can be read.
    return b.physicsPart->rigidBody.get() == b.rigid && b.physicsPart->collider.get() == b.shapeCollider;
}

void physicsStep::Build(body& b, entity& e, const std::shared_ptr<component>& transformSlot,
                        const std::shared_ptr<component>& physicsSlot)
{
    const auto& p = static_cast<const physics&>(*physicsSlot);
    b.owner = &e;
    b.transformPart = transformSlot.get();
    b.physicsPart = &p;
    b.heldTransform = transformSlot;
    b.heldPhysics = physicsSlot;
    b.heldRigid = p.rigidBody;
    b.heldCollider = p.collider;
    b.t = static_cast<transform*>(transformSlot.get());
    b.rigid = p.rigidBody.get();
    b.shapeCollider = p.collider.get();
    // A collider keeps its shape object for its lifetime, so its kind is read once.
    const shape& geometry = b.shapeCollider->GetShape();
    const int32_t kind = geometry.GetType();
    b.shapePolygon = kind == shapeKind::Polygon ? static_cast<const polygon*>(&geometry) : nullptr;
    b.shapeCircle = kind == shapeKind::Circle ? static_cast<const circle*>(&geometry) : nullptr;
    b.placedValid = false;
}

bool physicsStep::PlaceBody(body& b)
{
    const transform& t = *b.t;
    const uint64_t from[5] = {XY(t.position), ZW(t.position), XY(t.scale), ZW(t.scale), Bits(t.rotation)};
    // The local geometry the shape is placed from, of which placement reads x and y: a
    // polygon's vertex count, vertices and normals; a circle's offset and scaled radius.
    uint64_t* g = b.geometrySize <= cInlineGeometry ? b.geometry : b.moreGeometry.data();
    bool same = b.placedValid && SameWords(from, b.placedFrom, 5);
    if (b.shapePolygon)
    {
        const std::vector<vector4>& v = b.shapePolygon->vertices;
        const std::vector<vector4>& n = b.shapePolygon->normals;
        const size_t size = 1 + v.size() + n.size();
        same = same && b.geometrySize == size && g[0] == v.size() && SameXY(v, g + 1) &&
               SameXY(n, g + 1 + v.size());
        if (!same)
        {
            b.geometrySize = static_cast<uint32_t>(size);
            if (size > cInlineGeometry)
                b.moreGeometry.resize(size);
            g = size <= cInlineGeometry ? b.geometry : b.moreGeometry.data();
            *g++ = v.size();
            for (const vector4& p : v)
                *g++ = XY(p);
            for (const vector4& p : n)
                *g++ = XY(p);
        }
    }
    else if (b.shapeCircle)
    {
        const uint64_t c[2] = {XY(b.shapeCircle->offset), Bits(b.shapeCircle->scaledRadius)};
        same = same && b.geometrySize == 2 && SameWords(c, g, 2);
        if (!same)
        {
            b.geometrySize = 2;
            std::memcpy(b.geometry, c, sizeof c);
        }
    }
    if (same)
        return false;
    std::memcpy(b.placedFrom, from, sizeof from);
    b.placedValid = true;

    if (b.shapePolygon)
    {
        b.store.Reset(b.shapePolygon->vertices.size());
        b.placed = PlacePolygon(*b.shapePolygon, *b.t, b.store);
    }
    else if (b.shapeCircle)
    {
        b.placed = PlaceCircle(*b.shapeCircle, *b.t);
    }
    else
    {
        b.placed = placedShape{};
    }
    return true;
}

void physicsStep::Run(std::span<entity* const> entities, float dt, physicsStepOutlet& outlet)
{
    manifolds.clear();
    magnetPairs.clear();
    lastCounts = {};
    messageSet_ ^= 1;
    messagesUsed_ = 0;
    magnetTested_.clear();

    // Nothing moves between the placing and the solver, so each shape is placed once for
    // all of its pairs.
    GatherAndPlace(entities, dt);
    lastCounts.bodies = bodies_.size();

    // Every pair i < j in list order in which a body can move and the boxes overlap or
    // both bodies carry a pole.
    broadPhase_.Find(views_, sameBodies_, pairs_);
    for (const uint64_t pair : pairs_)
    {
        const size_t i = static_cast<size_t>(pair >> 32);
        const size_t j = static_cast<size_t>(pair & 0xffffffffu);
        if (views_.pole[i] && views_.pole[j])
            MagnetTest(i, j, outlet);
        if (physicsBroadPhase::Overlap(views_, i, j))
            Narrow(bodies_[i], bodies_[j], outlet);
    }

    // A body in range of any partner shows its field as in range.
    std::sort(magnetTested_.begin(), magnetTested_.end());
    for (const uint32_t i : magnetTested_)
        outlet.MagnetVisual(*bodies_[i].owner, bodies_[i].rigid->magneticPole, bodies_[i].magnetInRange);

    for (magnetPair& pair : magnetPairs)
        pair.ApplyForce();
    // Nothing reads the force after this, so it is cleared here unless a body is in the
    // list twice (the second entry reads it again).
    for (body& b : bodies_)
    {
        IntegrateForces(*b.rigid, dt);
        if (!sharedBodies_)
        {
            b.rigid->force.x = 0.0f;
            b.rigid->force.y = 0.0f;
        }
    }

    // The passes of manifold::ApplyImpulse, on records prepared once for all of them.
    solver_.resize(manifolds.size());
    for (size_t k = 0; k < manifolds.size(); ++k)
    {
        manifolds[k].Initialize(dt);
        PrepareSolver(manifolds[k], solver_[k]);
    }
    schedule_.Build(solver_);
    for (int pass = 0; pass < cSolverPasses; ++pass)
        schedule_.Pass();
    for (manifold& m : manifolds)
        PositionalCorrection(m);

    if (sharedBodies_)
        for (body& b : bodies_)
        {
            b.rigid->force.x = 0.0f;
            b.rigid->force.y = 0.0f;
        }
}

void physicsStep::Narrow(body& a, body& b, physicsStepOutlet& outlet)
{
    ++lastCounts.narrowCalls;
    placedContact contact;
    CollidePlaced(a.placed, b.placed, contact);
    if (contact.contactCount > 0)
        Contact(a, b, contact, outlet);
}

void physicsStep::Contact(body& a, body& b, const placedContact& c, physicsStepOutlet& outlet)
{
    ++lastCounts.contacts;
    if (!a.ghost && !b.ghost)
    {
        // A circle meeting a polygon makes the polygon the contact's first body.
        const body& first = c.exchanged ? b : a;
        const body& second = c.exchanged ? a : b;
        manifold& m = manifolds.emplace_back(*first.rigidSlot, SharedTransform(first), *second.rigidSlot,
                                             SharedTransform(second));
        m.penetration = c.penetration;
        m.normal = c.normal;
        m.contacts[0] = c.contacts[0];
        m.contacts[1] = c.contacts[1];
        m.contactCount = c.contactCount;
    }
    // A message the receivers have all let go of is filled again rather than made anew.
    auto& messages = messageSets_[messageSet_];
    if (messagesUsed_ == messages.size())
        messages.emplace_back();
    std::shared_ptr<message>& m = messages[messagesUsed_++];
    if (m && m.use_count() == 1)
    {
        auto& contact = static_cast<messageCollisionDetected&>(*m);
        contact.entityA = a.owner;
        contact.entityB = b.owner;
        contact.normal = c.normal;
        contact.velocityA = a.rigid->velocity;
        contact.velocityB = b.rigid->velocity;
    }
    else
    {
        m = std::make_shared<messageCollisionDetected>(a.owner, b.owner, c.normal, a.rigid->velocity,
                                                       b.rigid->velocity);
    }
    outlet.Collision(m);
}

void physicsStep::MagnetTest(size_t i, size_t j, physicsStepOutlet& outlet)
{
    body& a = bodies_[i];
    body& b = bodies_[j];
    ++lastCounts.magnetTests;
    const bool aMoves = a.rigid->inverseMass != 0.0f;
    body& moving = aMoves ? a : b;
    body& surface = aMoves ? b : a;

    transform probe;
    probe.position = moving.t->position;
    probe.rotation = surface.t->rotation;
    probe.scale = {10.0f, 10.0f, 0.0f, 0.0f};

    magnetPair record;
    if (!surface.shapeCollider->ClosestPointTo(record, *moving.shapeCollider, *moving.t, *surface.t, probe))
        return;
    vector4 boundary{0, 0, 0, 0};
    moving.shapeCollider->RadiusToward(*moving.t, record.point, boundary);
    const float gapSquared = LengthSquared4(record.point - boundary);
    const float reach = surface.rigid->magnetRange + moving.rigid->magnetRange;
    const bool inRange = reach * reach > gapSquared;

    for (const size_t k : {i, j})
        if (!bodies_[k].magnetTested)
        {
            bodies_[k].magnetTested = true;
            magnetTested_.push_back(static_cast<uint32_t>(k));
        }
    if (inRange)
    {
        a.magnetInRange = true;
        b.magnetInRange = true;
    }

    const body* player = a.isPlayer ? &a : (b.isPlayer ? &b : nullptr);
    if (player && player->playerSound)
    {
        const float envBlueRed =
            inRange ? (b.rigid->magneticPole == magneticPoleValue::Negative ? -1.0f : 1.0f) : 0.0f;
        outlet.PlayerMagnetSound(*player->playerSound, inRange, envBlueRed);
    }

    if (inRange)
    {
        record.surfaceBody = *surface.rigidSlot;
        record.movingBody = *moving.rigidSlot;
        record.surfaceTransform = SharedTransform(surface);
        record.movingTransform = SharedTransform(moving);
        magnetPairs.push_back(std::move(record));
    }
}
