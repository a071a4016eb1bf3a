#pragma once
// A shader handler is one render pass of a renderer: its settings, and the draw of a
// render item (the renderer, its instances and their count) with the shader of its
// ShadingType. Entity passes are instanced draws: one mesh, one record per instance.
#include "engine/component/transform/transform.h"
#include "engine/graphics/shadingtype.h"
#include "math/vector4.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class renderer;
class shader;

class shaderHandler
{
public:
    virtual ~shaderHandler() = default;

    // Draws the first `count` instances (at most as many as there are); `dt` is the
    // graphics step in seconds. The base draws nothing.
    virtual void Draw(renderer& r, const std::vector<renderInstance>& instances, uint32_t count, float dt);

    // A new handler of the same class holding a copy of every member.
    virtual std::shared_ptr<shaderHandler> Clone() const;

    // Whether `other` differs: a handler of another class always does; the base compares
    // the colour (a NaN counts as a difference), drawOrder, shadingType, enabled and
    // warpable, not bloomable or treatedAsTransparent.
    virtual bool Differs(const shaderHandler& other) const;

    // The mesh the pass draws instead of the renderer's; empty for the renderer's.
    virtual std::string GetMeshName() const;

    // Writes untextured records of copies of the first `count` instances into the
    // active instance buffer. False when there is nothing to draw with (no active
    // drawing state, no buffer, a failed map); the draw is then skipped.
    virtual bool UploadInstances(const std::vector<renderInstance>& instances, uint32_t count);

    int32_t drawOrder = 0;
    ShadingType shadingType = ShadingType::Texture;
    bool enabled = true;
    vector4 color{0.0f, 0.0f, 0.0f, 1.0f};
    bool warpable = true;
    bool bloomable = false;
    bool treatedAsTransparent = false;

protected:
    bool BaseDiffers(const shaderHandler& other) const;
};

// Moves a constructed handler into a new shared pointer.
template <typename T> std::shared_ptr<shaderHandler> ShareHandler(T handler)
{
    return std::make_shared<T>(std::move(handler));
}

// The passes drawn for an entity with the renderer's state: they pick a blend state by name.
class entityShaderHandler : public shaderHandler
{
public:
    std::shared_ptr<shaderHandler> Clone() const override = 0;
    // The base comparison and blendStateID.
    bool Differs(const shaderHandler& other) const override;

    std::string blendStateID = "alpha";

protected:
    bool EntityDiffers(const shaderHandler& other) const;

    // The instanced draw shared by the entity passes: blend state, shader and target,
    // the view-projection, untextured records, the renderer's mesh, the draw, and the
    // pixel-stage resources unbound. Skipped when any of them is missing.
    void DrawInstancedPass(renderer& r, const std::vector<renderInstance>& instances, uint32_t count);
};

// The visibility test for one pass of a renderer: the pass's mesh, else the renderer's.
// A text pass is never culled, since its string reaches beyond the entity's mesh.
bool IsHandlerCulled(transform& t, const shaderHandler& handler, const std::string& rendererMesh);

// Steps the passes share. Each does nothing without a device.

// The shader registered for the type, or null; never inserts.
shader* FindShader(ShadingType type);

// The named blend state (none for an absent name), no blend factor, every sample.
void SetNamedBlendState(const std::string& name);

// Copies the active view-projection into the shader's first constant buffer and binds
// it to vertex-stage slot 0.
void BindViewProjection(shader& s);

// How many of the instances a draw of `count` may read.
uint32_t DrawableCount(const std::vector<renderInstance>& instances, uint32_t count);

// The vertex count of the named mesh (0 for an absent mesh).
uint32_t MeshVertexCount(const std::string& meshName);
