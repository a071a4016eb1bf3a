#pragma once
// The narrow phase: whether two placed shapes overlap and, if so, the contact normal
// (from body A to body B), the depth and up to two contact points. Every test leaves
// contactCount at 0 for a pair that only touches, and for any input that is not finite.
#include "math/polygonshape.h"

#include <cstdint>

// Returned as the face index when no face could be chosen (no faces, or NaN distances).
inline constexpr int32_t cNoFace = 2147483647;

// Two circles; the contact lies on A's entity position pushed out along the normal.
void CollideCircleCircle(const circle& a, manifold& m, const circle& b);

// The polygon is body A, the circle body B.
void CollidePolygonCircle(const polygon& p, manifold& m, const circle& c);

// Two polygons by separating axes; the shallower of the two least-penetration faces is
// the reference (ties to A), the incident face is clipped against its side planes.
void CollidePolygonPolygon(const polygon& a, manifold& m, const polygon& b);

// The greatest separation of Q from the faces of P, and its face. Returns at once at a
// separating face (distance > 0). On equal distances the later face wins. faceIndex is
// cNoFace when no distance could be compared.
float LeastPenetrationFace(int32_t& faceIndex, const polygon& p, transform& tp, const polygon& q, transform& tq);

// The face of `inc` most opposed to the reference face's normal, placed in the world
// (later face on ties). False when no face could be chosen.
bool IncidentFace(vector4 face[2], const polygon& ref, transform& refT, const polygon& inc, transform& incT,
                  int32_t refIndex);

// Keeps the first `count` face points with n . p - c <= 0, in order, adding the point
// where the segment crosses the plane when the two lie on opposite sides. The kept
// points replace the first entries of `face`; returns how many there are (0 to 2).
int ClipToSidePlane(const vector4& n, float c, vector4 face[2], int count = 2);
