#pragma once
// The full-screen cover that the game flow raises and lowers around mode and level
// changes. Fades run in real time; asking for the state the cover is already in (or is
// already heading to) is ignored and does not call back.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

class SceneFade : public Tessark::Engine::Component {
public:
    // Editor data: the cover.
    Tessark::Engine::UI::CanvasGroup* _canvasGroup = nullptr;

    // Fading in raises the cover to alpha 1 and then calls back; fading out lowers it,
    // deactivates it and then calls back. A killed fade never calls back.
    void Fade(bool isFadeIn, float duration, std::function<void()> callBack);
    bool IsFadeIn() const { return _isFadeIn; }

private:
    bool _isFadeIn = false;
};
