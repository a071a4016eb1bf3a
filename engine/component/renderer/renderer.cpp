/*
 * Holds the set of passes an entity is drawn with and keeps that set consistent while it is
 * copied, compared and edited. MakeDefaultHandler is the one place that maps a pass type to its
 * handler class, and AddShaderType builds on it. Copies clone their handlers, so changing a pass
 * of a clone leaves the source alone, while the constructor that takes a map shares the handlers
 * it is given.
 */
#include "engine/component/renderer/renderer.h"

#include "engine/graphics/colorshaderhandler.h"
#include "engine/graphics/magnethandlers.h"
#include "engine/graphics/screenpasshandlers.h"
#include "engine/graphics/text.h"
#include "engine/graphics/textureshaderhandler.h"
#include "engine/trace.h"

// Each call builds a new handler, so two renderers never share a default one. Null is the answer
// for an unknown type, which callers must test.
std::shared_ptr<shaderHandler> MakeDefaultHandler(ShadingType type)
{
    switch (type)
    {
    case ShadingType::Color:
        return ShareHandler(colorShaderHandler());
    case ShadingType::Texture:
        return ShareHandler(textureShaderHandler(ShadingType::Texture));
    case ShadingType::MagnetEffect:
        return ShareHandler(MagStrVectorfieldShaderHandler());
    case ShadingType::MagFieldLines:
        return ShareHandler(vTBasedFieldLinesShaderHandler());
    case ShadingType::TextureWarp:
        return ShareHandler(textureShaderHandler(ShadingType::TextureWarp));
    case ShadingType::Text:
        return ShareHandler(text());
    case ShadingType::ScreenHueChanger:
        return ShareHandler(screenSpaceHueBlending());
    case ShadingType::Bloom:
        return ShareHandler(blurShaderHandler());
    default:
        return nullptr;
    }
}

renderer::renderer()
{
    shaders[ShadingType::Color] = ShareHandler(colorShaderHandler());
}

renderer::renderer(const handlerMap& handlers) : shaders(handlers) {}

renderer::renderer(const renderer& other) : component(other), meshID(other.meshID), drawOrder(other.drawOrder)
{
    // A null entry is copied as null, so the copy has the same number of passes as the source and
    // Differs sees no change.
    for (const auto& [type, handler] : other.shaders)
        shaders[type] = handler ? handler->Clone() : nullptr;
}

std::shared_ptr<component> renderer::Clone() const
{
    return std::make_shared<renderer>(*this);
}

bool renderer::Differs(const component& other) const
{
    const auto* that = dynamic_cast<const renderer*>(&other);
    if (!that)
        return true;
    if (meshID != that->meshID || drawOrder != that->drawOrder || shaders.size() != that->shaders.size())
        return true;
    // The sizes are known to be equal here, so testing the end of one map covers both. The maps
    // are sorted by type, so a differing key at any position means the sets of passes differ.
    for (auto a = shaders.begin(), b = that->shaders.begin(); a != shaders.end(); ++a, ++b)
    {
        if (a->first != b->first)
            return true;
        // Two null handlers count as equal and one null as a difference; this also keeps null away
        // from the call below.
        if (!a->second || !b->second)
        {
            if (a->second != b->second)
                return true;
            continue;
        }
        if (a->second->Differs(*b->second))
            return true;
    }
    return false;
}

void renderer::AddShaderType(ShadingType type)
{
    std::shared_ptr<shaderHandler> handler = MakeDefaultHandler(type);
    // Tested before the map is touched, so an unknown type neither adds a null pass nor removes
    // one.
    if (!handler)
    {
        Trace(0, "shadertype has not yet been added to renderer::AddShaderType", "graphicsSystem");
        return;
    }
    shaders[type] = std::move(handler);
    if (type == ShadingType::MagFieldLines)
        shaders[ShadingType::MagnetEffect] = MakeDefaultHandler(ShadingType::MagnetEffect);
}

void renderer::SetShaderEnabled(ShadingType type, bool enabled)
{
    // Uses find, as operator[] would add a null pass for a type that is not held.
    // SetAllShadersEnabled also relies on this, since it calls here while walking the map.
    auto it = shaders.find(type);
    if (it != shaders.end() && it->second)
        it->second->enabled = enabled;
}

void renderer::SetAllShadersEnabled(bool enabled)
{
    for (auto& [type, handler] : shaders)
        SetShaderEnabled(type, enabled);
}
