#pragma once
// The default behaviour of each type, as the editor's "Add Behavior" makes it.
#include "engine/behaviors/behavior.h"

#include <cstdint>
#include <memory>

// A new behaviour of the type with its default settings and no owner; empty for 0 and
// for every value outside 1 to 11.
std::shared_ptr<behavior> CreateBehavior(int32_t type);
