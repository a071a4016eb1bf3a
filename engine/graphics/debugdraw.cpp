/*
 * Draws queued overlay messages immediately. DrawDebugMessage picks the kind by its dynamic type;
 * points, arrows and filled meshes are first prepared, which copies the message's placement, mesh
 * and colour into its transform and renderer, and are then drawn as a single instance through
 * DrawRendererNow. Lines and wireframes instead switch the shader to line strips around the draw.
 * A renderer made for a message is stored in it, so drawing the same message again reuses it.
 */
#include "engine/graphics/debugdraw.h"

#include "engine/component/renderer/renderer.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/passlists.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shaderfactory.h"
#include "engine/graphics/shaderhandler.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr int32_t kLineStrip = static_cast<int32_t>(gpu::PrimitiveTopology::LineStrip);

// The renderer's Color handler, made when it holds none.
shaderHandler& ColorHandler(renderer& r)
{
    // Indexing adds an empty entry when the key is absent; it is filled at once, so the reference
    // returned always has a handler behind it.
    std::shared_ptr<shaderHandler>& h = r.shaders[ShadingType::Color];
    if (!h)
        h = MakeDefaultHandler(ShadingType::Color);
    return *h;
}

renderer& RendererOf(std::shared_ptr<renderer>& r)
{
    if (!r)
        r = MakeDebugRenderer();
    return *r;
}

void DrawThroughRenderer(renderer& r, const transform& t, const vector4& color, float seconds)
{
    renderInstance instance;
    instance.transform = t;
    instance.color = color;
    DrawRendererNow(r, {instance}, seconds);
}

// Runs `draw` with the shader of `type` set to draw line strips.
template <typename F>
void WithLineStrip(ShadingType type, F&& draw)
{
    // The shader is looked up by type and shared with other drawing, so its topology is put back
    // afterwards. Without a shader, draw still runs and nothing is switched.
    shader* s = FindShader(type);
    const int32_t previous = s ? s->topology : 0;
    if (s)
        s->topology = kLineStrip;
    draw();
    if (s)
        s->topology = previous;
}

void DrawPoint(messageDrawPoint& m, float seconds)
{
    PreparePoint(m);
    DrawThroughRenderer(*m.renderer, *m.transform, {1.0f, 1.0f, 1.0f, 1.0f}, seconds);
}

void DrawArrow(messageDrawArrow& m, float seconds)
{
    PrepareArrow(m);
    DrawThroughRenderer(*m.renderer, *m.transform, m.color, seconds);
}

void DrawLine(messageDrawLine& m, float seconds)
{
    renderer& r = RendererOf(m.renderer);
    r.meshID = m.mesh;
    ColorHandler(r).color = m.color;
    renderInstance instance;
    if (m.lineTransform)
        instance.transform = *m.lineTransform;
    instance.color = m.color;
    std::vector<ShadingType> types;
    // The types are copied out first so that no handler runs while the map is being iterated.
    for (const auto& [type, handler] : r.shaders)
        types.push_back(type);
    for (ShadingType type : types)
        WithLineStrip(type, [&] { DrawRendererNow(r, {instance}, seconds); });
}

void DrawWireframe(messageDrawWireframe& m, float seconds)
{
    if (!m.boxRenderer)
    {
        m.boxRenderer = MakeDebugRenderer();
        shaderHandler& color = ColorHandler(*m.boxRenderer);
        // Blue is left at the 0 that MakeDebugRenderer set, which makes the box yellow, (1, 1, 0,
        // 1).
        color.color.x = 1.0f;
        color.color.y = 1.0f;
        color.color.w = 1.0f;
        m.boxRenderer->meshID = "unitSquareWireframe";
    }
    renderer& box = *m.boxRenderer;
    shaderHandler& color = ColorHandler(box);
    // Calls the Color handler directly, so its enabled flag and any other handlers of the box
    // renderer play no part here.
    WithLineStrip(ShadingType::Color, [&] { color.Draw(box, m.boxInstances, 1, seconds); });
}

void DrawFilledMesh(messageDrawFilledMesh& m, float seconds)
{
    PrepareFilledMesh(m);
    DrawThroughRenderer(*m.renderer, *m.transform, m.color, seconds);
}

} // namespace

void DrawRendererNow(renderer& r, const std::vector<renderInstance>& instances, float seconds)
{
    std::vector<std::shared_ptr<shaderHandler>> handlers;
    for (const auto& [type, handler] : r.shaders)
        if (handler)
            handlers.push_back(handler);
    // The stable sort keeps handlers of equal draw order in the order of the renderer's map.
    std::stable_sort(handlers.begin(), handlers.end(), CompareHandlerDrawOrder);
    for (const std::shared_ptr<shaderHandler>& handler : handlers)
        if (handler->enabled)
            handler->Draw(r, instances, 1, seconds);
}

std::shared_ptr<renderer> MakeDebugRenderer()
{
    auto r = std::make_shared<renderer>();
    r->meshID = "unitSquare";
    shaderHandler& color = ColorHandler(*r);
    color.color = {0.0f, 0.0f, 0.0f, 1.0f};
    // Only entity passes carry a blend state, hence the cast; another kind of handler is left as
    // it was made.
    if (auto* entityPass = dynamic_cast<entityShaderHandler*>(&color))
        entityPass->blendStateID = "alpha";
    return r;
}

void PreparePoint(messageDrawPoint& m)
{
    renderer& r = RendererOf(m.renderer);
    transform& t = *m.transform;
    t.scale = {0.1f, 0.1f, 1.0f, 1.0f};
    // The camera looks along +z, so subtracting 0.01 brings the point slightly nearer: one at z =
    // 0 is drawn at -0.01, just in front of the game's plane.
    t.position = {m.position.x, m.position.y, m.position.z - 0.01f, m.position.w};
    t.coordSystem = 0;
    t.dirty = true;
    r.meshID = m.mesh;
    ColorHandler(r).color = {1.0f, 1.0f, 1.0f, 1.0f};
}

void PrepareArrow(messageDrawArrow& m)
{
    renderer& r = RendererOf(m.renderer);
    transform& t = *m.transform;
    t.position = {m.position.x, m.position.y, m.position.z - 0.01f, m.position.w};
    t.rotation = m.angle;
    t.scale = m.scale;
    t.coordSystem = m.coordSystem;
    t.dirty = true;
    ColorHandler(r).color = m.color;
    r.meshID = m.mesh;
}

void PrepareFilledMesh(messageDrawFilledMesh& m)
{
    renderer& r = RendererOf(m.renderer);
    r.meshID = m.mesh;
    ColorHandler(r).color = m.color;
    // A fresh copy at each call follows the target's current placement and leaves the target
    // itself unchanged; without a target a default transform is used.
    m.transform = std::make_shared<transform>(m.target ? *m.target : transform());
    transform& t = *m.transform;
    t.scale = {t.scale.x, t.scale.y, 1.0f, 1.0f};
    // Must come before ScaleToCamera, which measures the distance from this position.
    t.position.z = 0.0f;
    t.dirty = true;
    // In coordinate system 0 the scale copied from the target is replaced by a uniform one; in the
    // others the target's x and y scale stay.
    if (m.coordSystem == 0)
        ScaleToCamera(m, 1.0f);
    t.coordSystem = m.coordSystem;
}

void ScaleToCamera(messageDrawFilledMesh& m, float factor)
{
    constexpr float kMinimumCameraDistance = 1e-3f;
    if (!m.transform)
        m.transform = std::make_shared<transform>();
    transform& t = *m.transform;
    const vector4 camera = cameraTransform ? cameraTransform->position : vector4(0.0f, 0.0f, -12.0f, 0.0f);
    const vector4 d = t.position - camera;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
    // With the camera at (0, 0, -12, 0), factor 1 and a mesh at (5, 0, 0, 0), the distance is 13
    // and s = 13 / 12, about 1.083; straight ahead at the origin s is 1. The w difference counts
    // in the distance too.
    const float s = distance * factor / std::max(std::fabs(camera.z), kMinimumCameraDistance);
    t.scale = {s, s, s, 1.0f};
    t.dirty = true;
}

bool DrawDebugMessage(messageDraw& m, float seconds)
{
    if (auto* point = dynamic_cast<messageDrawPoint*>(&m))
        DrawPoint(*point, seconds);
    else if (auto* arrow = dynamic_cast<messageDrawArrow*>(&m))
        DrawArrow(*arrow, seconds);
    else if (auto* line = dynamic_cast<messageDrawLine*>(&m))
        DrawLine(*line, seconds);
    else if (auto* wireframe = dynamic_cast<messageDrawWireframe*>(&m))
        DrawWireframe(*wireframe, seconds);
    else if (auto* filled = dynamic_cast<messageDrawFilledMesh*>(&m))
        DrawFilledMesh(*filled, seconds);
    else
        return false;
    return true;
}
