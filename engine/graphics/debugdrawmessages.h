#pragma once
// Draw messages: each carries everything needed to draw one overlay shape (a point, an
// arrow, a line, a wireframe box, a filled mesh) and is broadcast like any message; the
// graphics system queues them and draws them at the end of its next frame. Producers of
// one component kind derive from objectDebugDraw.
//
// The renderer each message draws through belongs to the graphics layer; until it is
// built here the renderer pointers stay empty and Draw does nothing.
#include "engine/component.h"
#include "engine/component/transform/transform.h"
#include "engine/message.h"
#include "math/vector4.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class renderer;

class messageDraw : public message
{
public:
    explicit messageDraw(int32_t type_) : message(type_) {}

    // Draws the message now on the current render target.
    virtual void Draw(float seconds) = 0;

    std::shared_ptr<::renderer> renderer;
    std::shared_ptr<::transform> transform = std::make_shared<::transform>();
};

class messageDrawPoint : public messageDraw
{
public:
    messageDrawPoint(const vector4& position_, std::string mesh_)
        : messageDraw(messageType::DrawPoint), position(position_), mesh(std::move(mesh_))
    {
    }
    void Draw(float /*seconds*/) override {}

    vector4 position;
    std::string mesh;
};

class messageDrawArrow : public messageDraw
{
public:
    messageDrawArrow(const vector4& position_, float angle_, const vector4& color_, const vector4& scale_,
                     std::string mesh_, int32_t coordSystem_)
        : messageDraw(messageType::DrawArrow), position(position_), angle(angle_), color(color_), scale(scale_),
          mesh(std::move(mesh_)), coordSystem(coordSystem_)
    {
    }
    void Draw(float /*seconds*/) override {}

    vector4 position;
    float angle; // radians
    vector4 color;
    vector4 scale;
    std::string mesh;
    int32_t coordSystem;
};

class messageDrawLine : public messageDraw
{
public:
    // A unit line mesh stretched from a to b: centred between them at depth -0.01, turned
    // to their direction and scaled to their distance (over all four components).
    messageDrawLine(const vector4& a, const vector4& b, const vector4& rgb)
        : messageDraw(messageType::DrawLine), lineTransform(std::make_shared<::transform>()),
          color(rgb.x, rgb.y, rgb.z, 1.0f), mesh("unitLine")
    {
        const vector4 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
        lineTransform->position = {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, -0.01f, 1.0f};
        lineTransform->rotation = std::atan2(d.y, d.x);
        lineTransform->scale = {length, 1.0f, 1.0f, 1.0f};
        lineTransform->dirty = true;
    }
    void Draw(float /*seconds*/) override {}

    std::shared_ptr<::transform> lineTransform;
    vector4 color;
    std::string mesh;
};

class messageDrawWireframe : public messageDraw
{
public:
    // The box keeps the placement `t` had when the message was made.
    explicit messageDrawWireframe(const std::shared_ptr<::transform>& t)
        : messageDraw(messageType::DrawWireframe),
          boxTransform(std::make_shared<::transform>(t ? *t : ::transform()))
    {
        renderInstance box;
        box.transform = *boxTransform;
        box.color = {1.0f, 1.0f, 0.0f, 1.0f};
        boxInstances.push_back(box);
    }
    void Draw(float /*seconds*/) override {}

    std::shared_ptr<::transform> boxTransform;
    std::shared_ptr<::renderer> boxRenderer;
    std::vector<renderInstance> boxInstances;
};

class messageDrawFilledMesh : public messageDraw
{
public:
    messageDrawFilledMesh(std::shared_ptr<::transform> target_, std::string mesh_, int32_t coordSystem_,
                          const vector4& color_)
        : messageDraw(messageType::DrawFilledMesh), target(std::move(target_)), mesh(std::move(mesh_)),
          coordSystem(coordSystem_), color(color_)
    {
    }
    void Draw(float /*seconds*/) override {}

    std::shared_ptr<::transform> target;
    std::string mesh;
    int32_t coordSystem;
    vector4 color;
};

// Turns one kind of component into draw messages. `switches` maps component keys to
// whether their drawing is on.
class objectDebugDraw
{
public:
    virtual ~objectDebugDraw() = default;
    virtual std::vector<std::shared_ptr<messageDraw>> BuildDrawMessages(const std::shared_ptr<::transform>& t,
                                                                        const std::shared_ptr<component>& c,
                                                                        std::map<std::string, bool>& switches) = 0;
};
