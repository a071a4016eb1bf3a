/*
 * Draws the frame in stages that hand pictures on through named off-screen targets: warp items,
 * non-warp items, bloom items and their blur, the combination, an optional hue pass, then the
 * queued messages. The stages share the global device context and the current entity target, so
 * their order matters. Init has to run before the first Update, since it creates the device, the
 * buffers and the registries. ReleaseGraphics lets go of them again, reached from the engine's
 * shutdown through a pointer to the live system.
 */
#include "engine/systems/graphicssystem.h"

#include "engine/component/physics/physics.h"
#include "engine/component/renderer/renderer.h"
#include "engine/componentkeys.h"
#include "engine/engine.h"
#include "engine/globals.h"
#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/d3dglobals.h"
#include "engine/graphics/debugdraw.h"
#include "engine/graphics/fullscreenpasses.h"
#include "engine/graphics/graphicsdevice.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/passlists.h"
#include "engine/graphics/rendertargetfactory.h"
#include "engine/graphics/samplerstatefactory.h"
#include "engine/graphics/screenbounds.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/shaderfactory.h"
#include "engine/graphics/shaderhandler.h"
#include "engine/graphics/texturefactory.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/input/keys.h"
#include "engine/mainwindow.h"
#include "engine/systemmanager.h"
#include "engine/systems/entitygraphicssystem.h"
#include "engine/systems/particlegraphicssystem.h"
#include "engine/windowglobals.h"
#include "math/viewmath.h"
#include "platform/window/window.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr int kGraphicsActionMap = 1;
constexpr int kFullscreenAction = 11;
constexpr int64_t kF11 = 122;
// More passes than the bloom handler holds blocks for would read past them.
constexpr int32_t kMaximumBloomPasses = 4;

// The system initialised last, not owned. The shutdown callback takes no argument and finds the
// system here.
graphicsSystem* liveGraphics = nullptr;

void ReleaseAtShutdown()
{
    if (liveGraphics)
        liveGraphics->ReleaseGraphics();
}

bool FullscreenKeyPressed()
{
    // Map 1 exists only once the list holds two maps; indexing a shorter list would read past its
    // end.
    if (actionMaps.size() <= kGraphicsActionMap)
        return false;
    auto found = actionMaps[kGraphicsActionMap].find(kFullscreenAction);
    if (found == actionMaps[kGraphicsActionMap].end() || !found->second)
        return false;
    for (const std::shared_ptr<key>& k : found->second->keys)
        if (k && k->pressed)
            return true;
    return false;
}

bool EditorUiHovered()
{
    // Without a context nothing of the editor's UI can be under the pointer.
    return ImGui::GetCurrentContext() && ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
}

// Passes that write neither magnet target, so that the field stays as cleared.
bool LeavesTheFieldEmpty(const renderItem& item)
{
    // DrawList skips an item without a handler, so it cannot write a field either.
    if (!item.handler)
        return true;
    switch (item.handler->shadingType)
    {
    case ShadingType::Color:
    case ShadingType::Texture:
    case ShadingType::Text:
    case ShadingType::Bloom: // the bloom chain's own targets only
        return true;
    // A type not listed counts as writing the field: that costs at most a needless warp pass,
    // while the opposite mistake would lose the distortion.
    default:
        return false;
    }
}

// The back buffer can be the combination's second target: the same size as the scene.
bool CombinationTargetsMatch()
{
    const std::shared_ptr<renderTargetContainer>* scene = renderTargetFactory.Find("warpEntityTextureRT");
    // If a piece is missing the answer is no, and Update then takes the longer way of combining
    // first and drawing the final picture afterwards.
    if (!backBufferView || !scene || !*scene || !(*scene)->targetTexture || !backBufferView->GetResource())
        return false;
    const gpu::Texture2DDesc& a = (*scene)->targetTexture->GetDesc();
    const gpu::Texture2DDesc& b = backBufferView->GetResource()->GetDesc();
    return a.width == b.width && a.height == b.height;
}

bool IsNonZero(float v)
{
    return v != 0.0f; // a NaN counts as non-zero
}

} // namespace

graphicsSystem::graphicsSystem()
{
    pausable = false;
    SetRate(GraphicsRateForFrequency(DisplayFrequency()));
    // Added after the rate so that they keep none: they only build render lists on request.
    entityGraphics = AddChild(std::make_unique<entityGraphicsSystem>());
    particleGraphics = AddChild(std::make_unique<particleGraphicsSystem>());
}

graphicsSystem::~graphicsSystem()
{
    // Both globals are cleared only if they still name this system, because another one may have
    // taken them over in its own Init.
    if (liveGraphics == this)
        liveGraphics = nullptr;
    if (GetInstancedDrawing() == this)
        SetInstancedDrawing(nullptr);
}

void graphicsSystem::Init()
{
    InitOnWindow(platform::MainSdlWindow());
}

void graphicsSystem::InitOnWindow(SDL_Window* target)
{
    window = target;
    firstFrame = true;
    // Grows the list only when map 1 is missing, so maps that the input system has already added
    // keep their bindings.
    if (actionMaps.size() <= kGraphicsActionMap)
        actionMaps.resize(kGraphicsActionMap + 1);
    BindKey(actionMaps[kGraphicsActionMap], kFullscreenAction, kF11, keyboardKind);

    // A negative client size is taken as 0: converted straight to unsigned, -1 would become
    // 4294967295.
    StartGraphicsDevice(window, static_cast<uint32_t>(std::max(clientSize.width, 0)),
                        static_cast<uint32_t>(std::max(clientSize.height, 0)), rate, EditorOptionSet(),
                        fullscreen, depthTexture, rasterizerState);
    CreateInstanceBuffer(instanceBuffer);
    CreateInstanceBuffer(texturedInstanceBuffer);
    SetInstancedDrawing(this);

    blendStateFactory.Init();
    textureFactory.Init();
    samplerStateFactory.Init();
    meshFactory.Init();
    shaderFactory.Init();
    InstallFullScreenPasses();
    renderTargetFactory.Init();

    cameraTransform = StartCameraTransform();

    static bool releaseRegistered = false;
    // The callback is added once per process, however many systems are initialised; it looks up
    // the live one when it runs.
    if (!releaseRegistered)
    {
        releaseRegistered = true;
        AddShutdownRelease(ReleaseAtShutdown);
    }
    liveGraphics = this;
    // Without a swap chain there is nothing to present, and whatever presents instead
    // (a test's counter) stays in place.
    presentInstalled = swapChain != nullptr;
    if (presentInstalled)
        SetPresentHook(
            []
            {
                // Read at each call rather than captured, so the hook follows the global and does
                // nothing once the swap chain is gone.
                if (swapChain)
                    swapChain->Present(0, 0);
            });
}

void graphicsSystem::ReleaseGraphics()
{
    // Takes out only a hook that Init installed; one that was already in place when there was no
    // swap chain stays.
    if (presentInstalled)
        SetPresentHook(nullptr);
    presentInstalled = false;
    // The lists go before the registries: their items hold on to handlers, which would otherwise
    // outlive the shader and mesh registries cleared below.
    drawQueue.clear();
    warpItems.clear();
    nonWarpItems.clear();
    bloomItems.clear();
    if (entityGraphics)
        entityGraphics->ClearRenderItems();
    if (particleGraphics)
        particleGraphics->ClearRenderItems();
    if (GetInstancedDrawing() == this)
        SetInstancedDrawing(nullptr);
    instanceBuffer.reset();
    texturedInstanceBuffer.reset();
    shaderFactory.ClearAll();
    meshFactory.Clear();
    textureFactory.Clear();
    depthTexture.reset();
    rasterizerState.reset();
    // The device goes last, after the buffers and registry entries created on it have been let go.
    ReleaseGraphicsDevice();
}

void graphicsSystem::CheckFirstFrameSize()
{
    // The window may have been resized before the first frame, while resizes were still
    // ignored: the buffers would keep the size of the window's creation.
    if (!window)
        return;
    int width = 0, height = 0;
    // The drawable size is in pixels, which on a high-DPI display can differ from the window size
    // in screen units.
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width != clientSize.width || height != clientSize.height)
        ResizeBuffers();
}

void graphicsSystem::Update()
{
    const float seconds = DeltaSeconds();

    graphicsUpdated = true;
    if (firstFrame)
    {
        firstFrame = false;
        CheckFirstFrameSize();
    }

    if (FullscreenKeyPressed())
    {
        // Flipped here because SetFullscreen leaves the flag alone. The switch comes before the
        // projection is read and the targets are filled, so the whole frame is drawn at the new
        // size.
        fullscreen = !fullscreen;
        SetFullscreen(fullscreen);
    }

    viewProjection = viewmath::Transpose(GetViewMatrix() * GetProjectionMatrix());
    mouseOverEditorUi = EditorUiHovered();

    std::vector<renderItem>& items = entityGraphics->BuildRenderList();
    if (particleGraphics)
    {
        const std::vector<renderItem>& particleItems = particleGraphics->BuildRenderList();
        items.insert(items.end(), particleItems.begin(), particleItems.end());
    }

    // Down while the split runs and raised again only if it finds a hue item, so the last frame's
    // value cannot carry over.
    hueBlendActive = false;
    // The result points at render items, so neither the source list nor the three split lists may
    // be changed before the last use of bloomItem and hueItem below.
    const specialItems special = SplitRenderItems(items, warpItems, nonWarpItems, bloomItems);
    hueBlendActive = special.hueItem != nullptr;
    // A screen hue blend, or none, ends the frame with one pass that writes every pixel of
    // the back buffer; only another kind of hue item leaves the old picture to be cleared.
    const auto* screenHue = special.hueItem
                                ? dynamic_cast<const screenSpaceHueBlending*>(special.hueItem->handler.get())
                                : nullptr;
    const bool finalPassCoversAll = !special.hueItem || screenHue;

    if (d3dContext)
    {
        d3dContext->ClearDepthStencilView(depthStencilView.get(), gpu::ClearDepth, 1.0f, 0);
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (backBufferView && !finalPassCoversAll)
            d3dContext->ClearRenderTargetView(backBufferView.get(), black);
    }
    // With no field to warp by, the warp pass would add the warp items' picture unchanged
    // onto the cleared non-warp target (which clears to the same colour): they are drawn
    // there at once, and warpEntityTextureRT is first written, whole, by the combination.
    const bool noField = std::all_of(warpItems.begin(), warpItems.end(), LeavesTheFieldEmpty);
    // The test for no field is also true for an empty list, so a frame without warp items takes
    // the shortcut too.
    renderTargetFactory.ClearTargets(noField ? "warpEntityTextureRT" : "");
    // The bounds start empty, not unset. Drawing ahead of the bloom list may widen them, which is
    // why they are joined with the bloom items' rectangle below rather than replaced by it.
    SetBloomContentBounds(targetRect{});

    // With a field, the warp pass brings the warp items into the non-warp target before the
    // non-warp items are drawn there. The shortcut keeps that order by drawing warpItems ahead of
    // nonWarpItems.
    if (!noField)
    {
        shaderFactory.SetEntityRenderTarget("warpEntityTextureRT");
        DrawList(warpItems, true, seconds);
        shaderFactory.RunPostProcessPass("Warp");
    }
    shaderFactory.SetEntityRenderTarget("nonWarpEntityTextureRT");
    if (noField)
        DrawList(warpItems, true, seconds);
    DrawList(nonWarpItems, true, seconds);

    shaderFactory.SetEntityRenderTarget("bloomEntityRT");
    if (const std::shared_ptr<renderTargetContainer>* bloomTarget = renderTargetFactory.Find("bloomEntityRT");
        bloomTarget && *bloomTarget && (*bloomTarget)->targetTexture)
    {
        const gpu::Texture2DDesc& size = (*bloomTarget)->targetTexture->GetDesc();
        const targetRect drawn =
            ItemsPixelRect(bloomItems, static_cast<int32_t>(size.width), static_cast<int32_t>(size.height));
        SetBloomContentBounds(Union(BloomContentBounds().value_or(targetRect{}), drawn));
    }
    else
        SetBloomContentBounds(std::nullopt);
    // The flag is false, so transparent bloom items are drawn without the depth test being
    // switched around them.
    DrawList(bloomItems, false, seconds);

    if (special.bloomRuns && special.bloomItem)
    {
        const renderItem& bloom = *special.bloomItem;
        if (auto* blur = dynamic_cast<blurShaderHandler*>(bloom.handler.get()))
        {
            // With numPasses at 6 the passes 0 to 3 run; at 0 or below none does.
            const int32_t passes = std::min(blur->numPasses, kMaximumBloomPasses);
            for (int32_t p = 0; p < passes; ++p)
            {
                // Draw has no parameter for the pass number, so it travels in the handler and must
                // be set before each call.
                blur->currentPass = p;
                blur->Draw(*bloom.renderer, bloom.instances,
                           static_cast<uint32_t>(std::max(bloom.instanceCount, 0)), seconds);
            }
        }
    }
    // Unset once the blur is done, so that this frame's bloom rectangle restricts nothing drawn
    // later.
    SetBloomContentBounds(std::nullopt);

    // There are three ways to finish. Without a hue item and with equal sizes, one pass combines
    // straight onto the back buffer. Without a hue item but with unequal sizes, or with a screen
    // hue blend, the combination is followed by one final pass. With another hue handler, the
    // combination is followed by the item's own draw and then a pass-through.
    if (!special.hueItem && CombinationTargetsMatch())
        ApplyCombinationOntoBackBuffer();
    else if (finalPassCoversAll)
    {
        shaderFactory.RunPostProcessPass("TextureCombiner");
        // The first instance's colour wins over the handler's. Without a hue item the value is a
        // mere filler, as a null pointer is passed on instead.
        const vector4 color = !special.hueItem                     ? vector4{}
                              : special.hueItem->instances.empty() ? special.hueItem->handler->color
                                                                   : special.hueItem->instances.front().color;
        DrawFinalPicture(screenHue ? &color : nullptr, screenHue ? screenHue->hueBlendID : std::string());
    }
    else
    {
        shaderFactory.RunPostProcessPass("TextureCombiner");
        const renderItem& hue = *special.hueItem;
        if (hue.renderer)
            hue.handler->Draw(*hue.renderer, hue.instances,
                              static_cast<uint32_t>(std::max(hue.instanceCount, 0)), seconds);
        // Stands outside the renderer test, so the frame is still finished when the hue item has
        // no renderer and draws nothing.
        shaderFactory.RunPostProcessPass("PassThrough");
    }
    // Queued messages are drawn over the finished picture; any earlier, the full-screen passes
    // would cover them.
    shaderFactory.SetEntityRenderTarget("BackBuffer");
    DrawQueuedMessages(seconds);
}

void graphicsSystem::DrawList(const std::vector<renderItem>& items, bool switchDepthForTransparent,
                              float seconds)
{
    for (const renderItem& item : items)
    {
        if (!item.renderer || !item.handler)
            continue;
        // The context is part of the condition, so the two state changes around the draw happen
        // together or not at all.
        const bool transparent =
            switchDepthForTransparent && item.handler->treatedAsTransparent && d3dContext;
        if (transparent)
            d3dContext->OMSetDepthStencilState(depthTestOffState.get(), 0);
        item.handler->Draw(*item.renderer, item.instances,
                           static_cast<uint32_t>(std::max(item.instanceCount, 0)), seconds);
        // Restored after each item, so that an opaque item following a transparent one is
        // depth-tested again.
        if (transparent)
            d3dContext->OMSetDepthStencilState(depthTestOnState.get(), 0);
    }
}

void graphicsSystem::PostUpdate()
{
    frameRendered = true;
}

bool graphicsSystem::ReceiveMessage(const std::shared_ptr<message>& m)
{
    // The range test relies on the draw types standing together in messageType; one added outside
    // DrawPoint to DrawFilledMesh would never be queued. The queue shares ownership, so the sender
    // may let go of the message.
    if (m && m->type >= messageType::DrawPoint && m->type <= messageType::DrawFilledMesh)
        drawQueue.push_back(m);
    return false;
}

void graphicsSystem::SetupEntity(entity* e)
{
    if (!e)
        return;
    auto* r = e->Get<renderer>(ct::renderer);
    auto* body = e->Get<physics>(ct::physics);
    if (r && body && body->rigidBody)
    {
        const rigidBody& rb = *body->rigidBody;
        auto found = r->shaders.find(ShadingType::MagnetEffect);
        auto* magnet = found != r->shaders.end()
                           ? dynamic_cast<MagStrVectorfieldShaderHandler*>(found->second.get())
                           : nullptr;
        // Both values must be non-zero: a body with strength 5 and range 0 leaves the pass with
        // the settings it already has.
        if (magnet && IsNonZero(rb.magneticStrength) && IsNonZero(rb.magnetRange))
        {
            magnet->magnetRange = rb.magnetRange;
            magnet->magneticStrength = rb.magneticStrength;
            magnet->magneticPole = rb.magneticPole;
        }
    }
    if (r)
    {
        // Independent of the body above: a renderer without physics gets its texture fetched too.
        // The result is ignored, since only the loading matters here.
        auto found = r->shaders.find(ShadingType::Texture);
        if (found != r->shaders.end())
            if (auto* textured = dynamic_cast<textureShaderHandler*>(found->second.get()))
                textureFactory.Get(textured->textureID);
    }
}

void graphicsSystem::ResizeBuffers()
{
    // The metrics come first because they refresh clientSize; the other way round, the buffers
    // would be rebuilt at the old size.
    UpdateWindowMetrics();
    ResizeGraphicsBuffers(depthTexture, static_cast<uint32_t>(std::max(clientSize.width, 0)),
                          static_cast<uint32_t>(std::max(clientSize.height, 0)));
}

void graphicsSystem::SetFullscreen(bool on)
{
    // The swap chain switches first, as that can change the window's size, and the buffers then
    // follow the new one.
    SetSwapChainFullscreen(on);
    ResizeBuffers();
}

void graphicsSystem::DrawRenderer(const std::shared_ptr<renderer>& r,
                                  const std::vector<renderInstance>& instances, float seconds)
{
    if (r)
        DrawRendererNow(*r, instances, seconds);
}

void graphicsSystem::DrawQueuedMessages(float seconds)
{
    if (d3dContext)
        d3dContext->OMSetDepthStencilState(depthTestOffState.get(), 0);
    // The live queue is tested each time, so a message that arrives while another is drawn still
    // belongs to this frame. The local pointer keeps the current message alive after the pop.
    while (!drawQueue.empty())
    {
        std::shared_ptr<message> m = drawQueue.front();
        drawQueue.pop_front();
        // DrawDebugMessage has the first say, and the message's own Draw runs only when that
        // returns false. A queued message that is not a messageDraw is dropped.
        if (auto* draw = dynamic_cast<messageDraw*>(m.get()))
            if (!DrawDebugMessage(*draw, seconds))
                draw->Draw(seconds);
    }
    if (d3dContext)
        d3dContext->OMSetDepthStencilState(depthTestOnState.get(), 0);
}
