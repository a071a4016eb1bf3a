#pragma once
// The JSON readers and writers live in the platform layer, where the sound engine shares them.
#include "platform/json/jsonfile.h"
