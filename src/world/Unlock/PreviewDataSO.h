#pragma once
// An element's preview script: the ordered actions of its demonstration and how long the
// finished demonstration stays before it starts again. Scripts are content, one JSON file
// per element under "PreviewData/<key>/PreviewData", where the key is the painted
// material's name, followed by the emitted material's name for a spout.
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/PixelTypes.h"
#include "world/Unlock/PreviewAction.h"

namespace Tessark::Data {

class PreviewDataSO {
public:
    std::vector<std::shared_ptr<PreviewAction>> actions;
    float sequenceStayDuration = 1;

    // The script's resource path for an item painting `elementCreateId` (and emitting
    // `spoutSpawnId` when it is a spout).
    static std::string ResourcePath(Simulator::PixelMaterialId elementCreateId, Simulator::PixelMaterialId spoutSpawnId);

    // {"sequenceStayDuration": s, "actions": [{"type": "ElementTapPreviewAction" |
    // "ElementHoldPreviewAction" | "ElementDragPreviewAction", "material": name,
    // "spawnMaterial": name, "delay": s, "x", "y", "duration", "drawRange"}, ...]}; omitted
    // fields keep their defaults. Text that is not such an object is an error; an action of
    // an unknown type or material is logged and left out.
    static std::expected<PreviewDataSO, std::string> FromJson(std::string_view text, std::string_view sourceName = {});

    // The script at a resource path: none, quietly, when there is no such resource; none,
    // logged, when it cannot be read.
    static std::shared_ptr<const PreviewDataSO> Load(const std::string& resourcePath);
};

}  // namespace Tessark::Data
