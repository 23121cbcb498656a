/*
 * Runs a scripted walk through the HUD, the element palette and the pixel world as a chain of
 * awaited steps. Start picks one flow and hands it to RunFlow, which turns an exception into a log
 * line and a cleanup. Interface steps highlight a control and wait for its click; drawing steps
 * show guides and poll the world's drawing state. Steps pass overlays on: an element selection
 * leaves the iris and the hand up, and the drawing step after it hides them. Scroll locks and the
 * HUD block are recorded in fields so that the cleanup can undo them.
 */
#include "puzzles/Tutorials/FirstRun/FirstTutorial.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "puzzles/LevelResourceUtil.h"
#include "puzzles/WorldPlacement.h"
#include "sdk/Attribution/AppsFlyerManager.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/local/LocalFirebase.h"
#include "world/Boot/GameManager.h"
#include "world/Boot/SplashCanvasController.h"
#include "world/DrawSetting/DrawCircleLimitZone.h"
#include "world/DrawSetting/DrawRectLimitZone.h"
#include "world/Hud/GameUI.h"
#include "world/Palette/ElementOptionPanel.h"
#include "world/PixelWorld.h"

namespace Tessark::Tutorials {

using CorvaneSDK::Ads::Core::FirebaseService;
using Engine::GameObject;
using Engine::Task;
using Engine::Vector2;

namespace {

// Turns a missing scene reference into an exception that names it. Inside a flow the exception
// ends up in RunFlow, so the tutorial stops with a log line instead of dereferencing null. Use it
// for what a step cannot do without; optional decorations are null-checked and skipped instead.
template <class T>
T& Require(T* reference, const char* name) {
    if (!reference) throw std::runtime_error(std::string("FirstTutorial: ") + name + " is not set");
    return *reference;
}

// Drops z, because the hand guide moves between 2D points.
Vector2 WorldPosition2(const GameObject& object) {
    const Engine::Vector3 p = Puzzles::WorldPositionOf(object);
    return {p.x, p.y};
}

}  // namespace

// Every scroll lock has to go through here, since CleanUpAfterFailure unlocks just what is in
// _lockedScrolls. A null scroll is ignored.
void FirstTutorial::SetScrollEnabled(Engine::UI::ScrollRect* scroll, bool enabled) {
    if (!scroll) return;
    scroll->SetEnabled(enabled);
    // Erasing before adding keeps at most one entry per scroll, even when the same one is locked
    // twice in a row; unlocking simply leaves it erased.
    std::erase(_lockedScrolls, scroll);
    if (!enabled) _lockedScrolls.push_back(scroll);
}

// ---- Construction and start-up ----------------------------------------------------------

void FirstTutorial::InjectFrom(Engine::DiContainer& container) {
    // A reference that was set directly wins: the container is asked only for those still null.
    // One that stays null is not reported here but by the step that requires it.
    if (!_gameUI) _gameUI = container.TryResolve<UI::GameUI>();
    if (!_pixelWorld) _pixelWorld = container.TryResolve<PixelWorld>();
    if (!_gameTutorialGUI) _gameTutorialGUI = container.TryResolve<GameTutorialGUI>();
    if (!_elementOptionPanel) _elementOptionPanel = container.TryResolve<UI::ElementOptionPanel>();
    if (auto* remote = container.TryResolve<RemoteConfigStaticValueHandler>())
        Construct(*remote);
    else
        Engine::Log::Error("FirstTutorial: RemoteConfigStaticValueHandler is not bound");
}

// Keeps its own copy of the switches, so the argument need not outlive the call. Start uses the
// copy to choose the flow and builds a default one if this was never called.
void FirstTutorial::Construct(const RemoteConfigStaticValueHandler& remoteConfigStaticValue) {
    _remoteConfigStaticValue = remoteConfigStaticValue;
}

void FirstTutorial::Start() {
    if (auto* splash = Util::SplashCanvasController::Instance()) splash->gameObject().SetActive(false);

    auto& store = Engine::SaveFileStore::Default();
    // A missing key loads as false and so counts as not shown yet. The banner and the user
    // properties below lie outside this branch and run on later starts too.
    if (!store.Load<bool>(IsShowTutorialKey, false)) {
        if (!_remoteConfigStaticValue) {
            // The switches were frozen by the installer; reading them again changes nothing.
            Engine::Log::Error("FirstTutorial: constructed without the frozen switches; reading them now");
            _remoteConfigStaticValue.emplace();
        }
        const bool isNew = _remoteConfigStaticValue->IsTutorialNewOn();
        _startedFlow = true;
        // Nobody awaits this task, so RunFlow has to deal with the flow's errors itself; an
        // exception that left it would have no caller here to handle it.
        RunFlow(isNew ? &FirstTutorial::Tutorial2 : &FirstTutorial::Tutorial1).Forget();
        // Stored at the start: an interrupted tutorial is not shown again.
        store.Save(IsShowTutorialKey, true);
    }

    // _ads is not null: it starts at the built-in adapter, and SetAds puts that adapter back when
    // given null.
    _ads->ShowMaxBanner();
    SetUserProperties();
}

// Sends the current values as user properties. A counter missing from the preferences goes out as
// 0, whereas "day_diff" is not sent at all without a game manager, so that no made-up day is
// reported.
void FirstTutorial::SetUserProperties() {
    auto& firebase = CorvaneSDK::Local::LocalFirebase::Instance();
    if (auto* manager = GameManager::Instance())
        firebase.SetUserProperty("day_diff", std::to_string(manager->GetDayDiff()));
    else
        Engine::Log::Warning("FirstTutorial: no game manager; \"day_diff\" is left as it was");
    auto& prefs = Engine::PrefsStore::Default();
    firebase.SetUserProperty("total_cash_income", std::to_string(prefs.GetInt("TotalCashIncome", 0)));
    firebase.SetUserProperty("total_cash_outcome", std::to_string(prefs.GetInt("TotalCashOutcome", 0)));
    firebase.SetUserProperty("mode_sand_count", std::to_string(prefs.GetInt("SandModeCount", 0)));
}

// Awaits the chosen flow and is the single place where a step's exception is handled. Steps
// therefore throw freely and do not tidy up after themselves on failure.
Task<void> FirstTutorial::RunFlow(Task<void> (FirstTutorial::*flow)()) {
    bool failed = false;
    try {
        auto run = (this->*flow)();
        co_await run;
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is caught ahead of the general handler so that it does not count as a
        // failure. The steps' token is cancelled when this component is destroyed, and the cleanup
        // would then touch scene objects that may be going away as well.
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("FirstTutorial: the tutorial stopped: ") + e.what());
        failed = true;
    }
    if (failed) CleanUpAfterFailure();
}

// Undoes whatever any step may have left behind. It does not know which step failed, so it resets
// everything, and each call must therefore be harmless when its overlay was never shown or its
// reference is null.
void FirstTutorial::CleanUpAfterFailure() {
    ShowIris(false);
    HidePointing();
    ShowBlocker(false);
    ClearDrawLimitZone();
    if (_rectangleDrawZoneView) _rectangleDrawZoneView->Hide();
    if (_circleDrawZoneView) _circleDrawZoneView->Hide();
    if (_handGuide) _handGuide->Hide();
    if (_handDragCircle) _handDragCircle->Hide();
    for (GameObject* zone : {_drawZone1, _drawZone2, _drawZone3})
        if (zone) zone->SetActive(false);
    // The guide spawned by TapGuideTask is known only to a local of that stopped coroutine, so it
    // has to be found again among the children of this object.
    for (HandPointingGuide* guide : gameObject().GetComponentsInChildren<HandPointingGuide>(true))
        Engine::Destroy(&guide->gameObject());
    if (_gameUI) {
        // ClickSimulationTask disables these two buttons while it waits for the sandbox button; a
        // failure in between would otherwise leave them dead.
        if (_gameUI->playPuzzleBtn) _gameUI->playPuzzleBtn->interactable = true;
        if (_gameUI->destructionBtn) _gameUI->destructionBtn->interactable = true;
        // Lifts the HUD block only if this component set it, so a block placed by other code
        // stays.
        if (_blockedHud) _gameUI->BlockUI(false);
    }
    _blockedHud = false;
    // The member list is emptied first and the loop runs over the local copy, so no entry survives
    // for a later cleanup.
    const auto locked = std::exchange(_lockedScrolls, {});
    for (Engine::UI::ScrollRect* scroll : locked)
        if (scroll) scroll->SetEnabled(true);
}

// ---- Analytics --------------------------------------------------------------------------

void FirstTutorial::LogOnce(const std::string& eventName) {
    try {
        if (auto* firebase = FirebaseService::Instance) firebase->LogEventFTUE(eventName);
    } catch (const std::exception& e) {
        Engine::Log::Warning("FirstTutorial: " + eventName + " was not logged: " + e.what());
    }
}

// Same guard as LogOnce, but through the service call that also covers attribution; the sand step
// uses it for both of its events.
void FirstTutorial::LogOnceWithAttribution(const std::string& eventName) {
    try {
        if (auto* firebase = FirebaseService::Instance) firebase->LogEventFTUEAndAppslfyer(eventName);
    } catch (const std::exception& e) {
        Engine::Log::Warning("FirstTutorial: " + eventName + " was not logged: " + e.what());
    }
}

// Lets an exception through to the caller. The flows use it for their closing event, right before
// SendCompletion, so a failure here sends RunFlow into its cleanup and the completion event is not
// sent.
void FirstTutorial::LogOnceUnguarded(const std::string& eventName) {
    if (auto* firebase = FirebaseService::Instance) firebase->LogEventFTUE(eventName);
}

void FirstTutorial::SendCompletion() {
    if (auto* appsFlyer = AppsFlyerManager::Instance)
        appsFlyer->TrackCustomEvent("af_tutorial_completion", std::map<std::string, std::string>{{"af_success", "true"}});
}

// ---- Overlays ---------------------------------------------------------------------------

Vector2 FirstTutorial::ScreenPointOfControl(const GameObject& control) const {
    // Without a HUD there is no camera to pass, and null is given instead.
    return ScreenPointOf(control, _gameUI ? _gameUI->GameCamera() : nullptr);
}

// Puts the iris hole and the pointing hand on the same screen point, so both always refer to the
// same control. Either overlay may be missing; the other is still shown. When animated, the hole
// closes in over HoleDuration, otherwise it appears at its final size.
void FirstTutorial::Highlight(const GameObject& control, Vector2 size, bool animated) {
    const Vector2 point = ScreenPointOfControl(control);
    if (IrisShotHandler* iris = _gameTutorialGUI ? _gameTutorialGUI->irisShotHandler : nullptr) {
        iris->Display(true);
        if (animated)
            iris->SetUnmaskPositionScaleIn(point, size, HoleDuration);
        else
            iris->SetUnmaskPosition(point, size);
    }
    if (HandPointing* hand = _gameTutorialGUI ? _gameTutorialGUI->handPointing : nullptr) hand->ShowPointing(point);
}

// Uses the control's own canvas size as the hole, with no margin. Callers that want a margin pass
// a size to the other overload.
void FirstTutorial::Highlight(const GameObject& control, bool animated) {
    const Engine::Rect r = Engine::UI::CanvasRect(control);
    Highlight(control, {r.width, r.height}, animated);
}

void FirstTutorial::ShowIris(bool isDisplay) {
    if (IrisShotHandler* iris = _gameTutorialGUI ? _gameTutorialGUI->irisShotHandler : nullptr) iris->Display(isDisplay);
}

void FirstTutorial::HidePointing() {
    if (HandPointing* hand = _gameTutorialGUI ? _gameTutorialGUI->handPointing : nullptr) hand->DisablePointing();
}

void FirstTutorial::ShowBlocker(bool isShow) {
    if (_bottomButtonGroupBlock) _bottomButtonGroupBlock->SetActive(isShow);
}

void FirstTutorial::ClearDrawLimitZone() {
    if (_pixelWorld) _pixelWorld->SetDrawLimitZone(nullptr);
}

// Throws without a world, since a guide at a made-up point would mislead the player.
Vector2 FirstTutorial::WorldPoint(int2 cell) const { return Require(_pixelWorld, "the world").PixelWorldToWorldPoint(cell); }

// Reads false without a world. A wait for the release then ends, while a wait for drawing goes on
// until the token is cancelled.
bool FirstTutorial::IsDrawing() const { return _pixelWorld && _pixelWorld->IsDrawing; }

// The radius is measured between two converted cells, so it follows the world's scale instead of
// assuming one. The cells lie 175 - 150 = 25 rows apart, the same as CircleRange, which keeps the
// marker in step with the draw-limit circle; change these constants together.
void FirstTutorial::ShowCircleGuides() {
    const Vector2 centre = WorldPoint(CircleCenter);
    const Vector2 edge = WorldPoint(CircleRadiusCell);
    const float radius = std::hypot(edge.x - centre.x, edge.y - centre.y);
    if (_circleDrawZoneView) {
        _circleDrawZoneView->gameObject().SetActive(true);
        _circleDrawZoneView->SetDrawZone(centre, radius);
    }
    if (_handDragCircle) {
        _handDragCircle->gameObject().SetActive(true);
        // The hand circles slightly inside the marker: for a radius of 1 world unit it runs at
        // 0.85.
        _handDragCircle->SetView(centre, radius - GuideInset);
    }
}

// ---- Waits ------------------------------------------------------------------------------

Task<void> FirstTutorial::WaitEndOfFrame() {
    // The waits take the component's destroy token, so a flow does not go on polling scene objects
    // after its component is gone.
    auto wait = Engine::EndOfFrame(Token());
    co_await wait;
}

Task<void> FirstTutorial::WaitUntilDrawing() {
    auto wait = Engine::WaitUntil([this] { return IsDrawing(); }, Token());
    co_await wait;
}

Task<void> FirstTutorial::WaitUntilReleased() {
    auto wait = Engine::WaitUntil([this] { return !IsDrawing(); }, Token());
    co_await wait;
}

// Time from separate strokes adds up; lifting the finger pauses the count without resetting it.
// With frames of 0.02 s and a duration of 0.25, 13 drawing frames are needed, since 12 give just
// 0.24. The event name is taken by value because the coroutine still needs it after the caller's
// temporary string is gone.
Task<void> FirstTutorial::DrawingTimeLoop(float duration, std::string dropEvent) {
    float time = 0;
    bool first = false;
    while (time < duration) {
        auto frame = WaitEndOfFrame();
        co_await frame;
        // Idle frames are skipped before the time is added, so waiting does not count as drawing.
        if (!IsDrawing()) continue;
        time += Engine::Time::deltaTime();
        if (!first) {
            first = true;
            LogOnce(dropEvent);
        }
    }
    // The player may still be pressing when the time is reached; without this wait the next step
    // would begin in the middle of a stroke.
    auto released = WaitUntilReleased();
    co_await released;
}

// Lets one frame end before the first check, so it takes at least a frame even if drawing is
// already under way.
Task<void> FirstTutorial::WaitForTapAtEndOfFrame() {
    for (;;) {
        auto frame = WaitEndOfFrame();
        co_await frame;
        if (IsDrawing()) co_return;
    }
}

// ---- Flows ------------------------------------------------------------------------------

Task<void> FirstTutorial::Tutorial2() {
    // Checked before the first step, so a missing palette stops the flow before the player is
    // asked to click anything. The reference is then kept across all awaits below.
    UI::ElementOptionPanel& palette = Require(_elementOptionPanel, "the palette");
    palette.ShowCategory();
    auto simulation = ClickSimulationTask();
    co_await simulation;
    // The plant is chosen without opening the palette.
    palette.SetCreateMaterial(PixelMaterialId::Plant);
    auto plant = DrawPlant();
    co_await plant;

    // Each of the two rounds from here on needs this order: open the palette, move to the page
    // that holds the element, select it, draw. SelectElementTask looks its item up in the palette
    // and throws if none is found.
    auto open1 = ClickElementButtonTask(false);
    co_await open1;
    auto category1 = SetCategoryTask(1);
    co_await category1;
    auto tinder = SelectElementTask(PixelMaterialId::Tinder, false);
    co_await tinder;
    LogOnce("FTUE_tinder_select_new");
    auto drawTinder = DrawTinder();
    co_await drawTinder;

    auto open2 = ClickElementButtonTask(false);
    co_await open2;
    auto category4 = SetCategoryTask(4);
    co_await category4;
    auto nuke = SelectElementTask(PixelMaterialId::Nuke, false);
    co_await nuke;
    LogOnce("FTUE_nuke_select_new");
    auto drawNuke = DrawNuke2();
    co_await drawNuke;

    palette.UpdateElementsView();
    auto pause = Engine::Delay(3.0f, Engine::TimeKind::Game, Token());
    co_await pause;
    if (_endLineText) _endLineText->DoAnim();
    LogOnceUnguarded("FTUE_creative_own_world_new");
    SendCompletion();
}

// The variant without category pages: the palette shows everything, and each step opens it and
// scrolls to its element with animation. Each Play step covers opening, selecting and drawing, so
// the flow only has to chain them.
Task<void> FirstTutorial::Tutorial1() {
    UI::ElementOptionPanel& palette = Require(_elementOptionPanel, "the palette");
    palette.ShowAllOnly();
    auto simulation = ClickSimulationTask();
    co_await simulation;
    auto sand = PlaySandTask();
    co_await sand;
    auto fire = PlayFireTask();
    co_await fire;
    auto nuke = PlayNukeTask();
    co_await nuke;
    palette.UpdateElementsView();
    auto pause = Engine::Delay(3.0f, Engine::TimeKind::Game, Token());
    co_await pause;
    if (_endLineText) _endLineText->DoAnim();
    LogOnceUnguarded("FTUE_creative_own_world");
    SendCompletion();
}

Task<void> FirstTutorial::TutorialSequence() {
    UI::ElementOptionPanel& palette = Require(_elementOptionPanel, "the palette");
    SetScrollEnabled(palette.CurrentScrollView(), false);
    auto simulation = ClickSimulationTask();
    co_await simulation;
    auto sand = PlaySandTask();
    co_await sand;
    auto fire = PlayFireTask();
    co_await fire;
    auto nuke = PlayNukeTask();
    co_await nuke;
    SetScrollEnabled(palette.CurrentScrollView(), true);
    auto pause = Engine::Delay(3.0f, Engine::TimeKind::Game, Token());
    co_await pause;
    if (_endLineText) _endLineText->DoAnim();
    LogOnceUnguarded("FTUE_creative_own_world");
}

// ---- Steps on the interface -------------------------------------------------------------

Task<void> FirstTutorial::ClickSimulationTask() {
    // Both references are checked before anything on screen changes.
    UI::GameUI& ui = Require(_gameUI, "the HUD");
    Engine::UI::Button& sandbox = Require(ui.playSandboxBtn, "the sandbox button");
    ShowIris(true);
    // Leaves the sandbox button as the way forward: the neighbouring two cannot be pressed until
    // the click has arrived.
    if (ui.playPuzzleBtn) ui.playPuzzleBtn->interactable = false;
    if (ui.destructionBtn) ui.destructionBtn->interactable = false;
    const Engine::Rect r = Engine::UI::CanvasRect(sandbox.gameObject());
    // Widens the hole beyond the button: a 200 by 60 button gets a hole of 300 by 86.
    Highlight(sandbox.gameObject(), {r.width + 100, r.height + 26}, true);

    // The button's own handler opens the sandbox.
    auto click = sandbox.OnClickAsync(Token());
    co_await click;

    if (ui.playPuzzleBtn) ui.playPuzzleBtn->interactable = true;
    if (ui.destructionBtn) ui.destructionBtn->interactable = true;
    ShowIris(false);
    HidePointing();
    auto settle = Engine::Delay(0.5f, Engine::TimeKind::Game, Token());
    co_await settle;
}

Task<void> FirstTutorial::ClickElementButtonTask(bool isAnimating) {
    Engine::UI::Button& open = Require(Require(_elementOptionPanel, "the palette").openBtn, "the palette's open button");
    ShowIris(true);
    Highlight(open.gameObject(), isAnimating);
    auto click = open.OnClickAsync(Token());
    co_await click;
    ShowIris(false);
    // The hand stays; the next step moves or hides it.
    auto frame = WaitEndOfFrame();
    co_await frame;
}

// Unlike ClickElementButtonTask it leaves the iris up after the click, so the hole can move
// straight on to the item that SelectElementTask highlights next.
Task<void> FirstTutorial::ClickOpenButtonTask(bool waitEndOfFrame) {
    Engine::UI::Button& open = Require(Require(_elementOptionPanel, "the palette").openBtn, "the palette's open button");
    Highlight(open.gameObject(), true);
    auto click = open.OnClickAsync(Token());
    co_await click;
    if (!waitEndOfFrame) co_return;
    auto frame = WaitEndOfFrame();
    co_await frame;
}

// Brings the element's item into view, holds the list still, highlights the item and waits for its
// click. It returns with the iris and the hand still showing, so the step that follows must hide
// them.
Task<void> FirstTutorial::SelectElementTask(PixelMaterialId materialId, bool isAnimating) {
    UI::ElementOptionPanel& palette = Require(_elementOptionPanel, "the palette");
    // The palette has just been opened; waiting a frame gives it time to lay out its items before
    // they are scrolled to and measured.
    auto laidOut = WaitEndOfFrame();
    co_await laidOut;
    ShowIris(true);
    // The scroll is remembered here so that the same one is unlocked at the end, even if the
    // palette's current view changes in the meantime.
    Engine::UI::ScrollRect* scroll = palette.CurrentScrollView();
    // With scrolling free, the player could drag the item away from under the hole and the hand,
    // which are placed once and do not follow it.
    SetScrollEnabled(scroll, false);
    if (isAnimating) {
        auto scrolled = palette.DoScrollToElement(materialId, 0.5f);
        co_await scrolled;
    }
    // Runs after the animated scroll as well, so both variants measure the item from the same
    // final position.
    palette.ScrollToElement(materialId);
    UI::ElementItemView* view = palette.GetElementView(materialId);
    GameObject* rect = palette.GetElementRectTransform(materialId);
    // At this point the iris is up and the list is locked; neither is undone here, because the
    // cleanup in RunFlow's failure path does both.
    if (!view || !view->mainBtn || !rect)
        throw std::runtime_error("FirstTutorial: the palette shows no item for material " +
                                 std::to_string(static_cast<int>(materialId)));
    Highlight(*rect, isAnimating);
    // The palette's own click handling selects the element.
    auto click = view->mainBtn->OnClickAsync(Token());
    co_await click;
    auto frame = WaitEndOfFrame();
    co_await frame;
    SetScrollEnabled(scroll, true);
}

Task<void> FirstTutorial::SetCategoryTask(int index) {
    auto move = Require(_elementOptionPanel, "the palette").DoMoveToPageAsync(index, false);
    co_await move;
}

Task<void> FirstTutorial::ClickCategoryTask(int index) {
    UI::ElementOptionPanel& palette = Require(_elementOptionPanel, "the palette");
    UI::GameUI& ui = Require(_gameUI, "the HUD");
    auto frame = WaitEndOfFrame();
    co_await frame;
    SetScrollEnabled(palette.CategoryScroll(), false);
    ui.BlockUI(true);
    _blockedHud = true;
    auto move = palette.DoMoveToPageAsync(index, true);
    co_await move;
    ui.BlockUI(false);
    _blockedHud = false;
    UI::CategoryButton* button = palette.GetCategoryButton(index);
    if (!button || !button->mainBtn)
        throw std::runtime_error("FirstTutorial: the palette has no category button " + std::to_string(index));
    Highlight(button->gameObject(), true);
    auto click = button->mainBtn->OnClickAsync(Token());
    co_await click;
    ShowIris(false);
    HidePointing();
    SetScrollEnabled(palette.CategoryScroll(), true);
}

// ---- Drawing steps ----------------------------------------------------------------------

Task<void> FirstTutorial::DrawPlant() {
    auto frame = WaitEndOfFrame();
    co_await frame;
    if (_drawZone3) _drawZone3->SetActive(true);
    // Covers the bottom buttons while the player draws, so that a stray touch there does not leave
    // the step.
    ShowBlocker(true);
    if (_handGuide && _drawPlantPoint1 && _drawPlantPoint2)
        _handGuide->DoMove(WorldPosition2(*_drawPlantPoint1), WorldPosition2(*_drawPlantPoint2));
    auto drawing = DrawingTimeLoop(PlantDrawTime, "FTUE_plant_drop_new");
    co_await drawing;
    if (_drawZone3) _drawZone3->SetActive(false);
    ShowBlocker(false);
    if (_handGuide) _handGuide->Hide();
}

Task<void> FirstTutorial::DrawTinder() {
    auto frame = WaitEndOfFrame();
    co_await frame;
    // The guides come up before the iris and the hand left by the selection are hidden, all
    // without an await in between, so no frame ends with neither of them on screen.
    ShowCircleGuides();
    ShowIris(false);
    HidePointing();
    ShowBlocker(true);
    // No draw-limit zone here: the circle only shows where to draw.
    auto drawing = DrawingTimeLoop(TinderDrawTime, "FTUE_tinder_drop_new");
    co_await drawing;
    ShowBlocker(false);
    if (_circleDrawZoneView) _circleDrawZoneView->Hide();
    ClearDrawLimitZone();
    if (_handDragCircle) _handDragCircle->Hide();
}

// Shared by both nuke steps: it points at one cell and waits until drawing starts. The tap is
// accepted wherever the world reports drawing; a caller that wants it near the cell must set a
// draw-limit zone first.
Task<void> FirstTutorial::TapGuideTask(int2 cell, std::string dropEvent) {
    ShowIris(false);
    HidePointing();
    const Vector2 point = WorldPoint(cell);
    // Handed this component's object, which is where CleanUpAfterFailure searches for guides left
    // over. The result may be null, and the step then runs without a hand.
    HandPointingGuide* guide = Puzzles::LevelResourceUtil::SpawnHandPointingGuide(&gameObject(), point.x, point.y);
    if (guide) guide->DoPointing(point);
    ShowBlocker(true);
    // The step ends on the tap itself, not on the release.
    auto tap = WaitForTapAtEndOfFrame();
    co_await tap;
    LogOnce(dropEvent);
    if (guide) Engine::Destroy(&guide->gameObject());
    ShowBlocker(false);
    // Removes the zone PlayNukeTask set before calling; for DrawNuke2, which sets none, there is
    // nothing to remove.
    ClearDrawLimitZone();
}

// Taps at row 195, 45 rows away from the circle centre that PlayNukeTask uses, and leaves the
// drawing area unrestricted.
Task<void> FirstTutorial::DrawNuke2() {
    auto frame = WaitEndOfFrame();
    co_await frame;
    auto tap = TapGuideTask(NukeTapCell, "FTUE_nuke_drop_new");
    co_await tap;
}

// Unlike the timed drawings, one stroke of any length completes this step: it waits for drawing to
// begin and then for the release.
Task<void> FirstTutorial::PlaySandTask() {
    auto open = ClickOpenButtonTask(true);
    co_await open;
    auto select = SelectElementTask(PixelMaterialId::Sand, true);
    co_await select;
    LogOnceWithAttribution("FTUE_sand_select");

    PixelWorld& world = Require(_pixelWorld, "the world");
    // The limit zone takes cells while the marker and the hand take world points. Both come from
    // SandRectMin and SandRectMax, so the area shown and the area allowed move together.
    world.SetDrawLimitZone(std::make_shared<DrawSetting::DrawRectLimitZone>(SandRectMin.x, SandRectMin.y, SandRectMax.x,
                                                                            SandRectMax.y));
    const Vector2 min = WorldPoint(SandRectMin);
    const Vector2 max = WorldPoint(SandRectMax);
    if (_rectangleDrawZoneView) {
        _rectangleDrawZoneView->gameObject().SetActive(true);
        _rectangleDrawZoneView->SetDrawZone({min, max});
    }
    ShowIris(false);
    HidePointing();
    // The hand sweeps along the middle of the rectangle and stops short of both sides: from x = -2
    // to 2 it would run from -1.85 to 1.85.
    const float y = (min.y + max.y) / 2;
    if (_handGuide) _handGuide->DoMove({min.x + GuideInset, y}, {max.x - GuideInset, y});
    ShowBlocker(true);

    auto drawing = WaitUntilDrawing();
    co_await drawing;
    LogOnceWithAttribution("FTUE_sand_drop");
    auto released = WaitUntilReleased();
    co_await released;

    ShowBlocker(false);
    if (_rectangleDrawZoneView) _rectangleDrawZoneView->Hide();
    // The zone would otherwise stay set in the world and go on limiting where the player can draw.
    ClearDrawLimitZone();
    if (_handGuide) _handGuide->Hide();
}

Task<void> FirstTutorial::PlayFireTask() {
    auto open = ClickOpenButtonTask(false);
    co_await open;
    auto select = SelectElementTask(PixelMaterialId::Fire, true);
    co_await select;
    LogOnce("FTUE_fire_select");

    // Centre and range are given in cells; ShowCircleGuides draws the matching circle in world
    // units.
    Require(_pixelWorld, "the world")
        .SetDrawLimitZone(std::make_shared<DrawSetting::DrawCircleLimitZone>(CircleCenter, CircleRange));
    ShowCircleGuides();
    ShowIris(false);
    HidePointing();
    ShowBlocker(true);

    auto drawing = WaitUntilDrawing();
    co_await drawing;
    LogOnce("FTUE_fire_drop");
    auto released = WaitUntilReleased();
    co_await released;

    ShowBlocker(false);
    if (_circleDrawZoneView) _circleDrawZoneView->Hide();
    ClearDrawLimitZone();
    if (_handDragCircle) _handDragCircle->Hide();
}

Task<void> FirstTutorial::PlayNukeTask() {
    auto open = ClickOpenButtonTask(false);
    co_await open;
    auto select = SelectElementTask(PixelMaterialId::Nuke, true);
    co_await select;
    LogOnce("FTUE_nuke_select");
    // The zone is set here but cleared inside TapGuideTask, which also hides the iris and the hand
    // left by the selection. Nothing may return between the two, or the limit would outlive the
    // step.
    Require(_pixelWorld, "the world")
        .SetDrawLimitZone(std::make_shared<DrawSetting::DrawCircleLimitZone>(CircleCenter, CircleRange));
    auto tap = TapGuideTask(CircleCenter, "FTUE_nuke_drop");
    co_await tap;
}

Task<void> FirstTutorial::DrawStrokeZone(GameObject* zone, GameObject* from, GameObject* to) {
    auto frame = WaitEndOfFrame();
    co_await frame;
    if (zone) zone->SetActive(true);
    ShowBlocker(true);
    if (_handGuide && from && to) _handGuide->DoMove(WorldPosition2(*from), WorldPosition2(*to));
    auto drawing = WaitUntilDrawing();
    co_await drawing;
    auto released = WaitUntilReleased();
    co_await released;
    if (zone) zone->SetActive(false);
    ShowBlocker(false);
    if (_handGuide) _handGuide->Hide();
}

Task<void> FirstTutorial::DrawSteel1() {
    auto stroke = DrawStrokeZone(_drawZone1, _drawSteel1Point1, _drawSteel1Point2);
    co_await stroke;
}

Task<void> FirstTutorial::DrawSteel2() {
    auto stroke = DrawStrokeZone(_drawZone2, _drawSteel2Point1, _drawSteel2Point2);
    co_await stroke;
}

}  // namespace Tessark::Tutorials
