#pragma once
// The GPU layer: Direct3D 11's device, context and swap chain concepts, as far as the
// renderer uses them, over OpenGL 3.3 core.
#include "platform/gpu/context.h"
#include "platform/gpu/device.h"
#include "platform/gpu/resources.h"
#include "platform/gpu/status.h"
#include "platform/gpu/swapchain.h"
#include "platform/gpu/types.h"
