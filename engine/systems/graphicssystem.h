#pragma once
// The graphics frame, registered as "Graphics System": it creates the GPU objects and the
// resource registries at start-up, and each tick draws one frame. It asks its two child
// systems for render items, splits them into the warp, non-warp and bloom lists, sorts
// and draws them into the off-screen targets, composes the targets onto the back buffer
// with the full-screen passes and draws the queued draw messages last. Every entity is a
// member; it ticks at the display's refresh rate with a variable step and keeps drawing
// while the game is paused. Main thread only.
#include "engine/entitysystem.h"
#include "engine/graphics/instancedrawing.h"
#include "engine/graphics/renderlist.h"
#include "platform/gpu/gpu.h"

#include <deque>
#include <memory>
#include <vector>

class entityGraphicsSystem;
class renderer;
struct SDL_Window;

class graphicsSystem : public entitySystem, public instancedDrawing
{
public:
    graphicsSystem();
    ~graphicsSystem() override;

    // Binds F11 (action 11 of map 1), starts the device on the main window, makes the
    // instance buffers and fills the registries (blend states, textures, samplers, meshes,
    // shaders, render targets), places the start camera, and hands Present to the main
    // loop and the release of every GPU object to the engine's shutdown.
    void Init() override;
    // Init on the given window instead of the main window (tests draw on hidden ones).
    void InitOnWindow(SDL_Window* window);

    // One frame.
    void Update() override;
    // The frame is done: the main loop presents it.
    void PostUpdate() override;
    // Queues the draw messages (types 7 to 11) for the end of the next frame; always false.
    bool ReceiveMessage(const std::shared_ptr<message>& m) override;
    // Hands a magnetic body's range, strength and pole to its magnet pass and loads the
    // texture of its Texture pass now rather than in the frame that first draws it.
    void SetupEntity(entity* e) override;

    // After the window changed size: re-reads the window metrics, then rebuilds the back
    // buffer, the depth buffer and every render target at the new client size.
    void ResizeBuffers();
    // Fullscreen or windowed presentation, then a resize; `fullscreen` is left as it is.
    void SetFullscreen(bool on);

    // Draws the renderer's enabled handlers at once (greater drawOrder first), each with
    // the first of the instances.
    void DrawRenderer(const std::shared_ptr<renderer>& r, const std::vector<renderInstance>& instances,
                      float seconds);
    // Depth testing off, every queued message drawn once in arrival order, then on again.
    void DrawQueuedMessages(float seconds);

    // Lets go of every GPU object this system and the registries hold, then of the device.
    void ReleaseGraphics();

    bool fullscreen = false;
    std::vector<renderItem> nonWarpItems;
    std::vector<renderItem> warpItems;
    std::vector<renderItem> bloomItems;
    std::deque<std::shared_ptr<message>> drawQueue;
    std::shared_ptr<gpu::Texture2D> depthTexture;
    std::shared_ptr<gpu::RasterizerState> rasterizerState;

    entityGraphicsSystem* entityGraphics = nullptr;
    graphicsSubsystemInterface* particleGraphics = nullptr;

private:
    void DrawList(const std::vector<renderItem>& items, bool switchDepthForTransparent, float seconds);
    void CheckFirstFrameSize();

    SDL_Window* window = nullptr;
    bool firstFrame = true;
    bool presentInstalled = false;
};
