/*
 * The menu builds its entries once from the data buffer and from then on only refreshes them.
 * OnEnable calls Construct, which subscribes to language changes and runs SetUp, and then shows
 * the manager's present language. A click on an entry does not touch the view: it asks the manager
 * for the language, and the subscription leads back to UpdateLanguageView. Entry i of _itemViews
 * belongs to element i of the data buffer, and the methods rely on that pairing.
 */
#include "shared/UI/LanguageHandler.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/graphics/SpriteFile.h"
#include "engine/tween/Tween.h"
#include "shared/Localize/LocalizeManager.h"

namespace Tessark::UI {
using Engine::GameObject;
using Localize::Language;
using Localize::LocalizeManager;

// Only empty fields are filled, so parts set beforehand are kept and repeated calls do no harm. A
// child that is not found leaves its field null, which the users of the part check.
void LanguageDropdownElement::Bind() {
    GameObject& self = gameObject();
    if (!mainBtn) mainBtn = self.GetComponent<Engine::UI::Button>();
    if (!languageIcon)
        if (GameObject* icon = self.Find("Icon")) languageIcon = icon->GetComponent<Engine::UI::Image>();
    if (!text)
        if (GameObject* label = self.Find("Text")) text = label->GetComponent<Engine::UI::Text>();
    if (!_selectGroup) _selectGroup = self.Find("Select");
}

void LanguageDropdownElement::SetSelected(bool selected) {
    Bind();
    if (_selectGroup) _selectGroup->SetActive(selected);
}

LanguageDropdownElement& LanguageDropdownElement::CreateTemplate(GameObject& parent, std::string name) {
    GameObject& entry = parent.CreateChild(std::move(name));
    // The template stays inactive so that it does not appear as an entry itself; SetUp activates
    // the copies.
    entry.SetActive(false);
    entry.AddComponent<Engine::UI::Image>();
    entry.AddComponent<Engine::UI::Button>();
    entry.CreateChild("Icon").AddComponent<Engine::UI::Image>();
    entry.CreateChild("Text").AddComponent<Engine::UI::Text>();
    GameObject& select = entry.CreateChild("Select");
    select.AddComponent<Engine::UI::Image>();
    select.SetActive(false);
    auto& element = entry.AddComponent<LanguageDropdownElement>();
    element.Bind();
    return element;
}

std::vector<LanguageHandler::LanguageDropdownData> LanguageHandler::DefaultDropdownData() {
    std::vector<LanguageDropdownData> data;
    for (Language language : Localize::AllLanguages) {
        std::string key = "language_";
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, which a plain char can hold.
        for (char c : Localize::LanguageName(language)) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        // Each language shows its flag where the content has one.
        std::shared_ptr<Engine::Sprite> flag;
        // A flag that cannot be loaded leaves the sprite null, and the language is still listed.
        auto sprite = Engine::LoadContentSprite("images/flags/" + std::string(Localize::LanguageName(language)) + ".png");
        if (sprite) flag = *sprite;
        data.push_back({language, std::move(flag), std::move(key)});
    }
    return data;
}

void LanguageHandler::OnEnable() {
    LocalizeManager* manager = LocalizeManager::Instance();
    if (!manager) {
        Engine::Log::Error("The language menu has no LocalizeManager");
        return;
    }
    Construct();
    // The subscription reports only later changes, so the present language has to be shown here.
    UpdateLanguageView(manager->Language());
}

void LanguageHandler::Construct() {
    if (_isConstructed) return;
    LocalizeManager* manager = LocalizeManager::Instance();
    if (!manager) return;
    // Set only once a manager is found, so that a call made too early can be repeated. Afterwards
    // it keeps entries and listeners from being added twice.
    _isConstructed = true;
    _languageSubscription =
        manager->onChangeLanguage.Subscribe([this](const Language& language) { UpdateLanguageView(language); });
    SetUp();
}

// Has no guard of its own: a second call would add another set of entries and another toggle
// listener. Construct is the way in.
void LanguageHandler::SetUp() {
    if (!_dropdownElementTemplate || !_contentHolder) {
        Engine::Log::Error("The language menu has no entry template or content holder");
    } else {
        for (size_t i = 0; i < _dropdownElementDataBuffer.size(); ++i) {
            const LanguageDropdownData& data = _dropdownElementDataBuffer[i];
            GameObject& copy = Engine::Instantiate(_dropdownElementTemplate->gameObject(), _contentHolder);
            auto* view = copy.GetComponent<LanguageDropdownElement>();
            if (!view) {
                Engine::Log::Error("The language menu's entry template lost its LanguageDropdownElement");
                Engine::Destroy(&copy);
                // Every copy comes from the same template, so the remaining ones would fail as
                // well. Ending here also keeps the views paired with the data by index.
                break;
            }
            // The element's copy constructor does not take over the part pointers, so the copy has
            // to find its own children before they are used below.
            view->Bind();
            int index = static_cast<int>(i);
            if (view->mainBtn) view->mainBtn->onClick.AddListener([this, index] { OnItemViewClick(index); });
            if (view->languageIcon) view->languageIcon->sprite = data.iconSprite;
            copy.SetActive(true);
            _itemViews.push_back(view);
        }
    }
    if (_toggleBtn) _toggleBtn->onClick.AddListener([this] { OnToggleClick(); });
}

// An entry whose word is missing in the language keeps the text it had. The mark and the heading
// are updated afterwards in any case.
void LanguageHandler::UpdateLanguageView(Language language) {
    LocalizeManager* manager = LocalizeManager::Instance();
    if (!manager) return;
    std::string word;
    for (size_t i = 0; i < _itemViews.size() && i < _dropdownElementDataBuffer.size(); ++i)
        if (manager->TryGetWord(language, _dropdownElementDataBuffer[i].key, word) && _itemViews[i]->text)
            _itemViews[i]->text->text = word;
    SetCurrentLanguageView(language);
}

void LanguageHandler::SetCurrentLanguageView(Language language) {
    size_t index = 0;
    while (index < _dropdownElementDataBuffer.size() && _dropdownElementDataBuffer[index].language != language) ++index;
    // A language the menu does not list keeps the previous mark.
    if (index >= _dropdownElementDataBuffer.size() || index >= _itemViews.size()) return;
    if (_currentSelectView) _currentSelectView->SetSelected(false);
    _currentSelectView = _itemViews[index];
    _currentSelectView->SetSelected(true);

    const LanguageDropdownData& data = _dropdownElementDataBuffer[index];
    LocalizeManager* manager = LocalizeManager::Instance();
    std::string word;
    // Flag and name of the closed menu change together or not at all: without a word for the
    // language both stay as they were, although the mark has already moved.
    if (manager && manager->TryGetWord(language, data.key, word)) {
        if (_languageImageIcon) _languageImageIcon->sprite = data.iconSprite;
        if (_languageText) _languageText->text = word;
    }
}

// The list closes even when there is no manager to take the choice.
void LanguageHandler::OnItemViewClick(int index) {
    if (index < 0 || static_cast<size_t>(index) >= _dropdownElementDataBuffer.size()) {
        Engine::Log::Error("Language menu entry " + std::to_string(index) + " does not exist");
        return;
    }
    if (LocalizeManager* manager = LocalizeManager::Instance())
        manager->ChangeLanguage(_dropdownElementDataBuffer[static_cast<size_t>(index)].language);
    DisplayDropdown(false);
}

void LanguageHandler::DisplayDropdown(bool isDisplay) {
    // Recorded before the fade ends, so a toggle during a fade reverses it.
    _isDisplay = isDisplay;
    Engine::UI::CanvasGroup* group = _contentHolderGroup;
    if (!group) {
        if (_contentHolder) _contentHolder->SetActive(isDisplay);
        return;
    }
    // A fade still running would otherwise finish over the new one (a late close hiding an open list).
    Engine::Tweens::Kill(group);
    GameObject* owner = &group->gameObject();
    auto get = [group] { return group->alpha; };
    auto set = [group](float a) { group->alpha = a; };
    if (isDisplay) {
        // Opening always starts from transparent, while closing starts from whatever alpha the
        // group has reached.
        group->alpha = 0;
        owner->SetActive(true);
        Engine::Tweens::DOFloat(get, set, 1.f, OpenFadeSeconds, group, owner)->SetUpdate(true);
    } else {
        // The object stays active until the fade is over, as deactivating it at once would hide
        // the list without a fade.
        Engine::Tweens::DOFloat(get, set, 0.f, CloseFadeSeconds, group, owner)
            ->SetUpdate(true)
            .OnComplete([owner] { owner->SetActive(false); });
    }
}

void LanguageHandler::OnDestroy() {
    // The callback holds this object, so it must be removed before the object goes. With the
    // manager gone there is nothing to unsubscribe from, and only the handle is dropped.
    if (_languageSubscription && LocalizeManager::Instance()) _languageSubscription->Dispose();
    _languageSubscription.reset();
}

}  // namespace Tessark::UI
