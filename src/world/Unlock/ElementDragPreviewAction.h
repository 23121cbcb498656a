#pragma once
// A horizontal stroke across the preview world over the duration, from the mirrored column
// (1 - x) to the column x at height y, one stretch of line per frame.
#include "world/Unlock/PreviewAction.h"

namespace Tessark::Data {

class ElementDragPreviewAction final : public PreviewAction {
public:
    PixelMaterialId material = PixelMaterialId::Empty;
    float x = 0.9f;
    float y = 0.5f;
    float duration = 1;
    int drawRange = 5;

    Engine::Task<void> ActionSequence(Simulator::PixelWorldSimulator& worldSimulator,
                                      Engine::CancellationToken token) override;
    void Terminate() override {}

    // The stroke's first and last cells in a world of the given size.
    int2 StartCell(int width, int height) const;
    int2 EndCell(int width, int height) const;
};

}  // namespace Tessark::Data
