#pragma once
// The collider objects inside "ct_physics": "ct_colliderCircle" and "ct_colliderPolygon".
#include "engine/component/physics/collidercircle.h"
#include "engine/component/physics/colliderpolygon.h"
#include "engine/json.h"

#include <memory>

// {"radius", "isGhost", "isInteractableParts", "modelTransform"}; absent members take
// the defaults (radius 1, no flags, the default transform).
std::shared_ptr<colliderCircle> ReadColliderCircle(const rapidjson::Value& object);

// {"vertexCount", "vertexArray", "isGhost", "isInteractableParts", "modelTransform"}: the
// first vertexCount points of the array (the count is cut to the array's length). Points
// that make no proper polygon are reported and give the unit square.
std::shared_ptr<colliderPolygon> ReadColliderPolygon(const rapidjson::Value& object);

// Adds "radius" (the radius parameter), "isGhost", "isInteractableParts" and
// "modelTransform" to `object`, in that order.
void WriteColliderCircle(const colliderCircle& c, rapidjson::Document& document, rapidjson::Value& object);

// Adds "vertexCount", "vertexArray" (x and y of each model vertex, in hull order),
// "isGhost", "isInteractableParts" and "modelTransform" to `object`, in that order.
void WriteColliderPolygon(const colliderPolygon& c, rapidjson::Document& document, rapidjson::Value& object);
