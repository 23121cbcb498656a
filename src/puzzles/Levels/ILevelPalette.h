#pragma once
// What a puzzle level needs of the element palette: the buttons it locks, points at and
// waits for, the restriction of the offered elements for the time of the level, the
// selection of the element to draw, and the item views its hints open the iris on. The
// scene binds the real palette behind it.
#include <optional>
#include <set>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "sim/PixelTypes.h"

namespace Tessark::Puzzles {

// A button with a lock overlay: locked means not interactable.
class ILockableButton {
public:
    virtual ~ILockableButton() = default;
    virtual void SetLock(bool isLock) = 0;
    // The clickable part; its object is the rectangle overlays are placed on.
    virtual Engine::UI::Button* button() = 0;
};

// One element button of the palette.
struct LevelElementView {
    Engine::GameObject* rect = nullptr;
    Engine::UI::Button* mainBtn = nullptr;
};

class ILevelPalette {
public:
    // A palette entry a level offers: the material drawn and, for a spout, what it emits.
    struct ElementData {
        std::shared_ptr<Engine::Sprite> icon;
        Simulator::PixelMaterialId elementCreateId = Simulator::PixelMaterialId::Empty;
        Simulator::PixelMaterialId spoutSpawnId = Simulator::PixelMaterialId::Empty;
    };

    virtual ~ILevelPalette() = default;

    virtual ILockableButton* clearAllBtn() = 0;
    virtual ILockableButton* eraseBtn() = 0;
    virtual ILockableButton* gyroGravityBtn() = 0;
    virtual Engine::UI::Button* openBtn() = 0;

    // The single All page without its category bar.
    virtual void ShowAllOnly() = 0;
    // The layout back to the category setting.
    virtual void UpdateElementsView() = 0;
    virtual void ShowOnlyElements(const std::set<int>& materialIds) = 0;
    virtual void ShowOnlyElements(std::span<const ElementData> elements) = 0;
    virtual void ShowOnlyElements(std::span<const Simulator::PixelMaterialId> materialIds) = 0;
    virtual void ShowAllElements() = 0;
    // Selects every item that creates the material.
    virtual void SetCreateMaterial(Simulator::PixelMaterialId id) = 0;
    // Selects the spout item that emits spoutElement; a palette that does not tell its
    // spout items apart selects by the created material alone.
    virtual void SetCreateMaterial(Simulator::PixelMaterialId id, Simulator::PixelMaterialId spoutElement) {
        (void)spoutElement;
        SetCreateMaterial(id);
    }

    // The scroll view of the page shown now (null when none).
    virtual Engine::UI::ScrollRect* CurrentScrollView() = 0;
    virtual std::optional<LevelElementView> GetElementView(Simulator::PixelMaterialId id) = 0;
    virtual std::optional<LevelElementView> GetSpoutElementView(Simulator::PixelMaterialId spoutId) = 0;
};

}  // namespace Tessark::Puzzles
