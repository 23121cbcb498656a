#pragma once
// The first-run tutorial of the gameplay scene: on the very first launch it walks the
// player from the home screen into the sandbox and through three guided drawings, one of
// two scripted flows chosen by the tutorial switch frozen at the first run. Each step
// highlights one control or one area and waits for exactly that action. On every start it
// also asks for the banner and refreshes four analytics user properties.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UI.h"
#include "puzzles/Tutorials/FirstRun/ITutorialAds.h"
#include "puzzles/Tutorials/ScreenOverlays.h"
#include "puzzles/Tutorials/WorldGuides.h"
#include "sdk/RemoteConfigStaticValueHandler.h"
#include "sim/Pixel.h"
#include "sim/PixelTypes.h"

namespace Tessark {
class PixelWorld;
namespace UI {
class GameUI;
class ElementOptionPanel;
}  // namespace UI
}  // namespace Tessark

namespace Tessark::Tutorials {

class FirstTutorial : public Engine::Component, public Engine::IInjectable {
public:
    using PixelMaterialId = Simulator::PixelMaterialId;
    using int2 = Simulator::int2;

    static constexpr const char* IsShowTutorialKey = "IsShowTutorial";
    // Cells of the 192-wide world used by the guided drawings.
    static constexpr int2 CircleCenter{96, 150};
    static constexpr int2 CircleRadiusCell{96, 175};
    static constexpr int CircleRange = 25;
    static constexpr int2 SandRectMin{30, 150};
    static constexpr int2 SandRectMax{162, 190};
    static constexpr int2 NukeTapCell{96, 195};
    static constexpr float GuideInset = 0.15f;
    static constexpr float HoleDuration = 0.25f;
    static constexpr float PlantDrawTime = 0.25f;
    static constexpr float TinderDrawTime = 1.0f;

    // Scene collaborators (resolved from the container by InjectFrom, or set directly).
    UI::GameUI* _gameUI = nullptr;
    PixelWorld* _pixelWorld = nullptr;
    GameTutorialGUI* _gameTutorialGUI = nullptr;
    UI::ElementOptionPanel* _elementOptionPanel = nullptr;

    // Scene objects.
    Engine::GameObject* _bottomButtonGroupBlock = nullptr;
    RectangleDrawZoneView* _rectangleDrawZoneView = nullptr;
    CircleDrawZoneView* _circleDrawZoneView = nullptr;
    HandGuide* _handGuide = nullptr;
    HandDragCircle* _handDragCircle = nullptr;
    ScaleInAnimText* _endLineText = nullptr;
    Engine::GameObject* _drawZone3 = nullptr;
    Engine::GameObject* _drawPlantPoint1 = nullptr;
    Engine::GameObject* _drawPlantPoint2 = nullptr;
    Engine::GameObject* _drawZone1 = nullptr;
    Engine::GameObject* _drawZone2 = nullptr;
    Engine::GameObject* _drawSteel1Point1 = nullptr;
    Engine::GameObject* _drawSteel1Point2 = nullptr;
    Engine::GameObject* _drawSteel2Point1 = nullptr;
    Engine::GameObject* _drawSteel2Point2 = nullptr;

    void InjectFrom(Engine::DiContainer& container) override;
    void Construct(const RemoteConfigStaticValueHandler& remoteConfigStaticValue);
    // Replaces the banner call (the ad facade's by default); null restores it.
    void SetAds(ITutorialAds* ads) { _ads = ads ? ads : &_adManagerAds; }

    // The two flows; fire-and-forget.
    Engine::Task<void> Tutorial1();
    Engine::Task<void> Tutorial2();

    // Steps.
    Engine::Task<void> ClickSimulationTask();
    Engine::Task<void> ClickElementButtonTask(bool isAnimating);
    Engine::Task<void> SelectElementTask(PixelMaterialId materialId, bool isAnimating);
    Engine::Task<void> SetCategoryTask(int index);
    Engine::Task<void> DrawPlant();
    Engine::Task<void> DrawTinder();
    Engine::Task<void> DrawNuke2();
    Engine::Task<void> PlaySandTask();
    Engine::Task<void> PlayFireTask();
    Engine::Task<void> PlayNukeTask();
    // Kept without a caller.
    Engine::Task<void> TutorialSequence();
    Engine::Task<void> DrawSteel1();
    Engine::Task<void> DrawSteel2();
    Engine::Task<void> ClickCategoryTask(int index);

    // Whether a flow was started by this component's first frame.
    bool HasStartedFlow() const { return _startedFlow; }

protected:
    void Start() override;

private:
    // Runs a flow; a failure is logged and leaves no overlay, lock or draw zone behind.
    Engine::Task<void> RunFlow(Engine::Task<void> (FirstTutorial::*flow)());
    void CleanUpAfterFailure();
    void SetUserProperties();

    // Guarded once-only events: an analytics failure never stops a step.
    static void LogOnce(const std::string& eventName);
    static void LogOnceWithAttribution(const std::string& eventName);
    static void LogOnceUnguarded(const std::string& eventName);
    static void SendCompletion();

    void Highlight(const Engine::GameObject& control, Engine::Vector2 size, bool animated);
    void Highlight(const Engine::GameObject& control, bool animated);
    void ShowIris(bool isDisplay);
    void HidePointing();
    void ShowBlocker(bool isShow);
    void ClearDrawLimitZone();
    Engine::Vector2 WorldPoint(int2 cell) const;
    Engine::Vector2 ScreenPointOfControl(const Engine::GameObject& control) const;
    bool IsDrawing() const;
    // Shows the circle marker and the circling hand over the circle zone.
    void ShowCircleGuides();

    Engine::Task<void> WaitEndOfFrame();
    Engine::Task<void> WaitUntilDrawing();
    Engine::Task<void> WaitUntilReleased();
    // Counts game time while drawing until duration; the event goes out at the first
    // drawing frame. Then waits for the release.
    Engine::Task<void> DrawingTimeLoop(float duration, std::string dropEvent);
    // Ends in the first frame in which drawing shows.
    Engine::Task<void> WaitForTapAtEndOfFrame();
    Engine::Task<void> ClickOpenButtonTask(bool waitEndOfFrame);
    Engine::Task<void> DrawStrokeZone(Engine::GameObject* zone, Engine::GameObject* from, Engine::GameObject* to);
    Engine::Task<void> TapGuideTask(int2 cell, std::string dropEvent);

    Engine::CancellationToken Token() const { return GetCancellationTokenOnDestroy(); }
    // Scrolling the steps switched off, switched on again after a failure.
    void SetScrollEnabled(Engine::UI::ScrollRect* scroll, bool enabled);

    std::optional<RemoteConfigStaticValueHandler> _remoteConfigStaticValue;
    AdManagerTutorialAds _adManagerAds;
    ITutorialAds* _ads = &_adManagerAds;
    bool _startedFlow = false;
    bool _blockedHud = false;
    std::vector<Engine::UI::ScrollRect*> _lockedScrolls;
};

}  // namespace Tessark::Tutorials
