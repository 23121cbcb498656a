#pragma once
// One button of the level page: its three looks (passed, next to play, locked), of which
// exactly one shows, the level's name and the pulse that draws the eye to the next level.
// Its parts are the button on its own object and the children "Complete", "Active",
// "Lock" and "Name"; a copy of the template finds them again on its own object.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Tessark::UI {

class LevelItemView : public Engine::Cloneable<LevelItemView> {
public:
    enum class State { Complete, Active, Lock };

    static constexpr float PulseScale = 1.15f;
    static constexpr float PulseStepSeconds = 0.15f;
    static constexpr float PulseRestSeconds = 1.2f;

    Engine::GameObject* _completeGroup = nullptr;
    Engine::GameObject* _activeGroup = nullptr;
    Engine::GameObject* _lockGroup = nullptr;
    Engine::UI::Text* nameText = nullptr;
    Engine::UI::Button* mainBtn = nullptr;

    LevelItemView() = default;
    // A copy's parts are its own, found again by Bind.
    LevelItemView(const LevelItemView& other) : Cloneable(other) {}

    void SetComplete();
    void SetActive();
    void SetLock();
    State CurrentState() const { return _state; }
    bool IsPulsing() const { return _activeAnimRoutine.IsRunning(); }

    // Finds the parts not set yet by their names.
    void Bind();
    // Builds an item object with all its parts under parent, locked.
    static LevelItemView& CreateTemplate(Engine::GameObject& parent, std::string name = "LevelItem");

protected:
    void Awake() override { Bind(); }

private:
    void ShowOnly(Engine::GameObject* group);
    void StopPulse();
    Engine::Task<void> ActiveAnimRoutine(Engine::CancellationToken token);

    Engine::RoutineHandle _activeAnimRoutine;
    State _state = State::Lock;
};

}  // namespace Tessark::UI
