/*
 * Checks the language menu: a toggle button, the name of the current language, and a fading list
 * with one entry per language. A test starts a manager, builds the menu against it, and then
 * drives it by clicks, direct calls or changes made on the manager. Picking an entry goes through
 * the manager, whose event redraws the names, the mark and the closed name. Redrawing happens at
 * once, while opening and closing the list takes frames. The last tests check the default list of
 * languages and their flag pictures.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LocalizeTestSupport.h"
#include "engine/core/Time.h"
#include "engine/util/Resources.h"
#include "shared/UI/LanguageHandler.h"

using namespace LocalizeTest;
using Tessark::Engine::GameObject;
using Tessark::Engine::Time;
using Tessark::UI::LanguageDropdownElement;
using Tessark::UI::LanguageHandler;
namespace EUI = Tessark::Engine::UI;

namespace {

// Three languages named in three languages; Polish has a name only in Polish.
Localize::WordTable MenuWords() {
    return Words({
        {"language_english", {{Language::English, "English"}, {Language::German, "Englisch"}, {Language::French, "Anglais"}}},
        {"language_german", {{Language::English, "German"}, {Language::German, "Deutsch"}, {Language::French, "Allemand"}}},
        {"language_french", {{Language::English, "French"}, {Language::German, "Französisch"}, {Language::French, "Français"}}},
        {"language_polish", {{Language::Polish, "Polski"}}},
    });
}

// The raw pointers refer to objects owned by the scene. BuildMenu fills them, so they are null
// before it runs and dangle once the menu is destroyed.
struct LanguageMenuTest : LocalizeFixture {
    LanguageHandler* menu = nullptr;
    GameObject* menuObject = nullptr;
    EUI::CanvasGroup* list = nullptr;
    EUI::Button* toggle = nullptr;
    EUI::Text* closedName = nullptr;

    void TearDown() override {
        // The time scale is a static setting that one test sets to 0, so it is put back here for
        // the tests that follow.
        Time::SetTimeScale(1);
        LocalizeFixture::TearDown();
    }

    // The menu as a scene lays it out, enabled at the end.
    LanguageHandler& BuildMenu() {
        menuObject = &scene->CreateGameObject("LanguageMenu");
        // Kept inactive while it is wired up. Enabling the handler builds the entries at once,
        // which needs the template, the holder and the data to be set already.
        menuObject->SetActive(false);
        toggle = &menuObject->CreateChild("Toggle").AddComponent<EUI::Button>();
        closedName = &menuObject->CreateChild("Name").AddComponent<EUI::Text>();
        closedName->text = "authored";
        auto& icon = menuObject->CreateChild("Flag").AddComponent<EUI::Image>();
        GameObject& holder = menuObject->CreateChild("List");
        list = &holder.AddComponent<EUI::CanvasGroup>();
        holder.SetActive(false);
        auto& tmpl = LanguageDropdownElement::CreateTemplate(*menuObject);
        menu = &menuObject->AddComponent<LanguageHandler>();
        // Only four languages are listed, so entry indexes run from 0 to 3 and a language such as
        // Spanish is valid for the manager but absent from the menu.
        menu->_dropdownElementDataBuffer = {
            {Language::English, nullptr, "language_english"},
            {Language::German, nullptr, "language_german"},
            {Language::French, nullptr, "language_french"},
            {Language::Polish, nullptr, "language_polish"},
        };
        menu->_dropdownElementTemplate = &tmpl;
        menu->_contentHolder = &holder;
        menu->_contentHolderGroup = list;
        menu->_toggleBtn = toggle;
        menu->_languageImageIcon = &icon;
        menu->_languageText = closedName;
        // The entries take their names from the manager's current language at this point, so the
        // tests start the manager before building the menu.
        menuObject->SetActive(true);
        return *menu;
    }
    std::string EntryName(size_t i) const { return menu->ItemViews().at(i)->text->text; }
    bool EntryMarked(size_t i) const { return menu->ItemViews().at(i)->_selectGroup->activeSelf(); }
    void Frames(int count, float dt = 0.05f) {
        for (int i = 0; i < count; ++i) loop->Step(dt);
    }
};

TEST_F(LanguageMenuTest, EnablingBuildsOneEntryPerLanguageNamedInTheCurrentLanguage) {
    auto& manager = StartManager(MenuWords());
    // Changed before the menu exists, so the menu has to read the current language when enabled
    // and cannot rely on hearing the event.
    manager.ChangeLanguage(Language::German);
    BuildMenu();
    ASSERT_EQ(menu->ItemViews().size(), 4u);
    EXPECT_EQ(menu->ItemViews()[0]->gameObject().parent(), menu->_contentHolder);
    EXPECT_TRUE(menu->ItemViews()[0]->gameObject().activeSelf());
    EXPECT_EQ(EntryName(0), "Englisch");
    EXPECT_EQ(EntryName(1), "Deutsch");
    EXPECT_EQ(EntryName(2), "Französisch");
    EXPECT_EQ(EntryName(3), "");  // no German name for Polish: the template's text stays
    EXPECT_TRUE(EntryMarked(1));
    EXPECT_FALSE(EntryMarked(0));
    EXPECT_EQ(menu->CurrentSelectView(), menu->ItemViews()[1]);
    EXPECT_EQ(closedName->text, "Deutsch");
}

TEST_F(LanguageMenuTest, ReenablingDoesNotBuildTheEntriesTwice) {
    StartManager(MenuWords());
    BuildMenu();
    menuObject->SetActive(false);
    menuObject->SetActive(true);
    EXPECT_EQ(menu->ItemViews().size(), 4u);
    // Counting the holder's children as well catches leftover objects that the list of views alone
    // would not reveal. It also shows that the template is not kept among the entries.
    EXPECT_EQ(menu->_contentHolder->childCount(), 4u);
}

TEST_F(LanguageMenuTest, PickingAnEntryChangesTheLanguageAndClosesTheList) {
    auto& manager = StartManager(MenuWords());
    BuildMenu();
    ASSERT_TRUE(toggle->SimulateClick());
    // Ten frames of 0.05 make half a second, enough for the fade to finish.
    Frames(10);
    EXPECT_TRUE(menu->IsDisplay());
    ASSERT_TRUE(menu->ItemViews()[2]->mainBtn->SimulateClick());
    EXPECT_EQ(manager.Language(), Language::French);
    EXPECT_EQ(manager.CurrentLanguage(), Language::French);
    // The displayed state flips with the click, while the list object stays active until its
    // closing fade has run, hence the further frames before the last check.
    EXPECT_FALSE(menu->IsDisplay());
    EXPECT_EQ(EntryName(1), "Allemand");
    EXPECT_TRUE(EntryMarked(2));
    EXPECT_FALSE(EntryMarked(0));
    EXPECT_EQ(closedName->text, "Français");
    Frames(10);
    EXPECT_FALSE(list->gameObject().activeSelf());
}

TEST_F(LanguageMenuTest, ChangeMadeElsewhereRedrawsTheMenu) {
    auto& manager = StartManager(MenuWords());
    BuildMenu();
    // No click and no frame here: the menu redraws purely as an observer of the manager's event.
    manager.ChangeLanguage(Language::German);
    EXPECT_EQ(EntryName(0), "Englisch");
    EXPECT_TRUE(EntryMarked(1));
    EXPECT_EQ(closedName->text, "Deutsch");
}

TEST_F(LanguageMenuTest, LanguageWhoseNameIsMissingStillMarksItsEntryButKeepsTheClosedName) {
    auto& manager = StartManager(MenuWords());
    BuildMenu();
    EXPECT_EQ(closedName->text, "English");
    manager.ChangeLanguage(Language::Spanish);  // not listed: the mark stays
    EXPECT_TRUE(EntryMarked(0));
    // Polish words exist only for Polish itself, so entry 3 and the closed name become Polski
    // while entry 0 keeps the English it showed before.
    manager.ChangeLanguage(Language::Polish);
    EXPECT_TRUE(EntryMarked(3));
    EXPECT_FALSE(EntryMarked(0));
    EXPECT_EQ(EntryName(3), "Polski");
    EXPECT_EQ(EntryName(0), "English");  // no Polish name for English
    EXPECT_EQ(closedName->text, "Polski");
}

TEST_F(LanguageMenuTest, ListFadesInAndOutInRealTime) {
    StartManager(MenuWords());
    BuildMenu();
    // With the time scale at 0 no game time passes, so any movement of alpha below comes from real
    // time.
    Time::SetTimeScale(0);
    menu->OnToggleClick();
    EXPECT_TRUE(list->gameObject().activeSelf());
    EXPECT_EQ(list->alpha, 0);
    // After 0.2 seconds the fade is part-way, and after 0.5 it has reached exactly 1.
    Frames(2, 0.1f);
    EXPECT_GT(list->alpha, 0);
    EXPECT_LT(list->alpha, 1);
    Frames(3, 0.1f);
    EXPECT_EQ(list->alpha, 1);
    menu->OnToggleClick();
    EXPECT_FALSE(menu->IsDisplay());
    Frames(1, 0.1f);
    // At 0.1 seconds into the closing fade the list must still be active, or the fade would not be
    // seen. By 0.4 seconds it is transparent and switched off.
    EXPECT_TRUE(list->gameObject().activeSelf());
    Frames(3, 0.1f);
    EXPECT_EQ(list->alpha, 0);
    EXPECT_FALSE(list->gameObject().activeSelf());
}

TEST_F(LanguageMenuTest, ReopeningDuringTheCloseFadeKeepsTheListShown) {
    StartManager(MenuWords());
    BuildMenu();
    menu->DisplayDropdown(true);
    Frames(10);
    menu->DisplayDropdown(false);
    Frames(1);
    // Only 0.05 seconds into the closing fade. Reopening must cancel that fade, or its end would
    // switch the list off during the ten frames that follow.
    menu->DisplayDropdown(true);
    Frames(10);
    EXPECT_TRUE(list->gameObject().activeSelf());
    EXPECT_EQ(list->alpha, 1);
}

TEST_F(LanguageMenuTest, EntryIndexOutsideTheMenuIsLoggedAndIgnored) {
    auto& manager = StartManager(MenuWords());
    BuildMenu();
    // Captured after the menu is built, so messages from the setup cannot satisfy the check.
    Tessark::Engine::Log::Capture log;
    menu->OnItemViewClick(7);
    menu->OnItemViewClick(-1);
    EXPECT_EQ(manager.Language(), Language::English);
    EXPECT_TRUE(log.Contains("Language menu entry 7 does not exist"));
}

TEST_F(LanguageMenuTest, DestroyedMenuStopsListening) {
    auto& manager = StartManager(MenuWords());
    BuildMenu();
    // The menu subscribes once as a whole, not once for each of its four entries.
    EXPECT_EQ(manager.onChangeLanguage.ObserverCount(), 1u);
    Tessark::Engine::Destroy(menuObject);
    Frames(1);
    EXPECT_EQ(manager.onChangeLanguage.ObserverCount(), 0u);
    manager.ChangeLanguage(Language::German);
}

TEST(LanguageMenuDefaults, ListsTheTenLanguagesInOrderWithNameKeys) {
    auto data = LanguageHandler::DefaultDropdownData();
    ASSERT_EQ(data.size(), 10u);
    // Position and enum value must agree, so entry 3 is language 3.
    for (size_t i = 0; i < data.size(); ++i) EXPECT_EQ(static_cast<size_t>(data[i].language), i);
    EXPECT_EQ(data[3].key, "language_indonesia");
    EXPECT_EQ(data[9].key, "language_russian");
}

// The shipped flags: one per language, each a picture of its own (the French and the
// Russian flags share colours, not their stripes).
TEST(LanguageMenuDefaults, EveryLanguageShowsItsOwnFlagFromTheContent) {
    Tessark::Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
    auto data = LanguageHandler::DefaultDropdownData();
    std::set<std::vector<uint8_t>> pictures;
    for (const auto& entry : data) {
        // An assert, not an expect, because the next line follows the sprite to its texture.
        ASSERT_TRUE(entry.iconSprite) << entry.key;
        const auto& texture = *entry.iconSprite->texture;
        EXPECT_EQ(texture.width(), 60) << entry.key;
        std::vector<uint8_t> bytes;
        for (const auto& c : texture.GetRawTextureData()) bytes.insert(bytes.end(), {c.r, c.g, c.b});
        pictures.insert(std::move(bytes));
    }
    // The set drops equal pictures, so two languages sharing the same pixels would make it smaller
    // than the list. Alpha is left out of the comparison.
    EXPECT_EQ(pictures.size(), data.size());
}

}  // namespace
