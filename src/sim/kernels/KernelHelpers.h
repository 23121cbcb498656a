#pragma once
// Small operations that the built-in behaviours of every family share: creating a cell of
// a material at a position, changing the own cell while keeping heat, working a pick list
// of directions in random order, raising a sound flag and running the action table
// afterwards. All of them act through the job, so the border rules hold everywhere.
#include "sim/FixedList.h"
#include "sim/Pixel.h"
#include "sim/PixelTypes.h"
#include "sim/PixelWorldSimulationJob.h"
#include "sim/SimRandom.h"
#include "sim/SoundCheckContainer.h"

namespace Tessark::Simulator::Kernels {

// Directions tried in random order without repetition; eight is every neighbour.
using PickList = FixedList<int2, 8>;

// The position one unit step from the cell, the offset turned by gravity.
inline int2 TurnedFrom(const PixelWorldSimulationJob& job, const Pixel& pixel, int dx, int dy) {
    int tx = 0, ty = 0;
    job.GetDirectionAffectByGravity(dx, dy, tx, ty);
    return {pixel.x + tx, pixel.y + ty};
}

// TryMove one unit step relative to gravity.
inline bool TryMoveTurned(PixelWorldSimulationJob& job, Pixel& pixel, int dx, int dy, SimRandom& rnd,
                          int leaveBehind = 0) {
    const int2 t = TurnedFrom(job, pixel, dx, dy);
    return job.TryMove(pixel, t.x, t.y, rnd, leaveBehind);
}

// Draws I(length), tries that entry and drops it on failure, until a move succeeds or the
// list is empty. Offsets are turned by gravity. Returns whether the cell moved.
inline bool WorkPickList(PixelWorldSimulationJob& job, Pixel& pixel, PickList& list, SimRandom& rnd) {
    while (!list.IsEmpty()) {
        const int k = rnd.NextInt(list.Length());
        const int2 o = list[k];
        if (TryMoveTurned(job, pixel, o.x, o.y, rnd)) return true;
        list.RemoveAt(k);
    }
    return false;
}

// The same with grid offsets, added to the cell's coordinates without turning.
inline bool WorkPickListUnturned(PixelWorldSimulationJob& job, Pixel& pixel, PickList& list, SimRandom& rnd) {
    while (!list.IsEmpty()) {
        const int k = rnd.NextInt(list.Length());
        const int2 o = list[k];
        if (job.TryMove(pixel, pixel.x + o.x, pixel.y + o.y, rnd)) return true;
        list.RemoveAt(k);
    }
    return false;
}

// Writes a whole new cell of the material at (x, y) and returns it; outside the grid the
// record is made (the draws are taken) but not written.
inline Pixel CreateAt(PixelWorldSimulationJob& job, int x, int y, int materialId, SimRandom& rnd) {
    Pixel p = job.pixelFactory.CreatePixel(x, y, materialId, rnd);
    job.UpdatePixel(p);
    return p;
}
inline Pixel CreateAt(PixelWorldSimulationJob& job, int x, int y, PixelMaterialId materialId, SimRandom& rnd) {
    return CreateAt(job, x, y, Id(materialId), rnd);
}

// The same, the new cell taking the given temperature instead of its start temperature.
inline Pixel CreateAtWithTemperature(PixelWorldSimulationJob& job, int x, int y, int materialId, float temperature,
                                     SimRandom& rnd) {
    Pixel p = job.pixelFactory.CreatePixel(x, y, materialId, rnd);
    if (p.hasValue != 0) p.temperature = temperature;
    job.UpdatePixel(p);
    return p;
}

// Changes the behaviour's own cell; the new temperature is the mean of the old one and the
// new material's start temperature. Written at once.
inline void ChangeKeepingHeat(PixelWorldSimulationJob& job, Pixel& pixel, int materialId, SimRandom& rnd) {
    job.ChangePixel(pixel, materialId, true, rnd);
}
inline void ChangeKeepingHeat(PixelWorldSimulationJob& job, Pixel& pixel, PixelMaterialId materialId, SimRandom& rnd) {
    job.ChangePixel(pixel, Id(materialId), true, rnd);
}

// Raises one flag of this job's own sound record (each job writes only its own).
inline void SetSoundFlag(PixelWorldSimulationJob& job, uint8_t SoundCheckContainer::*flag, uint8_t value = 1) {
    if (job.SoundCheckContainerBuffer == nullptr) return;
    job.Sound().*flag = value;
}

// "Then custom": the material's normal action table, when the cell still has a value.
inline void RunCustom(PixelWorldSimulationJob& job, Pixel& pixel, SimRandom& rnd) {
    if (pixel.hasValue == 0) return;
    job.MoveCustom(pixel, job.MaterialOf(pixel).methodMap, rnd);
}

}  // namespace Tessark::Simulator::Kernels
