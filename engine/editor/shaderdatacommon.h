#pragma once
// What the shader-data panels share: the widgets of every handler (colour, draw order,
// flags), the blend-state choice of the entity passes, the hue blend mode choice and the
// button that picks an image.
#include "engine/graphics/shaderhandler.h"

#include <memory>
#include <optional>
#include <string>

// The handler's type number as the labels carry it.
std::string TypeLabel(const shaderHandler& h);

// Colour, draw order and the three flags, labelled prefix + name + type number.
void DrawShaderDataCommon(const std::shared_ptr<shaderHandler>& h, const std::string& prefix);

// The common widgets, then (but for TextureWarp) the blend state: an unregistered name
// stays until the user picks one.
void DrawEntityShaderDataProperties(const std::shared_ptr<shaderHandler>& h, const std::string& prefix);

// The hue blend mode combo; a name that is no hue blend mode becomes the first one.
void DrawHueBlendMode(std::string& hueBlendID, const std::string& label);

// A colour edit on four floats that shows the RGB inputs, with HSV and hex a click away.
void DrawColor4(const std::string& label, vector4& color);

// The button that asks the texture picker; the chosen name in the frame it is chosen.
std::optional<std::string> TextureSelectButton(const std::string& label);

// A two-float drag on x and y of `v`, unbounded, "%.3f"; written back in every frame.
void DragXY(const std::string& label, vector4& v, float speed);
