#pragma once
// A timed label: it fades in, stays, fades out and switches its object off. It counts
// real time when told to ignore the time scale, else game time (and then freezes while
// the game is paused). Playing it again restarts it from transparent.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Game::Utilities {

class FadeInAndOutUI : public Tessark::Engine::Component {
public:
    static constexpr float FadeOutDuration = 0.25f;

    // Editor data.
    Tessark::Engine::UI::CanvasGroup* _canvasGroup = nullptr;
    bool _isIgnoreTimescale = false;

    // Fades in over duration, holds until duration + stayDuration after the start, then
    // fades out over 0.25 s.
    void Play(float duration, float stayDuration);

protected:
    void OnDisable() override;

private:
    Tessark::Engine::Task<void> Run(float duration, float stayDuration, Tessark::Engine::CancellationToken token);
    Tessark::Engine::RoutineHandle _animRoutine;
};

}  // namespace Game::Utilities
