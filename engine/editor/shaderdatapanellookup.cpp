/*
 * Maps the shading type of a pass to the panel object that draws its shader data. The table is
 * built on the first call and kept until the program exits, so callers borrow the pointer and must
 * not delete it, and later calls for the same type return the same object.
 */
#include "engine/editor/bloomsdpanel.h"
#include "engine/editor/colorsdpanel.h"
#include "engine/editor/fieldlinessdpanel.h"
#include "engine/editor/huesdpanel.h"
#include "engine/editor/magnetsdpanel.h"
#include "engine/editor/rendererpanel.h"
#include "engine/editor/textsdpanel.h"
#include "engine/editor/texturesdpanel.h"

#include <map>
#include <memory>

shaderHandlerPropertiesGenerator* FindShaderDataPanel(ShadingType type)
{
    // Texture and TextureWarp have a panel object each.
    static const std::map<ShadingType, std::shared_ptr<shaderHandlerPropertiesGenerator>> panels = {
        {ShadingType::Texture, std::make_shared<textureSDPropertiesGenerator>()},
        {ShadingType::Text, std::make_shared<textSDPropertiesGenerator>()},
        {ShadingType::ScreenHueChanger, std::make_shared<postProcHueSDPropGen>()},
        {ShadingType::TextureWarp, std::make_shared<textureSDPropertiesGenerator>()},
        {ShadingType::Color, std::make_shared<colorSDPropertiesGenerator>()},
        {ShadingType::MagnetEffect, std::make_shared<magneticEffectSDPropertiesGenerator>()},
        {ShadingType::MagFieldLines, std::make_shared<fieldLinesEffectSDPropertiesGenerator>()},
        {ShadingType::Bloom, std::make_shared<bloomSDPropertiesGenerator>()},
    };
    const auto found = panels.find(type);
    // A type without a row gives null, not a default panel, so the result must be tested before it
    // is used.
    return found == panels.end() ? nullptr : found->second.get();
}
