#pragma once
// How the frame's render items become the lists of its three scene passes, and the order
// in which each list is drawn.
#include "engine/graphics/renderlist.h"

#include <memory>
#include <vector>

// True when a is drawn before b: world-space items before all others, then the farther
// item (larger depth) first, then the handler with the greater drawOrder first. Any other
// coordinate system counts as screen space, a NaN depth as nearer than every number, so
// that the order stays consistent whatever a level file holds.
bool CompareRenderItems(const renderItem& a, const renderItem& b);

// a's drawOrder greater than b's; an empty handler counts as 0.
bool CompareHandlerDrawOrder(const std::shared_ptr<shaderHandler>& a, const std::shared_ptr<shaderHandler>& b);

// What the split found besides the three lists.
struct specialItems
{
    // The last screen hue item; it stands in no list.
    const renderItem* hueItem = nullptr;
    // The last Bloom item, and whether any Bloom item's handler is enabled.
    const renderItem* bloomItem = nullptr;
    bool bloomRuns = false;
};

// Empties the three lists, then, in list order: a ScreenHueChanger item becomes the hue
// item; any other item goes to the warp list when its handler is warpable, else to the
// non-warp list, and also to the bloom list when it is bloomable. Items without a handler
// are dropped. Each list is then sorted, stably, with CompareRenderItems. The pointers of
// the result point into `items`.
specialItems SplitRenderItems(const std::vector<renderItem>& items, std::vector<renderItem>& warpItems,
                              std::vector<renderItem>& nonWarpItems, std::vector<renderItem>& bloomItems);
