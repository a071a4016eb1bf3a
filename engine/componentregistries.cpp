/*
 * Fills two tables keyed by component name, one of parsers and one of makers for empty components,
 * and answers lookups in the first. Both tables are globals filled by their constructors during
 * static initialization, so initializers in other source files cannot count on finding them ready.
 * A new component type needs an entry in the first table to be read from files and one in the
 * second to be created empty.
 */
#include "engine/componentregistries.h"

#include "engine/component/animation/animation.h"
#include "engine/component/animation/animationparser.h"
#include "engine/component/animationparticles/animationparticles.h"
#include "engine/component/animationparticles/animationparticlesparser.h"
#include "engine/component/animationsfx/animationsfxparser.h"
#include "engine/component/behaviorbundle/behaviorbundle.h"
#include "engine/component/behaviorbundle/behaviorbundleparser.h"
#include "engine/component/button/button.h"
#include "engine/component/button/buttonparser.h"
#include "engine/component/cameraweight/cameraweight.h"
#include "engine/component/cameraweight/cameraweightparser.h"
#include "engine/component/collisiontable/collisiontable.h"
#include "engine/component/collisiontable/collisiontableparser.h"
#include "engine/component/parent/parent.h"
#include "engine/component/parent/parentparser.h"
#include "engine/component/particleemitters/particleemitterbundle.h"
#include "engine/component/particleemitters/particleemitterbundleparser.h"
#include "engine/component/physics/physics.h"
#include "engine/component/physics/physicsparser.h"
#include "engine/component/renderer/renderer.h"
#include "engine/component/renderer/rendererparser.h"
#include "engine/component/sound/sound.h"
#include "engine/component/sound/soundparser.h"
#include "engine/component/transform/transformparser.h"
#include "engine/componentkeys.h"

// Both registries are defined in this one file so that they are built in this order.
ParserFactory parserFactory;
EmptyObjFactory emptyObjFactory;

// The ct keys are constexpr and so are ready before this constructor runs. One parser object per
// key is registered for all entities, so any state kept in a parser would carry over from one
// component to the next.
ParserFactory::ParserFactory()
{
    Register(ct::transform, std::make_shared<transformParser>());
    Register(ct::physics, std::make_shared<physicsParser>());
    Register(ct::renderer, std::make_shared<rendererParser>());
    Register(ct::behaviorBundle, std::make_shared<behaviorBundleParser>());
    Register(ct::animation, std::make_shared<animationParser>());
    Register(ct::sound, std::make_shared<soundParser>());
    Register(ct::collisionTable, std::make_shared<collisionTableParser>());
    Register(ct::button, std::make_shared<buttonParser>());
    Register(ct::parent, std::make_shared<parentParser>());
    Register(ct::particleEmitters, std::make_shared<particleEmitterBundleParser>());
    Register(ct::animationSfx, std::make_shared<animationSfxParser>());
    Register(ct::animationParticles, std::make_shared<animationParticlesParser>());
    Register(ct::cameraWeight, std::make_shared<cameraWeightParser>());
}

// The sound-effect key ct::animationSfx has a parser but no entry here, so files can hold that
// component while this table cannot make an empty one. The order also differs from the parsers':
// behaviorBundle is fourth there and seventh here, so a position in one table means nothing in the
// other.
EmptyObjFactory::EmptyObjFactory()
{
    Register(ct::transform, std::make_shared<allocator<transform>>());
    Register(ct::physics, std::make_shared<allocator<physics>>());
    Register(ct::renderer, std::make_shared<allocator<renderer>>());
    Register(ct::animation, std::make_shared<allocator<animation>>());
    Register(ct::sound, std::make_shared<allocator<sound>>());
    Register(ct::collisionTable, std::make_shared<allocator<collisionTable>>());
    Register(ct::behaviorBundle, std::make_shared<allocator<behaviorBundle>>());
    Register(ct::button, std::make_shared<allocator<button>>());
    Register(ct::parent, std::make_shared<allocator<parent>>());
    Register(ct::particleEmitters, std::make_shared<allocator<particleEmitterBundle>>());
    Register(ct::animationParticles, std::make_shared<allocator<animationParticles>>());
    Register(ct::cameraWeight, std::make_shared<allocator<cameraWeight>>());
}

bool IsComponentKey(const std::string& key)
{
    // Having a parser is the test. The run-time key ct::mailbox has none and is therefore refused,
    // although entities can carry that component.
    return parserFactory.Find(key) != nullptr;
}

objectParser* FindParser(const std::string& key)
{
    const auto* parser = parserFactory.Find(key);
    // Find gives a pointer to the stored shared_ptr. The raw pointer handed out stays owned by the
    // registry, so callers must not delete it.
    return parser ? parser->get() : nullptr;
}
