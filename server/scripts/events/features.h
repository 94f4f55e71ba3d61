#pragma once

namespace drelkan {

class PositionSafetyHelper;

// The modules that the event handlers call by name. The rest attach themselves through the event bus.
struct Features {
    PositionSafetyHelper& positionSafetyHelper;
};

}  // namespace drelkan
