/*
 * Sets the shading type of each full-screen pass and uploads the global parameter blocks of those
 * that have one. An upload finds the shader by its type, copies the block into that shader's
 * constant buffer and binds it for the pixel stage. Edits to a global block therefore reach the
 * shader at the next upload.
 */
#include "engine/graphics/postprocesspasses.h"

#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/shader.h"

warpParameterBlock warpParameters;
ghostParameterBlock ghostParameters;

namespace
{

// The passes share slot 0, so the last upload stays bound and must be the one for the pass about
// to draw. Without a shader or a context nothing is changed.
void UploadBlock(ShadingType type, const void* block, size_t size)
{
    shader* s = FindShader(type);
    if (!s || !d3dContext)
        return;
    UpdateConstantBuffer(s->parameterConstants.get(), block, size);
    gpu::Buffer* buffer = s->parameterConstants.get();
    d3dContext->PSSetConstantBuffers(0, 1, &buffer);
}

} // namespace

// The passes' drawing comes with the frame's composition; until then running one draws
// nothing.
void postProcessingShaderHandler::Apply() {}

void postProcessingShaderHandler::UploadParameters() {}

warpEffectShaderHandler::warpEffectShaderHandler()
{
    shadingType = ShadingType::WarpEffect;
}

void warpEffectShaderHandler::UploadParameters()
{
    UploadBlock(ShadingType::WarpEffect, &warpParameters, sizeof warpParameters);
}

textureToBackBufferShaderHandler::textureToBackBufferShaderHandler()
{
    shadingType = ShadingType::TexturePassThrough;
}

TwoTextureCombinationShaderHandler::TwoTextureCombinationShaderHandler()
{
    shadingType = ShadingType::TwoTextureCombiner;
}

ghostingShaderHandler::ghostingShaderHandler()
{
    shadingType = ShadingType::Ghosting;
}

void ghostingShaderHandler::UploadParameters()
{
    UploadBlock(ShadingType::Ghosting, &ghostParameters, sizeof ghostParameters);
}
