#pragma once
// The graphics system's device start-up on a hidden window, with error boxes captured
// and logs kept out of the repository; the GPU test helpers draw with it.
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/graphics/samplerstatefactory.h"
#include "platform/window/messagebox.h"
#include "tests/platform/gpu/gputestsupport.h"
#include "tests/support/tempdir.h"

#include <optional>

namespace graphicstest
{

class GraphicsFixture : public gputest::GpuFixture
{
protected:
    void SetUp() override
    {
        logFolder.emplace();
        platform::SetMessageBoxPresenter([this](const std::string& text, const std::string&)
                                         { boxes.push_back(text); });
        GpuFixture::SetUp();
    }

    void MakeDevice() override
    {
        StartGraphicsDevice(window, 16, 16, 60, /*editorMode=*/true, fullscreen, depthTexture,
                            rasterizerState);
        device = d3dDevice;
        context = d3dContext;
    }

    void TearDown() override
    {
        ReleaseGraphicsDevice();
        depthTexture.reset();
        rasterizerState.reset();
        GpuFixture::TearDown();
        platform::SetMessageBoxPresenter(nullptr);
        logFolder.reset();
        for (const std::string& text : boxes)
            ADD_FAILURE() << "unexpected error box: " << text;
    }

    // The error boxes so far; they are then no longer failures.
    std::vector<std::string> TakeBoxes() { return std::exchange(boxes, {}); }

    bool fullscreen = false;
    std::shared_ptr<gpu::Texture2D> depthTexture;
    std::shared_ptr<gpu::RasterizerState> rasterizerState;
    std::vector<std::string> boxes;

private:
    std::optional<testsupport::ScopedWorkingDir> logFolder;
};

} // namespace graphicstest
