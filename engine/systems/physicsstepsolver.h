#pragma once
// The contact solver's working form of one manifold. Nothing moves between the start of
// the solve and the positional correction, so the arms from each contact to the two
// bodies, the effective mass term and the mixed frictions are worked out once and serve
// all twenty passes; each pass then only reads and changes the two bodies' motion.
// manifold::ApplyImpulse is one pass of this on a freshly prepared record, so the step
// and a lone manifold resolve a contact with the very same arithmetic.
#include "math/polygonshape.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class rigidBody;

struct solverContact
{
    float rAx, rAy;   // from the contact to body A
    float rBx, rBy;   // from the contact to body B
    float armA, armB; // rA x n and rB x n
    float den;        // the effective inverse mass along the normal
};

struct solverManifold
{
    rigidBody* a = nullptr;
    rigidBody* b = nullptr;
    vector4 normal{0, 0, 0, 0};
    uint32_t contactCount = 0;
    float count = 0.0f;       // contactCount as a float
    float countFactor = 1.0f; // 1 / count, exact for one or two contacts
    bool countIsExact = false;
    float restitution = 0.0f;
    float staticFriction = 0.0f;
    float dynamicFactor = 0.0f; // sqrt(A.dynamic x B.dynamic + A.dynamic^2)
    solverContact contacts[2]{};
};

// The record of a manifold whose frictions Initialize has set.
void PrepareSolver(const manifold& m, solverManifold& s);

// One pass over the record's contacts (manifold::ApplyImpulse).
void SolverPass(const solverManifold& s);

// The most records passed side by side.
inline constexpr size_t cMaxSolverGroup = 4;

// Up to eight records that share no body (a record may hold one body twice), laid out
// lane by lane so that one pass over them is worked out for all of them at once (in SSE
// registers, four lanes to a register), each lane with exactly the operations, in exactly
// the order, that one record alone is passed with. Lanes past `count` repeat the first
// record's bodies and are never written back.
struct solverLanes
{
    using f4 = float __attribute__((vector_size(4 * cMaxSolverGroup)));
    using i4 = int32_t __attribute__((vector_size(4 * cMaxSolverGroup)));

    rigidBody* a[cMaxSolverGroup];
    rigidBody* b[cMaxSolverGroup];
    uint32_t count = 0;
    bool anyInexact = false; // a lane whose contact count is not 1 or 2
    bool anySameBody = false;
    f4 nx, ny, nz, nw;
    f4 bounce; // -(1 + restitution)
    f4 contactCount, countFactor, staticFriction, dynamicFactor;
    i4 countIsExact, sameBody, lockA, lockB;
    f4 inverseMassA, inverseInertiaA, inverseMassB, inverseInertiaB;
    struct contact
    {
        f4 rAx, rAy, rBx, rBy, den;
        i4 present; // the record has this contact
    } contacts[2];

    // Lays out `count` records (1 to cMaxSolverGroup).
    void Fill(const solverManifold* records, size_t count);

    // One pass over every lane.
    void Pass() const;
};

// An order for the passes over one step's records that gives exactly what the records in
// their own order give, while letting the work of records with no body in common overlap.
// Each record gets a wave: one more than the latest wave of the earlier records that
// share a body with it. Taken wave by wave, every body still meets its records in their
// own order, each from the motion the ones before left it, and the records of one wave
// share no body, so they can be passed side by side.
class solverSchedule
{
public:
    struct group
    {
        uint32_t first, count; // a run of `ordered` within one wave
    };

    void Build(const std::vector<solverManifold>& records);

    // One pass over every record.
    void Pass() const;

    std::vector<solverManifold> ordered;
    std::vector<group> groups;

private:
    uint32_t& WaveOf(const rigidBody* body);

    std::vector<std::pair<const rigidBody*, uint32_t>> table_; // body -> its latest wave
    size_t tableMask_ = 0;
    std::vector<uint32_t> wave_;
    std::vector<uint32_t> waveStart_;
    std::vector<solverLanes> lanes_; // one per group
};
