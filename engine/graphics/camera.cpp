/*
 * Builds the view and projection from the current camera and uses them both ways: world points go
 * to the screen, client pixels go back to the world. The way back needs a depth first, so both
 * conversions measure the plane's distance from the camera along z, turn it into a depth with
 * ScreenDepth and unproject the pixel there. The matrices are computed anew at each call.
 */
#include "engine/graphics/camera.h"

#include "engine/graphics/mesh.h"
#include "engine/windowglobals.h"
#include "math/viewmath.h"

#include <cmath>

std::shared_ptr<transform> cameraTransform;

namespace
{

// Closer than this the conversions from the screen treat a plane as this far away.
constexpr float kMinimumViewDistance = 0.001f;

// Until cameraTransform is set, callers share one start camera made on first use, so the matrices
// can be built at any time.
const transform& Camera()
{
    static const std::shared_ptr<transform> start = StartCameraTransform();
    return cameraTransform ? *cameraTransform : *start;
}

viewmath::viewport ClientViewport()
{
    viewmath::viewport port;
    // An empty client area counts as 1 by 1, because unprojecting divides by both sizes.
    port.width = clientSize.width > 0 ? static_cast<float>(clientSize.width) : 1.0f;
    port.height = clientSize.height > 0 ? static_cast<float>(clientSize.height) : 1.0f;
    return port;
}

} // namespace

std::shared_ptr<transform> StartCameraTransform()
{
    auto camera = std::make_shared<transform>();
    camera->position = {0.0f, 0.0f, -12.0f, 0.0f};
    camera->rotation = 0.0f;
    camera->scale = {2.0f, 1.0f, 1.0f, 0.0f};
    camera->dirty = true;
    return camera;
}

float AspectRatio()
{
    if (clientSize.width <= 0 || clientSize.height <= 0)
        return 1.0f;
    return static_cast<float>(clientSize.width) / static_cast<float>(clientSize.height);
}

matrix4 GetViewMatrix()
{
    const transform& camera = Camera();
    const float r = camera.rotation;
    // Rotation rolls the camera about z by turning its up vector: 0 gives (0, 1, 0), pi / 2 gives
    // (-1, 0, 0).
    return viewmath::LookToLH(camera.position, {0.0f, 0.0f, 1.0f, 0.0f},
                              {-std::sin(r), std::cos(r), 0.0f, 0.0f});
}

matrix4 GetProjectionMatrix()
{
    return viewmath::PerspectiveFovLH(cameraFieldOfView, AspectRatio(), cameraNearPlane, cameraFarPlane);
}

vector4 WorldToScreen(const vector4& p)
{
    const vector4 r = viewmath::Transform({p.x, p.y, p.z, 1.0f}, GetViewMatrix() * GetProjectionMatrix());
    return {r.x / r.w, r.y / r.w, r.z / r.w, 1.0f};
}

float ScreenDepth(float d)
{
    // The negated comparison sends NaN to the minimum as well.
    if (!(d >= kMinimumViewDistance))
        d = kMinimumViewDistance;
    const float f = cameraFarPlane;
    const float n = cameraNearPlane;
    // Equals f / (f - n) x (1 - n / d): with near 1 and far 1000, d = 1 gives 0, d = 12 about
    // 0.918 and d = 1000 gives 1.
    return (f + n) / (2.0f * (f - n)) - (f * n / (f - n)) * (1.0f / d) + 0.5f;
}

vector4 ScreenToWorld(vector4& s, const vector4& ref)
{
    const float d = ref.z - Camera().position.z;
    s.z = ScreenDepth(d);
    return viewmath::Unproject(s, ClientViewport(), GetProjectionMatrix(), GetViewMatrix(),
                               matrix4::Identity());
}

vector4 ScreenToWorldAtTransform(vector4& s, const std::shared_ptr<transform>& t)
{
    matrix4 world = matrix4::Identity();
    float d = 0.0f - Camera().position.z;
    if (t)
    {
        d = t->position.z - Camera().position.z;
        transform local(*t);
        // A zero z scale makes the world matrix singular, and unprojecting has to invert it; the
        // copy is patched so that t keeps its scale.
        if (local.scale.z == 0.0f)
        {
            local.scale.z = 1.0f;
            local.scale.w = 1.0f;
        }
        local.dirty = true;
        world = local.GetWorld();
    }
    s.z = ScreenDepth(d);
    return viewmath::Unproject(s, ClientViewport(), GetProjectionMatrix(), GetViewMatrix(), world);
}

void SetCameraTarget(const vector4* p)
{
    if (!p || !cameraTransform)
        return;
    cameraTransform->position.x = p->x;
    cameraTransform->position.y = p->y;
    cameraTransform->dirty = true;
}

bool IsCulled(transform& t, const std::string& handlerMesh, const std::string& rendererMesh)
{
    if (t.coordSystem != coordinateSystem::World)
        return false;
    const viewmath::frustum view = viewmath::FrustumFromProjection(GetProjectionMatrix());
    const std::shared_ptr<mesh>& shape = meshFactory.Get(handlerMesh.empty() ? rendererMesh : handlerMesh);
    if (!shape)
        return false;
    const viewmath::boundingBox inWorld = viewmath::TransformBox(shape->bounds, t.GetWorld());
    // The frustum comes from the projection alone, so it lies in view space and the box must be
    // brought there before the two are compared.
    const viewmath::boundingBox inView = viewmath::TransformBox(inWorld, GetViewMatrix());
    return viewmath::Disjoint(view, inView);
}
