/*
 * Ties scene elements to the manager's language. On its first frame an element applies the current
 * language and then subscribes, so it depends on the manager existing by then; without one it logs
 * an error and stays unsubscribed. A label answers each change by looking up its key and writing
 * the word into its text component.
 */
#include "shared/Localize/LocalizeElement.h"

#include "engine/Log.h"
#include "shared/Localize/LocalizeManager.h"

namespace Localize {

void LocalizeElement::Start() {
    LocalizeManager* manager = LocalizeManager::Instance();
    if (!manager) {
        Tessark::Engine::Log::Error("No LocalizeManager for the text \"" + _key + "\" on " + gameObject().name());
        return;
    }
    OnChangeLanguage(manager->Language());
    _subscription = manager->onChangeLanguage.Subscribe([this](const Language& language) { OnChangeLanguage(language); });
}

void LocalizeElement::OnDestroy() {
    // The subscription is disposed only while a manager still exists; the handle is dropped either
    // way.
    if (_subscription && LocalizeManager::Instance()) _subscription->Dispose();
    _subscription.reset();
}

Tessark::Engine::UI::Text* LocalizeText::Text() {
    if (!_text) {
        _text = GetComponent<Tessark::Engine::UI::Text>();
        if (_text) {
            // Takes the authored size as the upper limit. The block runs once per found component,
            // because _text is kept afterwards.
            _text->maxSize = _text->fontSize;
            _text->bestFit = true;
        }
    }
    return _text;
}

void LocalizeText::OnChangeLanguage(Language language) {
    LocalizeManager* manager = LocalizeManager::Instance();
    if (!manager) return;
    std::string word;
    // A failed lookup clears word, so returning here is what preserves the label's present text.
    if (!manager->TryGetWord(language, _key, word)) return;
    if (auto* text = Text()) text->text = word;
}

}  // namespace Localize
