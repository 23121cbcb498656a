#pragma once
// The language drop-down menu: a closed menu showing the current language's flag and
// name, and a list with one entry per language, each named in the current language.
// Picking an entry changes the language through the LocalizeManager and closes the list;
// the menu follows language changes made anywhere else too.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/ui/UI.h"
#include "engine/util/Reactive.h"
#include "shared/Localize/Language.h"

namespace Tessark::UI {

// One entry of the open list. Its parts are the button on its own object and the
// children "Icon" (image), "Text" (text) and "Select" (the current-language mark); a copy
// finds them again on its own object.
class LanguageDropdownElement : public Engine::Cloneable<LanguageDropdownElement> {
public:
    Engine::UI::Button* mainBtn = nullptr;
    Engine::UI::Image* languageIcon = nullptr;
    Engine::UI::Text* text = nullptr;
    Engine::GameObject* _selectGroup = nullptr;

    LanguageDropdownElement() = default;
    LanguageDropdownElement(const LanguageDropdownElement& other) : Cloneable(other) {}

    void SetSelected(bool selected);
    // Finds the parts not set yet by their names.
    void Bind();
    // Builds an entry object with all its parts under parent.
    static LanguageDropdownElement& CreateTemplate(Engine::GameObject& parent, std::string name = "LanguageEntry");

protected:
    void Awake() override { Bind(); }
};

class LanguageHandler : public Engine::Component {
public:
    struct LanguageDropdownData {
        Localize::Language language = Localize::Language::English;
        std::shared_ptr<Engine::Sprite> iconSprite;  // the flag
        std::string key;                             // text key of the language's name
    };

    static constexpr float OpenFadeSeconds = 0.35f;
    static constexpr float CloseFadeSeconds = 0.25f;

    // Editor data, in menu order.
    std::vector<LanguageDropdownData> _dropdownElementDataBuffer;
    LanguageDropdownElement* _dropdownElementTemplate = nullptr;
    Engine::GameObject* _contentHolder = nullptr;
    Engine::UI::CanvasGroup* _contentHolderGroup = nullptr;
    Engine::UI::Button* _toggleBtn = nullptr;
    Engine::UI::Image* _languageImageIcon = nullptr;
    Engine::UI::Text* _languageText = nullptr;

    // The ten languages in their order, each named by the key "language_" + its name in
    // lower case ("language_indonesia"), with its flag from images/flags/<name>.png.
    static std::vector<LanguageDropdownData> DefaultDropdownData();

    void Construct();
    void SetUp();
    // Names every entry in language and marks language as the current one.
    void UpdateLanguageView(Localize::Language language);
    void SetCurrentLanguageView(Localize::Language language);
    void OnItemViewClick(int index);
    void DisplayDropdown(bool isDisplay);
    void OnToggleClick() { DisplayDropdown(!_isDisplay); }

    const std::vector<LanguageDropdownElement*>& ItemViews() const { return _itemViews; }
    LanguageDropdownElement* CurrentSelectView() const { return _currentSelectView; }
    bool IsDisplay() const { return _isDisplay; }
    bool IsConstructed() const { return _isConstructed; }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    LanguageDropdownElement* _currentSelectView = nullptr;
    std::vector<LanguageDropdownElement*> _itemViews;
    bool _isDisplay = false;
    bool _isConstructed = false;
    Engine::DisposablePtr _languageSubscription;
};

}  // namespace Tessark::UI
