/*
 * Carries a level from its data to its end. CreateMap stores the world, fills it, shows the goal
 * text and calls OnStart, where a derived level calls the base first and then adds its own limits
 * and hint. Dispose gives the shared palette and HUD back in their general state, while OnDestroy
 * ends the language subscription. The guide steps are coroutines that wait for clicks on those
 * shared widgets, and the area queries read the stored world, with a fixed answer while it is not
 * built.
 */
#include "puzzles/Levels/LevelController.h"

#include <string>

#include "engine/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/tween/Tween.h"
#include "engine/util/Resources.h"
#include "puzzles/GoalWidgets.h"
#include "puzzles/IToggleRenderer.h"
#include "puzzles/LevelUtility.h"
#include "shared/Localize/LocalizeManager.h"
#include "sim/LevelData.h"
#include "world/PixelWorld.h"

namespace Tessark::Puzzles {

using Engine::CancellationToken;
using Engine::Task;

LevelController::LevelController(std::string className) : _className(std::move(className)) {}

// The palette, HUD, overlay and world pointers start null in a copy, so it needs InjectFrom or
// Construct before CreateMap. The skip routine and the language subscription stay with the source,
// which alone may stop or dispose them.
LevelController::LevelController(const LevelController& o)
    : Engine::Component(o),
      ILevelController(o),
      Engine::IInjectable(o),
      _levelIndex(o._levelIndex),
      _forceShowTutorial(o._forceShowTutorial),
      _className(o._className),
      _store(o._store),
      _jobs(o._jobs) {}

void LevelController::InjectFrom(Engine::DiContainer& container) {
    auto* palette = container.TryResolve<ILevelPalette>();
    auto* hud = container.TryResolve<ILevelHud>();
    auto* gui = container.TryResolve<Tutorials::GameTutorialGUI>();
    // Missing overlays are not an error: the guide steps test for them and still wait for the
    // clicks, without a hand or an iris.
    if (!palette || !hud) Engine::Log::Error(_className + ": the palette or the HUD of the levels is not bound");
    Construct(palette, hud, gui);
}

void LevelController::Awake() { ResolveReferences(); }

namespace {

// The widget's own parts below its object: the canvas group on it, the "Rect" child and
// the text in that child, as the template loader builds them.
template <class W>
void RewireWidget(W& widget) {
    Engine::GameObject& o = widget.gameObject();
    // A part that is not found leaves the widget's pointer as it was.
    if (auto* group = o.GetComponent<Engine::UI::CanvasGroup>()) widget._canvasGroup = group;
    if (Engine::GameObject* rect = o.Find("Rect")) {
        widget._canvasRect = rect;
        if (auto* text = rect->GetComponent<Engine::UI::Text>()) widget._amountText = text;
    }
}

}  // namespace

template <class W>
void LevelController::ResolveWidget(W*& widget, std::string_view objectName) {
    // A pointer into this object's own subtree is kept. In a copy it can still lead to the
    // template's widget, which would show and count for the wrong object, so that one is looked up
    // again by name.
    if (widget && widget->gameObject().IsChildOf(gameObject())) return;
    Engine::GameObject* o = gameObject().Find(objectName);
    W* found = o ? o->GetComponent<W>() : nullptr;
    if (!found) {
        Engine::Log::Error(_className + ": no goal widget \"" + std::string(objectName) + "\" below the level");
        // Null instead of the foreign widget, so that the levels' null checks catch the failure.
        widget = nullptr;
        return;
    }
    // The found widget may itself hold pointers to another object's parts, so these are renewed
    // before it is used.
    RewireWidget(*found);
    widget = found;
}

// The template's body is in this source file, so a derived level in another one links only against
// the types listed here; a new widget type needs its own line.
template void LevelController::ResolveWidget<ElementRequireArea>(ElementRequireArea*&, std::string_view);
template void LevelController::ResolveWidget<ElementCountArea>(ElementCountArea*&, std::string_view);

void LevelController::Construct(ILevelPalette* elementOptionPanel, ILevelHud* gameUI,
                                Tutorials::GameTutorialGUI* gameTutorialGUI) {
    _elementOptionPanel = elementOptionPanel;
    _gameUI = gameUI;
    _gameTutorialGUI = gameTutorialGUI;
}

const Engine::Camera* LevelController::GameCamera() const { return _gameUI ? _gameUI->canvasWorldCamera() : nullptr; }

// "Level7" gives "Tessark.Puzzles.Level7_tut". Changing the class name changes the key, and a hint
// already shown would then appear again.
std::string LevelController::TutorialFlagKey() const { return "Tessark.Puzzles." + _className + "_tut"; }

bool LevelController::IsShowTutorial() const { return Store().Load<bool>(TutorialFlagKey(), false); }

Engine::SaveFileStore& LevelController::Store() const { return _store ? *_store : Engine::SaveFileStore::Default(); }

void LevelController::StoreTutorialFlag() { Store().Save(TutorialFlagKey(), true); }

bool LevelController::StartTutorial(const std::function<Task<void>(CancellationToken)>& sequence, bool storeFlag) {
    // With the flag stored and no forcing, the sequence is never created. Forcing shows the hint
    // again even though the flag is set.
    if (!CanShowTutorial()) return false;
    // Nobody awaits the hint, so the destroy token is what ends it together with this object.
    sequence(GetCancellationTokenOnDestroy()).Forget();
    // The flag records that the hint started: one cut short is not shown again.
    if (storeFlag) StoreTutorialFlag();
    return true;
}

// ---- Building the world -------------------------------------------------------------

bool LevelController::LoadLevel() {
    if (!_pixelWorld) return false;
    // The data is read and checked before the world is touched; that is why a failed load leaves
    // the old contents in place.
    auto data = Data::LoadLevelData(Engine::Resources::Root(), Data::LevelResourceName(_levelIndex));
    if (!data) {
        Engine::Log::Error(_className + ": level " + std::to_string(_levelIndex) + " not built: " + data.error());
        return false;
    }
    if (!_pixelWorld->IsBuilt()) {
        Engine::Log::Error(_className + ": level " + std::to_string(_levelIndex) + " not built: the world is not built yet");
        return false;
    }
    _pixelWorld->CreateLevel(*data);
    return true;
}

bool LevelController::CreateMap(PixelWorld& pixelWorld) {
    // Stored before loading, since LoadLevel works on this pointer; it stays set after a failure,
    // so ReCreateMap can try again.
    _pixelWorld = &pixelWorld;
    if (!LoadLevel()) return false;

    if (auto* bubble = gameObject().GetComponentInChildren<LevelGoalTextController>(true))
        bubble->gameObject().SetActive(false);

    if (auto* localize = Localize::LocalizeManager::Instance())
        _languageSubscription =
            localize->onChangeLanguage.Subscribe([this](const Localize::Language& l) { ChangeLanguage(l); });
    ShowGoalText(true);
    // Comes last, so that a derived level finds the world built and can pause it or hand it to its
    // widgets.
    OnStart();
    return true;
}

// Refills the world without calling OnStart: locks, hint, subscriptions and a derived level's own
// counters stay as they are.
bool LevelController::ReCreateMap() { return LoadLevel(); }

void LevelController::ShowGoalText(bool animate) {
    auto* localize = Localize::LocalizeManager::Instance();
    if (!localize || !_gameUI) return;
    std::string word;
    // The word keys count from one: level index 0 reads "level_1". A missing word leaves the HUD's
    // text as it was and skips the animation.
    if (!localize->TryGetWord(localize->Language(), "level_" + std::to_string(_levelIndex + 1), word)) return;
    if (auto* text = _gameUI->puzzleText()) text->text = word;
    if (animate)
        if (auto* pop = _gameUI->puzzleTextScaleInOut()) pop->Show();
}

void LevelController::ChangeLanguage(Localize::Language language) {
    auto* localize = Localize::LocalizeManager::Instance();
    if (!localize || !_gameUI) return;
    std::string word;
    // Looks up the language that the event delivers, not the manager's current one, and swaps the
    // text without the pop animation.
    if (!localize->TryGetWord(language, "level_" + std::to_string(_levelIndex + 1), word)) return;
    if (auto* text = _gameUI->puzzleText()) text->text = word;
}

void LevelController::OnDestroy() {
    // The handler captures this object, so it has to be cut off before the object is gone.
    if (_languageSubscription) _languageSubscription->Dispose();
    _languageSubscription.reset();
}

// ---- Start and end --------------------------------------------------------------------

void LevelController::Lock(ILockableButton* button, bool isLock) {
    // A HUD or palette may lack a button; null is passed over here so that the callers need no
    // check.
    if (button) button->SetLock(isLock);
}

// Locks everything first and lets derived levels open what they need. They must call this before
// their own setup, or these locks and ShowAllOnly would override it.
void LevelController::OnStart() {
    if (_elementOptionPanel) {
        Lock(_elementOptionPanel->clearAllBtn(), true);
        Lock(_elementOptionPanel->eraseBtn(), true);
        Lock(_elementOptionPanel->gyroGravityBtn(), true);
    }
    if (_gameUI) Lock(_gameUI->pauseBtn(), true);
    if (_elementOptionPanel) _elementOptionPanel->ShowAllOnly();
    // The handle is kept so that Dispose can stop the delay when the level ends within its first
    // five seconds.
    _showSkipRoutine = StartRoutine([this](CancellationToken token) { return ShowSkipButtonDelay(token); });
}

Task<void> LevelController::ShowSkipButtonDelay(CancellationToken token) {
    auto wait = Engine::Delay(SkipButtonDelay, Engine::TimeKind::Game, token);
    co_await wait;
    // Fetched after the wait, so a HUD without this button simply ends the routine here.
    Engine::GameObject* skip = _gameUI ? _gameUI->skipLevelPuzzle2Btn() : nullptr;
    if (!skip) co_return;
    skip->SetActive(true);
    auto& rt = skip->rectTransform();
    rt.anchoredPosition.x = SkipButtonHiddenX;
    // Ends a slide that may still run on this button, so that two tweens do not move the same
    // position. The new one goes from 220 to -220 in 0.75 seconds, and OutBack carries it slightly
    // past the end before it settles.
    Engine::Tweens::Kill(&rt);
    Engine::Tweens::DOAnchorPosX(*skip, SkipButtonShownX, SkipButtonSlideDuration)->SetEase(Engine::Ease::OutBack);
}

// Undoes OnStart on widgets that outlive the level. Derived levels that hold more, such as a
// subscription, release it in their own override and call this one too.
void LevelController::Dispose() {
    if (_elementOptionPanel) {
        Lock(_elementOptionPanel->clearAllBtn(), false);
        Lock(_elementOptionPanel->eraseBtn(), false);
        Lock(_elementOptionPanel->gyroGravityBtn(), false);
        _elementOptionPanel->UpdateElementsView();
    }
    if (_gameUI) {
        Lock(_gameUI->pauseBtn(), false);
        if (Engine::GameObject* skip = _gameUI->skipLevelPuzzle2Btn()) {
            skip->SetActive(false);
            // The tween is killed before the position is reset, otherwise a slide still running
            // would move the button away from its hidden place.
            Engine::Tweens::Kill(&skip->rectTransform());
            skip->rectTransform().anchoredPosition.x = SkipButtonHiddenX;
        }
    }
    if (_elementOptionPanel) _elementOptionPanel->ShowAllElements();
    TurnOffHintUI();
    // Without this, a delay still pending would bring the skip button back after the level has
    // ended.
    _showSkipRoutine.Stop();
}

void LevelController::TurnOffHintUI() {
    // The overlays are optional as a set and one by one, so each is tested before it is switched
    // off.
    if (!_gameTutorialGUI) return;
    if (_gameTutorialGUI->irisShotHandler) _gameTutorialGUI->irisShotHandler->Display(false);
    if (_gameTutorialGUI->handPointing) _gameTutorialGUI->handPointing->DisablePointing();
    if (_gameTutorialGUI->handPointingUpDown) _gameTutorialGUI->handPointingUpDown->DisablePointing();
}

void LevelController::ToggleUI() {
    // Flipped first, so the renderers receive the new state: the first call after the start hides
    // them.
    _isShowUI = !_isShowUI;
    for (IToggleRenderer* r : gameObject().GetComponentsInChildren<IToggleRenderer>(false)) r->SetActiveRenderer(_isShowUI);
}

// ---- Area queries ---------------------------------------------------------------------

PixelRect LevelController::GetWorldArea() const { return {0, 0, PixelWorld::width, PixelWorld::height}; }

bool LevelController::CheckIfExistElement(PixelMaterialId materialId, const PixelRect& rect) const {
    // An unbuilt world holds no element: the answer is false here, 0 in the count and true in the
    // empty check. A win check that negates this result therefore needs a built world.
    if (!_pixelWorld || !_pixelWorld->IsBuilt()) return false;
    return LevelUtility::CheckIfExistElement(_pixelWorld->GetSimulator().SteppedCells(), materialId, rect,
                                             PixelWorld::width, PixelWorld::height, _jobs);
}

int32_t LevelController::CountElementForArea(PixelMaterialId materialId, const PixelRect& rect) const {
    if (!_pixelWorld || !_pixelWorld->IsBuilt()) return 0;
    return LevelUtility::CountElementForArea(_pixelWorld->GetSimulator().SteppedCells(), materialId, rect,
                                             PixelWorld::width, PixelWorld::height, _jobs);
}

bool LevelController::CheckIfEmpty(const PixelRect& rect) const {
    if (!_pixelWorld || !_pixelWorld->IsBuilt()) return true;
    return LevelUtility::CheckIfAreaIsEmpty(_pixelWorld->GetSimulator().SteppedCells(), rect, PixelWorld::width,
                                            PixelWorld::height, _jobs);
}

void LevelController::SetSpoutElementForArea(PixelMaterialId spoutMaterialId, const PixelRect& rect) {
    if (!_pixelWorld || !_pixelWorld->IsBuilt()) return;
    // Writes into the simulator's pixel buffer, whereas the queries above read the stepped cells.
    LevelUtility::SetSpoutElementForArea(_pixelWorld->GetSimulator().PixelBuffer(), _pixelWorld->Factory(),
                                         spoutMaterialId, rect, PixelWorld::width, PixelWorld::height, _jobs);
}

Engine::Vector2 LevelController::CellToWorld(int x, int y) const {
    // Without a world the result is the zero vector, not an error.
    return _pixelWorld ? _pixelWorld->PixelWorldToWorldPoint({x, y}) : Engine::Vector2{};
}

// ---- Guide steps ----------------------------------------------------------------------

Engine::FrameWait LevelController::WaitCheckDefault(CancellationToken cancellation) {
    return Engine::Delay(CheckDefaultPeriod, Engine::TimeKind::Game, std::move(cancellation));
}

Engine::FrameWait LevelController::WaitCheckContinuousDefault(CancellationToken cancellation) {
    // Resumes once a frame, for input such as a drag that could begin and end between two
    // quarter-second checks.
    return Engine::Yield(Engine::FramePhase::EndOfFrame, std::move(cancellation));
}

// Shared body of both pick guides. The caller chooses the hand and, through the member pointer,
// whether the item is looked up among the elements or the spouts. It runs in two stages: the click
// that opens the palette, then the click on the item.
Task<void> LevelController::GuidingPick(HandPointing* hand,
                                        std::optional<LevelElementView> (ILevelPalette::*find)(PixelMaterialId),
                                        PixelMaterialId materialId, CancellationToken cancellation) {
    Engine::UI::Button* open = _elementOptionPanel ? _elementOptionPanel->openBtn() : nullptr;
    if (!open) {
        Engine::Log::Error(_className + ": the palette has no open button to guide to");
        co_return;
    }
    if (hand) hand->ShowPointing(open->gameObject(), GameCamera());
    auto openClick = open->OnClickAsync(cancellation);
    co_await openClick;
    // The opened palette lays out its items by the end of the frame.
    auto laidOut = Engine::EndOfFrame(cancellation);
    co_await laidOut;

    // Asked for after the palette has opened. Scrolling is switched off so that the item cannot
    // slide away from under the iris, and each way out below must switch it on again.
    Engine::UI::ScrollRect* scroll = _elementOptionPanel->CurrentScrollView();
    if (scroll) scroll->SetEnabled(false);
    if (hand) hand->DisablePointing();

    // Looked up after the layout, as the iris needs the item's final place.
    std::optional<LevelElementView> view = (_elementOptionPanel->*find)(materialId);
    if (!view || !view->mainBtn) {
        Engine::Log::Error(_className + ": the palette shows no item for material " +
                           std::to_string(static_cast<int>(materialId)));
        // The early way out has to restore scrolling too, or the palette would stay stuck.
        if (scroll) scroll->SetEnabled(true);
        co_return;
    }
    IrisShotHandler* iris = _gameTutorialGUI ? _gameTutorialGUI->irisShotHandler : nullptr;
    // The opening is placed on the item's own rectangle when it has one, otherwise on its button.
    if (iris) iris->SetUnmaskPositionScaleIn(view->rect ? *view->rect : view->mainBtn->gameObject(), GameCamera(), 0.25f);
    auto itemClick = view->mainBtn->OnClickAsync(cancellation);
    co_await itemClick;
    if (scroll) scroll->SetEnabled(true);
    if (iris) iris->Display(false);
}

Task<void> LevelController::GuidingPickElementSequence(PixelMaterialId materialId, CancellationToken cancellation) {
    auto step = GuidingPick(_gameTutorialGUI ? _gameTutorialGUI->handPointing : nullptr, &ILevelPalette::GetElementView,
                            materialId, std::move(cancellation));
    co_await step;
}

Task<void> LevelController::GuidingPickSpoutElementSequence(PixelMaterialId spoutMaterialId,
                                                            CancellationToken cancellation) {
    auto step = GuidingPick(_gameTutorialGUI ? _gameTutorialGUI->handPointingUpDown : nullptr,
                            &ILevelPalette::GetSpoutElementView, spoutMaterialId, std::move(cancellation));
    co_await step;
}

Task<void> LevelController::GuideAndWaitButtonClick(Engine::UI::Button* button, CancellationToken cancellation) {
    // With no button there is no click to wait for, so the step ends at once and the calling hint
    // goes on.
    if (!button) co_return;
    HandPointing* hand = _gameTutorialGUI ? _gameTutorialGUI->handPointingUpDown : nullptr;
    if (hand) hand->ShowPointing(button->gameObject(), GameCamera());
    auto click = button->OnClickAsync(cancellation);
    // The wait depends on the button alone; a missing hand overlay does not skip it.
    co_await click;
    if (hand) hand->DisablePointing();
}

}  // namespace Tessark::Puzzles
