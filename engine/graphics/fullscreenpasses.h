#pragma once
// The drawing of the full-screen passes that compose the frame: each binds one shader of
// the shader table, samples one to three render targets and draws one covering triangle
// of three vertices with no vertex buffer.
//   warp:        warpEntityTextureRT displaced by magStrVectorsRT and tinted by
//                magStrColorsRT, added into nonWarpEntityTextureRT ("mirror" sampler);
//   combination: nonWarpEntityTextureRT plus bloomEntityRT into warpEntityTextureRT,
//                blending off, so a leftover additive state cannot add the un-warped
//                items a second time;
//   hue blend:   warpEntityTextureRT blended with one colour into hueChangeRT;
//   pass-through: hueChangeRT when a hue item was drawn, else warpEntityTextureRT, added
//                onto the back buffer.
// Each does nothing without a device or without its shader.
#include "engine/graphics/postprocesspasses.h"
#include "math/vector4.h"

#include <cstdint>
#include <string>

// Set while the frame holds a screen hue item; the pass-through reads it.
extern bool hueBlendActive;

// `pass` uploads the warp parameters.
void ApplyWarpPass(postProcessingShaderHandler& pass);
void ApplyTextureCombinationPass();
void ApplyPassThroughPass();
// The combination into warpEntityTextureRT and, as its second target, onto the back
// buffer, blending off: what the combination followed by the pass-through of
// warpEntityTextureRT onto a cleared back buffer gives, in one pass over the screen.
void ApplyCombinationOntoBackBuffer();
// The screen hue blend with the colour of the first instance and the named mode (index
// 10 for a name not in the list).
void DrawScreenHueBlend(const vector4& color, const std::string& hueBlendID);
// The frame's last pass, in one: warpEntityTextureRT, hue-blended with *hueColor by the
// named mode when hueColor is given, written over every pixel of the back buffer with
// blending off. The picture is the one the hue blend into hueChangeRT (or none) and
// "PassThrough" give on a cleared back buffer (the additive pass onto transparent black
// writes its input), without the pass through hueChangeRT and without the clear.
void DrawFinalPicture(const vector4* hueColor, const std::string& hueBlendID);

// The named passes with their drawing, in the shader registry's pass table in place of
// the ones it registered; parameters upload as before.
class warpEffectPass : public warpEffectShaderHandler
{
public:
    void Apply() override { ApplyWarpPass(*this); }
};

class twoTextureCombinationPass : public TwoTextureCombinationShaderHandler
{
public:
    void Apply() override { ApplyTextureCombinationPass(); }
};

class textureToBackBufferPass : public textureToBackBufferShaderHandler
{
public:
    void Apply() override { ApplyPassThroughPass(); }
};

// Puts the three passes above under "Warp", "TextureCombiner" and "PassThrough" of
// shaderFactory's pass table (after shaderFactory.Init).
void InstallFullScreenPasses();
