#pragma once
// The announcement of one touching pair of bodies, broadcast by the physics step while it
// looks for contacts and before it resolves any, so that receivers see the motion of the
// moment of detection.
#include "engine/message.h"
#include "math/vector4.h"

class entity;

class messageCollisionDetected : public message
{
public:
    messageCollisionDetected(entity* a, entity* b, const vector4& normal_, const vector4& velocityA_,
                             const vector4& velocityB_)
        : message(messageType::CollisionDetected), entityA(a), entityB(b), normal(normal_),
          velocityA(velocityA_), velocityB(velocityB_)
    {
    }

    entity* entityA; // the earlier of the two in the physics system's member list
    entity* entityB;
    // The contact normal. It points from entityA to entityB, except when entityA's
    // collider is a circle and entityB's a polygon: the narrow phase then takes the
    // polygon as its first body, and the normal points from entityB to entityA.
    vector4 normal;
    vector4 velocityA; // entityA's velocity when the contact was found
    vector4 velocityB;
};
