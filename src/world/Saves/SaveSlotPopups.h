#pragma once
// The two questions of the save-slot panel, "overwrite this slot?" and "delete this
// slot?": a popup that shows the slot's thumbnail and answers yes or no once. Closing it
// counts as no, so a question never stays open without an answer.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/tasks/Task.h"
#include "engine/ui/UI.h"
#include "sdk/Core/Event.h"

namespace Tessark::UI {

class SaveSlotConfirmPopup : public Engine::Component {
public:
    Engine::GameObject* _contentHolder = nullptr;
    Engine::UI::Button* _yesBtn = nullptr;
    Engine::UI::Button* _noBtn = nullptr;
    Engine::UI::Button* _closeBtn = nullptr;
    Engine::UI::Image* _artImage = nullptr;
    // Part of the popup's shape; these popups answer through AwaitConfirm instead.
    CorvaneSDK::Ads::Core::Event<bool> onConfirm;

    // Shows the thumbnail (none: the placeholder colour) and the popup.
    void InitPopup(std::shared_ptr<Engine::Texture2D> artTexture);
    void Display(bool isDisplay);
    bool IsDisplayed() const { return _contentHolder && _contentHolder->activeSelf(); }
    // The first answer after the call: true for yes, false for no or close; the popup is
    // hidden. Throws OperationCanceledException when the token fires first.
    Engine::Task<bool> AwaitConfirm(Engine::CancellationToken cancellation);

    // A popup with its widgets under parent, hidden.
    template <class Popup>
    static Popup& Create(Engine::GameObject& parent, std::string name, std::string question);

protected:
    void Awake() override;

private:
    static void Build(SaveSlotConfirmPopup& popup, const std::string& question);
    // Attaches the answer listeners once the buttons are known.
    void Wire();
    std::shared_ptr<bool> _answer;
    bool _lastAnswerYes = false;
    bool _wired = false;
};

class OverwriteSavePopup : public SaveSlotConfirmPopup {};
class DeleteSavePopup : public SaveSlotConfirmPopup {};

template <class Popup>
Popup& SaveSlotConfirmPopup::Create(Engine::GameObject& parent, std::string name, std::string question) {
    Engine::GameObject& o = parent.CreateChild(std::move(name));
    o.rectTransform().Stretch();
    auto& popup = o.AddComponent<Popup>();
    Build(popup, question);
    return popup;
}

}  // namespace Tessark::UI
