/*
 * Fills the two panel registries and answers which component types have a panel. Component panels
 * are found by type name, shader-data panels by shading type. The two meet in the renderer panel,
 * which is registered in the first and looks up a panel for each of its passes in the second.
 */
#include "engine/editor/panelregistries.h"

#include "engine/editor/animationpanel.h"
#include "engine/editor/animationparticlespanel.h"
#include "engine/editor/behaviorspanel.h"
#include "engine/editor/bloomsdpanel.h"
#include "engine/editor/buttonpanel.h"
#include "engine/editor/cameraweightpanel.h"
#include "engine/editor/collisiontablepanel.h"
#include "engine/editor/colorsdpanel.h"
#include "engine/editor/fieldlinessdpanel.h"
#include "engine/editor/huesdpanel.h"
#include "engine/editor/magnetsdpanel.h"
#include "engine/editor/parentpanel.h"
#include "engine/editor/particleemitterpanel.h"
#include "engine/editor/physicspanel.h"
#include "engine/editor/rendererpanel.h"
#include "engine/editor/soundpanel.h"
#include "engine/editor/textsdpanel.h"
#include "engine/editor/texturesdpanel.h"
#include "engine/editor/transformpanel.h"

// Defined in this order so that the shader-data panels exist first and go last.
SDImguiPropertiesGenFactory sDImguiPropertiesGenFactory;
ObjPropertiesFactory objPropertiesFactory;

// The keys are matched as exact strings, and their spelling mixes underscores and capitals:
// "ct_collision_table" but "ct_cameraWeight". A misspelt key gives no error here; the type merely
// has no panel under its real name.
ObjPropertiesFactory::ObjPropertiesFactory()
{
    Register("ct_transform", std::make_shared<transformPropertiesGenerator>());
    Register("ct_renderer", std::make_shared<rendererPropertiesGenerator>());
    Register("ct_animation", std::make_shared<animationPropertiesGenerator>());
    Register("ct_behavior_bundle", std::make_shared<behaviorsPropertiesGenerator>());
    Register("ct_sound", std::make_shared<soundPropertiesGenerator>());
    Register("ct_collision_table", std::make_shared<collisionTablePropertiesGenerator>());
    Register("ct_button", std::make_shared<buttonPropertiesGenerator>());
    Register("ct_particleEmitters", std::make_shared<particleEmitterPropertiesGenerator>());
    Register("ct_animationParticles", std::make_shared<animationParticlesPropertiesGenerator>());
    Register("ct_cameraWeight", std::make_shared<cameraWeightGenerator>());
    Register("ct_parent", std::make_shared<parentPropertiesGenerator>());
    Register("ct_physics", std::make_shared<physicsPropertiesGenerator>());
}

// A shading type left out here still shows in the renderer panel with its combo, switch and Remove
// button, only without widgets for its data.
SDImguiPropertiesGenFactory::SDImguiPropertiesGenFactory()
{
    // Texture and TextureWarp have a panel object each.
    Register(ShadingType::Texture, std::make_shared<textureSDPropertiesGenerator>());
    Register(ShadingType::Text, std::make_shared<textSDPropertiesGenerator>());
    Register(ShadingType::ScreenHueChanger, std::make_shared<postProcHueSDPropGen>());
    Register(ShadingType::TextureWarp, std::make_shared<textureSDPropertiesGenerator>());
    Register(ShadingType::Color, std::make_shared<colorSDPropertiesGenerator>());
    Register(ShadingType::MagnetEffect, std::make_shared<magneticEffectSDPropertiesGenerator>());
    Register(ShadingType::MagFieldLines, std::make_shared<fieldLinesEffectSDPropertiesGenerator>());
    Register(ShadingType::Bloom, std::make_shared<bloomSDPropertiesGenerator>());
}

std::vector<std::string> ListComponentPanelNames()
{
    std::vector<std::string> names;
    names.reserve(objPropertiesFactory.Entries().size());
    for (const auto& entry : objPropertiesFactory.Entries())
        names.push_back(entry.first);
    return names;
}

bool HasComponentPanel(const std::string& name)
{
    // The test is for the key alone, so it has to come before a Get of the same name, which would
    // add one.
    return objPropertiesFactory.Find(name) != nullptr;
}
