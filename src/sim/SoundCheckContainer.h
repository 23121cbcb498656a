#pragma once
// Sound flags raised by one job during one step; the scheduler plays them after the waves.
#include <cstdint>

namespace Tessark::Simulator {

struct SoundCheckContainer {
    uint8_t hasExplosion = 0;
    uint8_t hasLightning = 0;
    uint8_t hasRocket = 0;
    uint8_t hasBlaster = 0;
    uint8_t hasFirework = 0;
    uint8_t hasTsunami = 0;
    uint8_t hasTornado = 0;
    uint8_t hasBomb = 0;
    uint8_t hasC4 = 0;
    uint8_t hasColdBomb = 0;
    uint8_t hasDirtyBomb = 0;
};

static_assert(sizeof(SoundCheckContainer) == 11);

}  // namespace Tessark::Simulator
