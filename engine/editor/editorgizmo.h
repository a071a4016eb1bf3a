#pragma once
// Picking entities by the shape of their mesh and the move gizmo's hit areas. The gizmo
// works in normalized device coordinates of the client area (x and y -1 to 1, y up).
#include "engine/component/renderer/renderer.h"
#include "engine/component/transform/transform.h"
#include "math/vector4.h"

#include <memory>
#include <string>

// One gizmo for the program: grabbed from a press on a handle until the left button is
// up; the axis 0 moves x, 1 y, 2 both; the offset is the cursor's distance from the
// grabbed position, taken at the first grab.
extern bool gizmoGrabbed;
extern int gizmoAxis;
extern vector4 grabOffset;

// The client pixel (x, y) in normalized device coordinates, z and w 0.
vector4 PixelToNdc(const vector4& pixel);

// Whether the client pixel lies on the mesh of the entity placed by t: any mesh whose
// name holds "square" is the unit square, "circle" the unit circle; other meshes are
// never hit. Either component missing: false.
bool PickShapeUnderCursor(vector4 point, const std::shared_ptr<transform>& t,
                          const std::shared_ptr<renderer>& r);

// Whether the client pixel lies on a handle drawn at the base point (in normalized
// device coordinates): "unitSquare", or "arrow" with index 1 (x) or 2 (y).
bool HitGizmoHandle(const vector4& cursor, const vector4& base, const std::string& handleName, int index);

// v to the nearest multiple of 0.5, halves rounding up, exact for large values too.
float SnapToHalf(float v);
