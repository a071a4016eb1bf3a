/*
 * Gives render passes their default behaviour and entity passes their common instanced draw.
 * DrawInstancedPass looks up the shader by type, sets the pipeline state, fills the
 * view-projection constants, has UploadInstances write one record per instance, and then issues a
 * single draw. Both work through the active instancedDrawing, whose staging array is reused
 * between draws. The free functions at the end are the lookup and binding steps, which tolerate
 * missing entries.
 */
#include "engine/graphics/shaderhandler.h"

#include "engine/component/renderer/renderer.h"
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/shaderfactory.h"

#include <typeinfo>

void shaderHandler::Draw(renderer& /*r*/, const std::vector<renderInstance>& /*instances*/,
                         uint32_t /*count*/, float /*dt*/)
{
}

std::shared_ptr<shaderHandler> shaderHandler::Clone() const
{
    // Makes a plain shaderHandler, so a derived class has to override Clone or its own members are
    // cut off in the copy.
    return std::make_shared<shaderHandler>(*this);
}

bool shaderHandler::BaseDiffers(const shaderHandler& other) const
{
    // The class test comes first and covers the dynamic types; EntityDiffers relies on it for its
    // cast.
    return typeid(*this) != typeid(other) || color != other.color || drawOrder != other.drawOrder ||
           shadingType != other.shadingType || enabled != other.enabled || warpable != other.warpable;
}

bool shaderHandler::Differs(const shaderHandler& other) const
{
    return BaseDiffers(other);
}

std::string shaderHandler::GetMeshName() const
{
    return {};
}

bool shaderHandler::UploadInstances(const std::vector<renderInstance>& instances, uint32_t count)
{
    instancedDrawing* drawing = GetInstancedDrawing();
    if (!drawing)
        return false;
    count = DrawableCount(instances, count);
    // Grows but never shrinks: after a draw of 100, a draw of 10 rewrites the first 10 entries and
    // leaves the rest stale, which is why the count is passed on with the copy.
    if (drawing->instanceStaging.size() < count)
        drawing->instanceStaging.resize(count);
    const float aspect = AspectRatio();
    for (uint32_t i = 0; i < count; ++i)
    {
        // The preparation changes the transform, so it works on a local copy and the caller's
        // instances stay as they were.
        transform t;
        t = instances[i].transform; // caches and dirty flag included
        PrepareInstanceTransform(t, aspect);
        drawing->instanceStaging[i] = MakeInstanceRecord(t, instances[i].color);
    }
    return drawing->CopyInstanceRecords(false, count);
}

bool entityShaderHandler::EntityDiffers(const shaderHandler& other) const
{
    if (BaseDiffers(other))
        return true;
    // Valid only because BaseDiffers has returned false, which proves that both objects have the
    // same class.
    const auto& entity = static_cast<const entityShaderHandler&>(other);
    return blendStateID != entity.blendStateID;
}

bool entityShaderHandler::Differs(const shaderHandler& other) const
{
    return EntityDiffers(other);
}

void entityShaderHandler::DrawInstancedPass(renderer& r, const std::vector<renderInstance>& instances,
                                            uint32_t count)
{
    shader* s = FindShader(shadingType);
    // Tested before any state is set, so a pass without a complete shader leaves the pipeline
    // untouched.
    if (!s || !s->vertexShader || !s->pixelShader || !d3dContext)
        return;
    SetNamedBlendState(blendStateID);
    s->Bind();
    s->SetRenderTarget();
    BindViewProjection(*s);
    // UploadInstances clamps only its own copy of the count, and the draw below must use the same
    // number.
    count = DrawableCount(instances, count);
    if (!UploadInstances(instances, count))
        return;
    instancedDrawing* drawing = GetInstancedDrawing();
    if (!drawing || !drawing->SetMeshAndInstanceBuffers(r.meshID, 0))
        return;
    d3dContext->DrawInstanced(MeshVertexCount(r.meshID), count, 0, 0);
    UnbindPixelShaderResources();
}

bool IsHandlerCulled(transform& t, const shaderHandler& handler, const std::string& rendererMesh)
{
    if (handler.shadingType == ShadingType::Text)
        return false;
    return IsCulled(t, handler.GetMeshName(), rendererMesh);
}

shader* FindShader(ShadingType type)
{
    // The result is null both for an absent type and for an empty entry. The caller does not own
    // the pointer, which lasts only as long as a shared owner keeps the shader.
    std::shared_ptr<shader>* found = shaderFactory.Find(type);
    return found ? found->get() : nullptr;
}

void SetNamedBlendState(const std::string& name)
{
    if (!d3dContext)
        return;
    const std::shared_ptr<gpu::BlendState>* state = blendStateFactory.Find(name);
    // A null state selects the default one, which has blending off.
    d3dContext->OMSetBlendState(state ? state->get() : nullptr, nullptr, 0xFFFFFFFFu);
}

void BindViewProjection(shader& s)
{
    instancedDrawing* drawing = GetInstancedDrawing();
    if (!d3dContext || !drawing)
        return;
    UpdateConstantBuffer(s.transformConstants.get(), &drawing->viewProjection,
                         sizeof drawing->viewProjection);
    // The call takes an array of pointers, hence the local variable. A shader without a first
    // buffer puts null in slot 0.
    gpu::Buffer* buffer = s.transformConstants.get();
    d3dContext->VSSetConstantBuffers(0, 1, &buffer);
}

uint32_t DrawableCount(const std::vector<renderInstance>& instances, uint32_t count)
{
    // Asking for 5 of 3 instances gives 3. The size is narrowed only when it is no larger than
    // count, so it always fits in 32 bits.
    return count < instances.size() ? count : static_cast<uint32_t>(instances.size());
}

uint32_t MeshVertexCount(const std::string& meshName)
{
    const std::shared_ptr<mesh>* found = meshFactory.Find(meshName);
    if (!found || !*found || !(*found)->vertices)
        return 0;
    return static_cast<uint32_t>((*found)->vertices->size());
}
