#pragma once
// The shapes, their normals and the contact radii assume a positive entity scale; a
// mirrored or collapsed body would collide inside out. Sprites flip through their
// texture instead, so such a scale on a physics entity is a data error worth reporting
// when the entity is loaded.
class entity;

// True when the entity has no physics component or no transform, or a transform whose
// scale x and y are both positive and finite; otherwise reports it and answers false.
bool CheckPhysicsScale(const entity& e);
