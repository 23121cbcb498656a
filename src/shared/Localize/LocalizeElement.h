#pragma once
// Localized scene elements. A LocalizeElement applies the current language on its first
// frame and then follows every language change until it is destroyed, also while its
// object is inactive. LocalizeText is the localized label: it swaps its text for the
// word of its key and keeps the authored text when there is none.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/util/Reactive.h"
#include "shared/Localize/Language.h"

namespace Localize {

class LocalizeElement : public Tessark::Engine::Component {
public:
    // Editor data: the text key.
    std::string _key;

    virtual void OnChangeLanguage(Language language) = 0;

protected:
    LocalizeElement() = default;
    // A copy has its own subscription, made on its own first frame.
    LocalizeElement(const LocalizeElement& other) : Component(other), _key(other._key) {}

    void Start() override;
    void OnDestroy() override;

private:
    Tessark::Engine::DisposablePtr _subscription;
};

class LocalizeText : public Tessark::Engine::Cloneable<LocalizeText, LocalizeElement> {
public:
    // Editor data, kept for the scenes; text always shrinks to fit.
    bool _shouldAutoSizeFont = true;

    LocalizeText() = default;
    // A copy finds the text component of its own object again.
    LocalizeText(const LocalizeText& other) : Cloneable(other), _shouldAutoSizeFont(other._shouldAutoSizeFont) {}

    void OnChangeLanguage(Language language) override;
    // The text component on the same object (null when it has none). On first use it is
    // set to shrink longer translations, never growing past the authored size.
    Tessark::Engine::UI::Text* Text();

private:
    Tessark::Engine::UI::Text* _text = nullptr;
};

}  // namespace Localize
