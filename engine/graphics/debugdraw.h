#pragma once
// The drawing of the draw messages at the end of the frame, on the target bound then
// (the back buffer), and the immediate drawing of a renderer that they use. The messages
// are plain data; each kind is drawn here through a small renderer of its own, made the
// first time it is drawn: the mesh "unitSquare" with one Color pass, colour (0, 0, 0, 1)
// and blend state "alpha" (the wireframe's box renderer: "unitSquareWireframe" in
// (1, 1, 0, 1)). Main thread only.
#include "engine/component/transform/transform.h"
#include "engine/graphics/debugdrawmessages.h"

#include <memory>
#include <vector>

class renderer;

// Draws every enabled handler of the renderer, the greater drawOrder first, each with the
// first instance of `instances`.
void DrawRendererNow(renderer& r, const std::vector<renderInstance>& instances, float seconds);

// The default renderer a draw message draws through.
std::shared_ptr<renderer> MakeDebugRenderer();

// Draws one of the five message kinds; false for any other message, which is left to its
// own Draw.
bool DrawDebugMessage(messageDraw& m, float seconds);

// The placements the kinds draw at, taken from the message (also filling its renderer).
void PreparePoint(messageDrawPoint& m);
void PrepareArrow(messageDrawArrow& m);
void PrepareFilledMesh(messageDrawFilledMesh& m);

// Scales the filled mesh so that it keeps about its size on screen at any camera
// distance: s = |position - camera| x factor / |camera z|, with |camera z| kept away from
// 0 so that a camera on the game's plane gives a finite scale.
void ScaleToCamera(messageDrawFilledMesh& m, float factor);
