#pragma once
// The contact solver's working form of one manifold. Nothing moves between the start of
// the solve and the positional correction, so the arms from each contact to the two
// bodies, the effective mass term and the mixed frictions are worked out once and serve
// all twenty passes; each pass then only reads and changes the two bodies' motion.
// manifold::ApplyImpulse is one pass of this on a freshly prepared record, so the step
// and a lone manifold resolve a contact with the very same arithmetic.
#include "math/polygonshape.h"

#include <cstdint>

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
