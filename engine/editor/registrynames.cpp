/*
 * Copies the names out of the mesh, blend state and sampler state registries, so callers hold
 * lists of their own that later registrations do not change.
 */
#include "engine/editor/registrynames.h"

#include "engine/graphics/blendstatefactory.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/samplerstatefactory.h"

namespace
{
// Works with any registry whose Entries yields pairs with a string first; the order is that of the
// walk.
template <typename Registry> std::vector<std::string> Names(const Registry& registry)
{
    std::vector<std::string> names;
    names.reserve(registry.Entries().size());
    for (const auto& entry : registry.Entries())
        names.push_back(entry.first);
    return names;
}
} // namespace

std::vector<std::string> ListMeshNames()
{
    return Names(meshFactory);
}

std::vector<std::string> ListBlendStateNames()
{
    return Names(blendStateFactory);
}

std::vector<std::string> ListSamplerStateNames()
{
    return Names(samplerStateFactory);
}
