#pragma once
// The base of one puzzle level, a component on the root of the level's object. It builds
// the level's world from its level data, shows the localized goal text, restricts the HUD
// and the palette for the time of the level, slides in the skip button, keeps whether the
// level's hint was shown, and gives the levels the guide steps their hints are made of
// and short forms of the area queries on the live world.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/jobs/JobSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Reactive.h"
#include "puzzles/Levels/ILevelHud.h"
#include "puzzles/Levels/ILevelPalette.h"
#include "puzzles/Tutorials/ScreenOverlays.h"
#include "shared/Localize/Language.h"
#include "sim/Pixel.h"
#include "world/Flow/ILevelController.h"
#include "world/Util/PixelRect.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::Puzzles {

using Simulator::Pixel;
using Simulator::PixelMaterialId;
using Util::PixelRect;

// Copies made from a level template (Instantiate) keep the editor values and find their
// goal widgets again in their own subtree when they wake; injection from the container
// gives them the palette, the HUD and the overlays.
class LevelController : public Engine::Component, public ILevelController, public Engine::IInjectable {
public:
    static constexpr float SkipButtonDelay = 5;
    static constexpr float SkipButtonHiddenX = 220;
    static constexpr float SkipButtonShownX = -220;
    static constexpr float SkipButtonSlideDuration = 0.75f;
    static constexpr float CheckDefaultPeriod = 0.25f;

    // Editor values of the level's template.
    int32_t _levelIndex = 0;
    bool _forceShowTutorial = false;

    // className names the level in its stored hint flag ("Level7").
    explicit LevelController(std::string className);

    void Construct(ILevelPalette* elementOptionPanel, ILevelHud* gameUI, Tutorials::GameTutorialGUI* gameTutorialGUI);
    // Resolves ILevelPalette, ILevelHud and GameTutorialGUI; a missing one is logged.
    void InjectFrom(Engine::DiContainer& container) override;
    // The store of the hint flags (the save-file store's default when null) and the job
    // system of the area queries (the program-wide one when null).
    void SetStore(Engine::SaveFileStore* store) { _store = store; }
    void SetJobSystem(Engine::Jobs::JobSystem* jobs) { _jobs = jobs; }

    int LevelIndex() const override { return _levelIndex; }
    const std::string& ClassName() const { return _className; }
    const Engine::Camera* GameCamera() const;
    // The stored hint flag, false when absent.
    virtual bool IsShowTutorial() const;
    bool CanShowTutorial() const { return !IsShowTutorial() || _forceShowTutorial; }
    // The save-file key of the hint flag: the class's full name followed by "_tut".
    virtual std::string TutorialFlagKey() const;
    bool IsShowUI() const { return _isShowUI; }
    PixelWorld* World() const { return _pixelWorld; }

    // Builds the world from the level data and starts the level. A level data resource
    // that is missing or broken is logged, the world keeps what it held and the level
    // does not start; the result says whether it started.
    bool CreateMap(PixelWorld& pixelWorld) override;
    // Loads the level data again into the stored world.
    bool ReCreateMap();

    virtual void OnStart();
    void Dispose() override;
    void TurnOffHintUI() override;
    void ToggleUI() override;
    bool CheckWinCondition(std::span<const Pixel> pixelBuffer) override = 0;
    bool CheckLoseCondition() override { return false; }

    // Whether the skip button's delayed slide-in is still pending.
    bool IsSkipButtonPending() const { return _showSkipRoutine.IsRunning(); }

protected:
    // Copies the editor values and the configuration, nothing of a running level.
    LevelController(const LevelController& o);
    void Awake() override;
    void OnDestroy() override;
    // Levels with goal widgets find them here: a widget not in this object's subtree (the
    // template's, in a copy) is replaced by the one of that name below this object.
    virtual void ResolveReferences() {}
    template <class W>
    void ResolveWidget(W*& widget, std::string_view objectName);

    PixelRect GetWorldArea() const;
    bool CheckIfExistElement(PixelMaterialId materialId, const PixelRect& rect) const;
    int32_t CountElementForArea(PixelMaterialId materialId, const PixelRect& rect) const;
    bool CheckIfEmpty(const PixelRect& rect) const;
    void SetSpoutElementForArea(PixelMaterialId spoutMaterialId, const PixelRect& rect);

    Engine::Task<void> GuidingPickElementSequence(PixelMaterialId materialId, Engine::CancellationToken cancellation);
    Engine::Task<void> GuidingPickSpoutElementSequence(PixelMaterialId spoutMaterialId,
                                                       Engine::CancellationToken cancellation);
    Engine::Task<void> GuideAndWaitButtonClick(Engine::UI::Button* button, Engine::CancellationToken cancellation);
    static Engine::FrameWait WaitCheckDefault(Engine::CancellationToken cancellation);
    static Engine::FrameWait WaitCheckContinuousDefault(Engine::CancellationToken cancellation);

    // Starts the hint bound to the object's destruction when it may show, storing the flag
    // at once when storeFlag is set; returns whether it started.
    bool StartTutorial(const std::function<Engine::Task<void>(Engine::CancellationToken)>& sequence,
                       bool storeFlag = true);
    void StoreTutorialFlag();
    Engine::SaveFileStore& Store() const;
    Engine::Jobs::JobSystem* Jobs() const { return _jobs; }
    // World position of a cell of the main world.
    Engine::Vector2 CellToWorld(int x, int y) const;
    Engine::Vector2 CellToWorld(const Simulator::int2& cell) const { return CellToWorld(cell.x, cell.y); }

    ILevelPalette* _elementOptionPanel = nullptr;
    ILevelHud* _gameUI = nullptr;
    Tutorials::GameTutorialGUI* _gameTutorialGUI = nullptr;
    PixelWorld* _pixelWorld = nullptr;
    bool _isShowUI = true;

private:
    bool LoadLevel();
    void ChangeLanguage(Localize::Language language);
    void ShowGoalText(bool animate);
    Engine::Task<void> ShowSkipButtonDelay(Engine::CancellationToken token);
    Engine::Task<void> GuidingPick(HandPointing* hand, std::optional<LevelElementView> (ILevelPalette::*find)(PixelMaterialId),
                                   PixelMaterialId materialId, Engine::CancellationToken cancellation);
    static void Lock(ILockableButton* button, bool isLock);

    std::string _className;
    Engine::SaveFileStore* _store = nullptr;
    Engine::Jobs::JobSystem* _jobs = nullptr;
    Engine::RoutineHandle _showSkipRoutine;
    Engine::DisposablePtr _languageSubscription;
};

}  // namespace Tessark::Puzzles
