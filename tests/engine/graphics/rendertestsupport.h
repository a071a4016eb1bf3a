#pragma once
// The renderer's registries on a hidden window, drawing into off-screen targets of a
// chosen size: the shader programs and images of the repository (or images a test
// writes), the start camera, an active instanced-drawing state, and helpers that place
// an entity, draw its renderer and read a target back.
#include "engine/component/renderer/renderer.h"
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/graphics/samplerstatefactory.h"
#include "engine/graphics/shaderfactory.h"
#include "engine/graphics/texturefactory.h"
#include "engine/windowglobals.h"
#include "math/viewmath.h"
#include "tests/engine/graphics/graphicstestsupport.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace rendertest
{

using gputest::rgba;

// Writes an RGBA8 PNG, rows top first.
inline void WritePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<uint8_t>& rgba8)
{
    std::filesystem::create_directories(path.parent_path());
    ASSERT_NE(stbi_write_png(path.string().c_str(), width, height, 4, rgba8.data(), width * 4), 0) << path;
}

// The lit pixels' bounding rectangle, in pixels (inclusive); empty when nothing is lit.
struct pixelRect
{
    int left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
};

class RenderFixture : public graphicstest::GraphicsFixture
{
protected:
    // The size of the targets drawn into (the client size the camera works with).
    virtual uint32_t Width() const { return 64; }
    virtual uint32_t Height() const { return 48; }
    // The images the texture registry lists: the repository's, unless a test writes its own.
    virtual bool RepositoryImages() const { return true; }

    void SetUp() override
    {
        repository = std::filesystem::current_path();
        GraphicsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The working folder is a fresh one; the programs (and images) come from the
        // repository, the logs go nowhere.
        std::filesystem::create_directories("GameData/Assets/Art");
        std::filesystem::create_directory_symlink(repository / "GameData/CompiledShaders",
                                                  "GameData/CompiledShaders");
        if (RepositoryImages())
            std::filesystem::create_directory_symlink(repository / "GameData/Assets/Art/Images",
                                                      "GameData/Assets/Art/Images");
        else
            std::filesystem::create_directories("GameData/Assets/Art/Images");

        clientSize = {static_cast<int32_t>(Width()), static_cast<int32_t>(Height())};
        CreateDepthBuffer(depthTexture, Width(), Height());
        SetViewport(Width(), Height());
        blendStateFactory.Init();
        samplerStateFactory.Init();
        meshFactory.Init();
        shaderFactory.Init();
        renderTargetFactory.InitTargets(Width(), Height());
        StartTextures();

        cameraTransform = StartCameraTransform();
        drawing.CreateInstanceBuffer(drawing.instanceBuffer);
        drawing.CreateInstanceBuffer(drawing.texturedInstanceBuffer);
        SetInstancedDrawing(&drawing);
        UpdateViewProjection();
    }

    // Tests that write their own images start the texture registry once they have.
    virtual void StartTextures() { textureFactory.Init(); }

    void TearDown() override
    {
        SetInstancedDrawing(nullptr);
        drawing.instanceBuffer.reset();
        drawing.texturedInstanceBuffer.reset();
        textureFactory.Clear();
        shaderFactory.ClearAll();
        meshFactory.Clear();
        cameraTransform.reset();
        clientSize = {};
        GraphicsFixture::TearDown();
    }

    // The frame's view-projection from the camera as it stands.
    void UpdateViewProjection()
    {
        drawing.viewProjection = viewmath::Transpose(GetViewMatrix() * GetProjectionMatrix());
    }

    renderTargetContainer& Scene()
    {
        std::shared_ptr<renderTargetContainer>* found = renderTargetFactory.Find("nonWarpEntityTextureRT");
        EXPECT_TRUE(found && *found);
        return **found;
    }

    // Clears the scene target to transparent black and the depth to 1.
    void ClearScene()
    {
        const float none[4] = {0, 0, 0, 0};
        context->ClearRenderTargetView(Scene().renderTargetView.get(), none);
        context->ClearDepthStencilView(depthStencilView.get(), gpu::ClearDepth, 1.0f, 0);
    }

    // Draws every enabled pass of `r` for one instance placed by `t`, coloured by each pass.
    void DrawEntity(renderer& r, const transform& t)
    {
        for (auto& [type, handler] : r.shaders)
        {
            if (!handler || !handler->enabled)
                continue;
            renderInstance instance;
            instance.transform = t;
            instance.transform.dirty = true;
            instance.color = handler->color;
            std::vector<renderInstance> instances{instance};
            handler->Draw(r, instances, 1, 0.0f);
        }
    }

    std::vector<float> ReadScene() { return Read(*Scene().targetTexture); }

    rgba Pixel(const std::vector<float>& texels, int x, int y) const
    {
        return gputest::Texel(texels, Width(), static_cast<uint32_t>(x), static_cast<uint32_t>(y));
    }

    static bool Lit(const rgba& texel) { return texel[3] > 0.5f; }

    pixelRect LitRect(const std::vector<float>& texels) const
    {
        pixelRect rect{static_cast<int>(Width()), static_cast<int>(Height()), -1, -1};
        for (int y = 0; y < static_cast<int>(Height()); ++y)
            for (int x = 0; x < static_cast<int>(Width()); ++x)
                if (Lit(Pixel(texels, x, y)))
                {
                    rect.left = std::min(rect.left, x);
                    rect.right = std::max(rect.right, x);
                    rect.top = std::min(rect.top, y);
                    rect.bottom = std::max(rect.bottom, y);
                }
        return rect.right < 0 ? pixelRect{} : rect;
    }

    // Client pixel coordinates (x right, y down) of a point in normalized device coordinates.
    float PixelX(float ndcX) const { return (ndcX + 1.0f) * 0.5f * static_cast<float>(Width()); }
    float PixelY(float ndcY) const { return (1.0f - ndcY) * 0.5f * static_cast<float>(Height()); }

    std::filesystem::path repository;
    instancedDrawing drawing;
};

} // namespace rendertest
