#pragma once
// The one perspective camera: a plain transform that looks along +z at the game's plane
// from negative z. Its view and projection, the conversions between client pixels and
// the world, and the visibility test of a mesh. Everything reads cameraTransform and
// clientSize at each call, so a camera moved during a loop iteration is seen at once.
#include "engine/component/transform/transform.h"
#include "math/matrix4.h"
#include "math/vector4.h"

#include <memory>
#include <string>

// Only its position and rotation matter; whoever changes it marks it dirty.
extern std::shared_ptr<transform> cameraTransform;

inline constexpr float cameraNearPlane = 1.0f;
inline constexpr float cameraFarPlane = 1000.0f;
inline constexpr float cameraFieldOfView = 0.7853982f; // vertical, pi / 4

// The camera the graphics start-up makes: (0, 0, -12, 0), rotation 0, scale (2, 1, 1, 0).
std::shared_ptr<transform> StartCameraTransform();

// clientSize's width over its height; 1 while either is not positive, so that the
// matrices stay finite while the client area is empty.
float AspectRatio();

matrix4 GetViewMatrix();
matrix4 GetProjectionMatrix();

// A world point in normalized device coordinates (x and y -1 to 1 with y up, z 0 at the
// near plane), w 1.
vector4 WorldToScreen(const vector4& p);

// The depth-buffer value of a point `d` units in front of the camera. Distances below a
// small positive minimum count as that minimum: a plane level with or behind the camera
// has no depth, and the conversions from the screen would give infinities.
float ScreenDepth(float d);

// The world point under client pixel (s.x, s.y) on the plane z = ref.z; s.z becomes the
// depth used.
vector4 ScreenToWorld(vector4& s, const vector4& ref);

// The point under client pixel (s.x, s.y) at the depth of `t`, in t's local space (the
// unit meshes span -0.5 to 0.5); without `t`, the world point on z = 0. s.z becomes the
// depth used; `t` is not changed.
vector4 ScreenToWorldAtTransform(vector4& s, const std::shared_ptr<transform>& t);

// Moves the camera's x and y to the point's and marks it dirty; no point, no change.
void SetCameraTarget(const vector4* p);

// Whether the mesh (handlerMesh when not empty, else rendererMesh) placed by `t` lies
// wholly outside the view. Screen-space transforms and meshes the registry does not
// hold are never culled. Rebuilds t's world matrix when it is dirty.
bool IsCulled(transform& t, const std::string& handlerMesh, const std::string& rendererMesh);
