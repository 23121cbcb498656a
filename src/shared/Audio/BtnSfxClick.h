#pragma once
// Gives a button its click sound and a light haptic. Put it on the button's own object;
// without a button there it does nothing.
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

class BtnSfxClick : public Tessark::Engine::Cloneable<BtnSfxClick> {
public:
    BtnSfxClick() = default;
    BtnSfxClick(const BtnSfxClick& o) : Tessark::Engine::Cloneable<BtnSfxClick>(o) {}

protected:
    void Start() override;

private:
    Tessark::Engine::UI::Button* _btn = nullptr;
};
