#pragma once
// The real graphics system started on a hidden window of a chosen size, in a fresh
// working folder that sees the repository's shader programs and images (logs go
// nowhere), with GL errors and error boxes failing the test. Helpers place screen-space
// and world-space entities, run frames and read targets back.
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/globals.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/systems/graphicssystem.h"
#include "engine/windowglobals.h"
#include "platform/window/messagebox.h"
#include "tests/platform/gpu/gputestsupport.h"
#include "tests/support/tempdir.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace frametest
{

using gputest::rgba;

class FrameFixture : public gputest::GpuFixture
{
protected:
    virtual int Width() const { return 64; }
    virtual int Height() const { return 48; }

    void SetUp() override
    {
        repository = std::filesystem::current_path();
        folder.emplace();
        std::filesystem::create_directories("GameData/Assets/Art");
        std::filesystem::create_directory_symlink(repository / "GameData/CompiledShaders", "GameData/CompiledShaders");
        std::filesystem::create_directory_symlink(repository / "GameData/Assets/Art/Images",
                                                  "GameData/Assets/Art/Images");
        std::filesystem::create_directory_symlink(repository / "GameData/Levels", "GameData/Levels");
        PrepareGameData();
        platform::SetMessageBoxPresenter([this](const std::string& text, const std::string&)
                                         { boxes.push_back(text); });
        currentSpace = 0;
        isPaused = false;
        // Windowed, as under --editor: a fullscreen test window would take the display's size.
        SetEditorOptionQuery([] { return true; });
        GpuFixture::SetUp();
    }

    // More of the repository's GameData for the working folder, before the graphics
    // start (which read the shader parameter files).
    virtual void PrepareGameData() {}

    void MakeDevice() override
    {
        SDL_SetWindowSize(window, Width(), Height());
        clientSize = {Width(), Height()};
        graphics = std::make_unique<graphicsSystem>();
        graphics->InitOnWindow(window);
        device = d3dDevice;
        context = d3dContext;
    }

    void TearDown() override
    {
        if (graphics)
            graphics->ReleaseGraphics();
        graphics.reset();
        entities.clear();
        cameraTransform.reset();
        GpuFixture::TearDown();
        clientSize = {};
        graphicsUpdated = false;
        SetEditorOptionQuery(nullptr);
        platform::SetMessageBoxPresenter(nullptr);
        folder.reset();
        for (const std::string& text : boxes)
            ADD_FAILURE() << "unexpected error box: " << text;
    }

    // Takes the entity as a member of space 0 and sets it up as a level load does.
    entity& Adopt(std::unique_ptr<entity> e)
    {
        graphics->AddEntity(e.get(), 0);
        graphics->SetupEntity(e.get());
        entities.push_back(std::move(e));
        return *entities.back();
    }

    // An entity with a transform and the given renderer, a member of space 0.
    entity& AddEntity(const transform& t, std::shared_ptr<renderer> r)
    {
        auto e = std::make_unique<entity>();
        e->SetComponent(ct::transform, std::make_shared<transform>(t));
        e->SetComponent(ct::renderer, std::move(r));
        graphics->AddEntity(e.get(), 0);
        entities.push_back(std::move(e));
        return *entities.back();
    }

    // A screen-space square of half-size `half` (in normalized device units) at (x, y).
    static transform ScreenSquare(float x, float y, float half, float z = 0.0f)
    {
        transform t;
        t.coordSystem = 2;
        t.position = {x, y, z, 0.0f};
        t.scale = {2.0f * half, 2.0f * half, 1.0f, 1.0f};
        return t;
    }

    // A renderer whose only pass is a Color pass of the colour.
    static std::shared_ptr<renderer> ColorRenderer(const vector4& color, bool warpable = true, bool bloomable = false)
    {
        auto r = std::make_shared<renderer>();
        std::shared_ptr<shaderHandler>& h = r->shaders[ShadingType::Color];
        h->color = color;
        h->warpable = warpable;
        h->bloomable = bloomable;
        return r;
    }

    void Frame()
    {
        graphics->Update();
        graphics->PostUpdate();
    }

    std::shared_ptr<gpu::Texture2D> BackBuffer()
    {
        std::shared_ptr<gpu::Texture2D> buffer;
        EXPECT_TRUE(swapChain);
        if (swapChain)
            swapChain->GetBuffer(0, buffer);
        return buffer;
    }

    renderTargetContainer& Target(const std::string& name)
    {
        std::shared_ptr<renderTargetContainer>* found = renderTargetFactory.Find(name);
        EXPECT_TRUE(found && *found) << name;
        return **found;
    }

    void Fill(const std::string& name, const rgba& color)
    {
        context->ClearRenderTargetView(Target(name).renderTargetView.get(), color.data());
    }

    std::vector<float> ReadTarget(const std::string& name) { return Read(*Target(name).targetTexture); }
    std::vector<float> ReadBack() { return Read(*BackBuffer()); }

    rgba At(const std::vector<float>& texels, int x, int y, int width = 0) const
    {
        return gputest::Texel(texels, static_cast<uint32_t>(width ? width : Width()), static_cast<uint32_t>(x),
                              static_cast<uint32_t>(y));
    }

    // The pixel under normalized device point (x, y) with y up.
    std::pair<int, int> Pixel(float x, float y) const
    {
        return {static_cast<int>((x * 0.5f + 0.5f) * Width()), static_cast<int>((0.5f - y * 0.5f) * Height())};
    }

    std::filesystem::path repository;
    std::unique_ptr<graphicsSystem> graphics;
    std::vector<std::unique_ptr<entity>> entities;
    std::vector<std::string> boxes;

private:
    std::optional<testsupport::ScopedWorkingDir> folder;
};

} // namespace frametest
