#pragma once
// The narrow phase on shapes and transforms: whether two placed shapes overlap and, if so,
// the contact normal (from body A to body B), the depth and up to two contact points.
// Every test leaves contactCount at 0 for a pair that only touches, for a missing
// transform and for any input that is not finite. Each one places its shapes and runs the
// narrow phase over placed shapes (math/placedshape.h): there is one copy of the
// arithmetic, whichever way in.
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

// LeastPenetrationPlaced on the two polygons placed under their transforms.
float LeastPenetrationFace(int32_t& faceIndex, const polygon& p, transform& tp, const polygon& q, transform& tq);

// IncidentFacePlaced on the two polygons placed under their transforms.
bool IncidentFace(vector4 face[2], const polygon& ref, transform& refT, const polygon& inc, transform& incT,
                  int32_t refIndex);

// Keeps the first `count` face points with n . p - c <= 0, in order, adding the point
// where the segment crosses the plane when the two lie on opposite sides. The kept
// points replace the first entries of `face`; returns how many there are (0 to 2).
int ClipToSidePlane(const vector4& n, float c, vector4 face[2], int count = 2);
