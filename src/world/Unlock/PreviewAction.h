#pragma once
// One timed step of an element's preview demonstration: after its delay it stamps, holds
// or drags material into the preview world, frame by frame. Delays and durations are data
// seconds counted as frames, 60 per second, whatever the real frame rate. Every stamp is a
// disc of lines of new cells drawn into empty cells only; nothing is written outside.
#include <memory>

#include "engine/tasks/Task.h"
#include "sim/PixelTypes.h"
#include "sim/PixelWorldSimulator.h"

namespace Tessark::Data {

class PreviewAction {
public:
    using int2 = Simulator::int2;
    using PixelMaterialId = Simulator::PixelMaterialId;
    static constexpr int FramesPerSecond = 60;

    virtual ~PreviewAction() = default;

    // The material a stamped spout emits.
    PixelMaterialId spawnMaterial = PixelMaterialId::Empty;
    // Seconds of data before the action starts.
    float delay = 0;

    // The action's frame-stepped routine on the given world; it ends when the action is done
    // and unwinds when the token is cancelled.
    virtual Engine::Task<void> ActionSequence(Simulator::PixelWorldSimulator& worldSimulator,
                                              Engine::CancellationToken token) = 0;
    virtual void Terminate() {}

    // The stamp stroke of every action: for each offset within `range` of the centre, a line
    // of new cells from `from` to `to` shifted by that offset, seeded from the engine's random
    // source. Returns the number of cells written.
    static int HandleDrawLine(int2 from, int2 to, int range, int createId, int spawnId,
                              Simulator::PixelWorldSimulator& pixelWorldSimulator);

    // Stamps made by this action since it was created (inspection).
    int StampCount() const { return _stampCount; }

protected:
    int Stamp(int2 from, int2 to, int range, PixelMaterialId material, Simulator::PixelWorldSimulator& simulator);
    // A fraction of a world side to a cell: floor, held to a safe range for any input.
    static int ToCell(float fraction, int side);
    static float Clamp01(float v);

private:
    int _stampCount = 0;
};

}  // namespace Tessark::Data
