#pragma once
// The goal widgets a level places over rectangles of its world: ElementRequireArea counts
// one material in its rectangle every frame and shows the count over the required amount,
// ElementCountArea shows a count its level supplies, and LevelGoalTextController is a goal
// bubble over a rectangle that fades away after a while. All follow the level's toggle.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/jobs/JobSystem.h"
#include "engine/ui/UI.h"
#include "puzzles/IToggleRenderer.h"
#include "sim/PixelTypes.h"
#include "world/Util/PixelRect.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::Puzzles {

// Puts the widget's rectangle over the cells of area: centred between the world points of
// (xMin, yMin) and (xMax, yMax), sized to their difference.
void PlaceOverArea(Engine::GameObject& canvasRect, const Util::PixelRect& area, const PixelWorld& pixelWorld);

class ElementRequireArea : public Engine::Cloneable<ElementRequireArea>, public IToggleRenderer {
public:
    // Editor values.
    Engine::UI::CanvasGroup* _canvasGroup = nullptr;
    Util::PixelRect _area;
    Engine::GameObject* _canvasRect = nullptr;
    Simulator::PixelMaterialId _requireElement = Simulator::PixelMaterialId::Empty;
    int32_t _requireAmount = 100;
    Engine::UI::Text* _amountText = nullptr;

    void SetUp(PixelWorld& pixelWorld);
    bool HasEnoughElement() const { return _totalElement >= _requireAmount; }
    int32_t TotalElement() const { return _totalElement; }
    void SetActiveRenderer(bool isActive) override;
    // The job system the count runs on (the program-wide one when null).
    void SetJobSystem(Engine::Jobs::JobSystem* jobs) { _jobs = jobs; }

protected:
    void Update() override;

private:
    PixelWorld* _pixelWorld = nullptr;
    int32_t _totalElement = 0;
    Engine::Jobs::JobSystem* _jobs = nullptr;
};

class ElementCountArea : public Engine::Cloneable<ElementCountArea>, public IToggleRenderer {
public:
    // Editor values.
    Engine::UI::CanvasGroup* _canvasGroup = nullptr;
    Util::PixelRect _area;
    Engine::GameObject* _canvasRect = nullptr;
    int32_t _requireAmount = 100;
    Engine::UI::Text* _amountText = nullptr;

    void SetUp(PixelWorld& pixelWorld);
    bool HasEnoughElement() const { return _totalElement >= _requireAmount; }
    int32_t TotalElement() const { return _totalElement; }
    void SetTotalElement(int32_t total);
    void SetActiveRenderer(bool isActive) override;

private:
    PixelWorld* _pixelWorld = nullptr;
    int32_t _totalElement = 0;
};

class LevelGoalTextController : public Engine::Cloneable<LevelGoalTextController>, public IToggleRenderer {
public:
    // Editor values.
    Engine::UI::CanvasGroup* _canvasGroupMain = nullptr;
    Engine::UI::CanvasGroup* _canvasGroup = nullptr;
    Engine::GameObject* _canvasRect = nullptr;
    Util::PixelRect area;

    static constexpr float StayDuration = 7;
    static constexpr float FadeDuration = 1;

    // Places the bubble over its area and starts its fade.
    void SetUp(PixelWorld& pixelWorld);
    void SetActiveRenderer(bool isActive) override;

protected:
    void OnDisable() override;

private:
    Engine::Task<void> FadeAway(Engine::CancellationToken token);
};

// "{count}/{required}", the text of both counting widgets.
std::string AmountText(int32_t count, int32_t required);

}  // namespace Tessark::Puzzles
