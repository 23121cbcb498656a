/*
 * Draws the stamps of the preview actions and turns script fractions into cells. Stamp counts the
 * stroke and passes it on to HandleDrawLine, which draws one line per offset of a disc.
 */
#include "world/Unlock/PreviewAction.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Random.h"
#include "sim/SimRandom.h"

namespace Tessark::Data {

int PreviewAction::HandleDrawLine(int2 from, int2 to, int range, int createId, int spawnId,
                                  Simulator::PixelWorldSimulator& pixelWorldSimulator) {
    Simulator::SimRandom rnd =
        Simulator::SimRandom::CreateFromIndex(static_cast<uint32_t>(Engine::Random::Range(0, 10000)));
    // A radius beyond the world's larger side stamps nothing more, only costs time.
    range = std::min(range, std::max(pixelWorldSimulator.Width(), pixelWorldSimulator.Height()));
    int written = 0;
    for (int i = -range; i <= range; ++i) {
        for (int j = -range; j <= range; ++j) {
            // Offsets outside the circle are skipped: with range 2, (2, 0) is kept and (2, 1),
            // about 2.24 away, is not, which leaves 13 lines. Range 0 gives one line, a negative
            // range none.
            if (std::sqrt(static_cast<float>(i * i + j * j)) > static_cast<float>(range)) continue;
            if (rnd.NextFloat() >= 1.0f) continue;
            written += pixelWorldSimulator.CreatePixelLine({from.x + i, from.y + j}, {to.x + i, to.y + j}, createId,
                                                           spawnId, rnd, false);
        }
    }
    return written;
}

int PreviewAction::Stamp(int2 from, int2 to, int range, PixelMaterialId material,
                         Simulator::PixelWorldSimulator& simulator) {
    ++_stampCount;
    return HandleDrawLine(from, to, range, Simulator::Id(material), Simulator::Id(spawnMaterial), simulator);
}

int PreviewAction::ToCell(float fraction, int side) {
    if (std::isnan(fraction)) return -1;
    // Flooring sends small negative fractions to cell -1, not to cell 0. The clamp comes before
    // the cast because converting a float that int cannot hold is undefined.
    const float v = std::floor(fraction * static_cast<float>(side));
    return static_cast<int>(std::clamp(v, -1000000.0f, 1000000.0f));
}

float PreviewAction::Clamp01(float v) {
    // std::clamp would hand NaN back unchanged, so it is turned into 0 first.
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace Tessark::Data
