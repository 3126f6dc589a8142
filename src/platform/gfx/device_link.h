#pragma once
// The tie between a device and the resources it created, which may outlive it.

#include <vector>

#include "platform/gfx/device.h"

namespace gfx {

struct DeviceLink {
    Device* device = nullptr;  // cleared when the device goes away
    int defaultPoolObjects = 0;
    std::vector<StateBlock*> blocks;  // live state blocks, scrubbed of destroyed resources
};

}  // namespace gfx
