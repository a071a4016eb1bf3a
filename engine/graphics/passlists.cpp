/*
 * Copies the frame's render items into the warp, non-warp and bloom lists and sorts each into
 * drawing order. The split works from the handlers' shading types and flags, while the comparison
 * uses coordinate system, depth and draw order in turn. Special items are returned as pointers
 * into the input, so that vector must outlive them unchanged and must not be one of the three
 * output lists, which are emptied first.
 */
#include "engine/graphics/passlists.h"

#include "engine/graphics/shaderhandler.h"

#include <algorithm>
#include <cmath>

namespace
{

int32_t CoordSystemOf(const renderItem& item)
{
    return item.instances.empty() ? 0 : item.instances.front().transform.coordSystem;
}

int32_t DrawOrderOf(const std::shared_ptr<shaderHandler>& handler)
{
    return handler ? handler->drawOrder : 0;
}

} // namespace

bool CompareRenderItems(const renderItem& a, const renderItem& b)
{
    const int32_t csA = CoordSystemOf(a);
    const int32_t csB = CoordSystemOf(b);
    const int classA = csA == 0 ? 0 : 1;
    const int classB = csB == 0 ? 0 : 1;
    if (classA != classB)
        return classA < classB;
    // Items of two different non-world systems are ordered by number, so depths are compared only
    // within one system.
    if (csA != csB)
        return csA < csB;

    // A NaN compares as equal to everything: it would tie with both 5 and 3 although 5 goes before
    // 3, and the sort needs ties to be transitive.
    const bool nanA = std::isnan(a.depth);
    const bool nanB = std::isnan(b.depth);
    if (nanA != nanB)
        return !nanA;
    if (!nanA && a.depth != b.depth)
        return a.depth > b.depth;

    return DrawOrderOf(a.handler) > DrawOrderOf(b.handler);
}

bool CompareHandlerDrawOrder(const std::shared_ptr<shaderHandler>& a, const std::shared_ptr<shaderHandler>& b)
{
    return DrawOrderOf(a) > DrawOrderOf(b);
}

specialItems SplitRenderItems(const std::vector<renderItem>& items, std::vector<renderItem>& warpItems,
                              std::vector<renderItem>& nonWarpItems, std::vector<renderItem>& bloomItems)
{
    warpItems.clear();
    nonWarpItems.clear();
    bloomItems.clear();
    specialItems found;

    for (const renderItem& item : items)
    {
        if (!item.handler)
            continue;
        const shaderHandler& h = *item.handler;
        if (h.shadingType == ShadingType::Bloom)
        {
            // The item is overwritten by later ones but the flag accumulates, so the flag can come
            // from an earlier item than the one kept.
            found.bloomItem = &item;
            found.bloomRuns = found.bloomRuns || h.enabled;
        }
        if (h.shadingType == ShadingType::ScreenHueChanger)
        {
            found.hueItem = &item;
            continue;
        }
        (h.warpable ? warpItems : nonWarpItems).push_back(item);
        if (h.bloomable)
            bloomItems.push_back(item);
    }

    for (std::vector<renderItem>* list : {&warpItems, &nonWarpItems, &bloomItems})
        std::stable_sort(list->begin(), list->end(), CompareRenderItems);
    return found;
}
