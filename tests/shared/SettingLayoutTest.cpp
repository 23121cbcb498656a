/*
 * Drives the settings panel that SettingHandler::Create builds, checking that its references are
 * wired and that its buttons act on the user data, the clock and the language. The fixture starts
 * a word manager, then creates the panel on a canvas with its own user data and runs a frame.
 * Tests open the panel by a simulated click and step the loop until slides and list animations
 * have ended. Opening stops the program-wide time scale, so it is put back after each test.
 */
#include <gtest/gtest.h>

#include "LocalizeTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "shared/Setting/SettingHandler.h"
#include "shared/Setting/ToggleBase.h"
#include "shared/UI/LanguageHandler.h"
#include "shared/Models/UserData.h"

using namespace Tessark;
using namespace LocalizeTest;
using Project::Scripts::Setting::SettingHandler;
using Project::Scripts::Setting::ToggleMusic;
using Project::Scripts::Setting::ToggleVibrate;

namespace {

struct SettingLayoutTest : LocalizeFixture {
    Models::UserData user;
    SettingHandler* panel = nullptr;
    Localize::LocalizeManager* words = nullptr;

    void SetUp() override {
        LocalizeFixture::SetUp();
        // Two words in two languages are enough to tell a changed label from a stale one: choosing
        // German must turn the label from "English" into "Deutsch", not into "German" or
        // "Englisch".
        words = &StartManager(Words({{"language_english", {{Language::English, "English"}, {Language::German, "Englisch"}}},
                                     {"language_german", {{Language::English, "German"}, {Language::German, "Deutsch"}}}}));
        Engine::GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        panel = &SettingHandler::Create(canvas, &user);
        Frame();
    }
    void TearDown() override {
        // A test may end with the panel still open and the scale at 0, as the language test does;
        // without the reset the next test would start with stopped time.
        Engine::Time::SetTimeScale(1);
        LocalizeFixture::TearDown();
    }
    void Run(float seconds) {
        // Whole steps of 1/30 s are taken until the asked time is reached, so the run may
        // overshoot slightly but does not fall short.
        for (float t = 0; t < seconds; t += 1.f / 30) loop->Step(1.f / 30);
    }
    template <class T>
    T& Switch() {
        // The switches are looked up while the panel is still hidden, so the search has to include
        // inactive children.
        T* t = panel->gameObject().GetComponentInChildren<T>(true);
        EXPECT_NE(t, nullptr);
        return *t;
    }
    Tessark::UI::LanguageHandler& Menu() { return *panel->gameObject().GetComponentInChildren<Tessark::UI::LanguageHandler>(true); }
};

TEST_F(SettingLayoutTest, EveryReferenceIsSetAndThePanelStartsHidden) {
    ASSERT_NE(panel->_holder, nullptr);
    EXPECT_FALSE(panel->_holder->activeSelf());
    ASSERT_NE(panel->openBtn, nullptr);
    ASSERT_NE(panel->closeBtn, nullptr);
    EXPECT_TRUE(panel->closeBtn->gameObject().IsChildOf(*panel->_holder));
    for (ToggleBase* t : std::initializer_list<ToggleBase*>{&Switch<SoundToggle>(), &Switch<ToggleMusic>(), &Switch<ToggleVibrate>()}) {
        EXPECT_NE(t->_rectHandle, nullptr);
        EXPECT_NE(t->_imgToggleFill, nullptr);
        EXPECT_NE(t->_btn, nullptr);
        // The knob's travel from the off end to the on end must equal the stored width, or it
        // would stop short of the track's end or run past it.
        EXPECT_FLOAT_EQ(t->rightBorder - t->leftBorder, t->_rectWidth);
    }
    auto* menu = panel->gameObject().GetComponentInChildren<Tessark::UI::LanguageHandler>(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->_dropdownElementTemplate, nullptr);
    EXPECT_NE(menu->_contentHolder, nullptr);
    EXPECT_NE(menu->_contentHolderGroup, nullptr);
    EXPECT_NE(menu->_toggleBtn, nullptr);
    EXPECT_NE(menu->_languageText, nullptr);
    EXPECT_EQ(menu->_dropdownElementDataBuffer.size(), Localize::AllLanguages.size());
}

TEST_F(SettingLayoutTest, OpeningStopsTimeAndTheSoundSwitchTurnsTheSoundOff) {
    user.SetSound(1);
    ASSERT_TRUE(panel->openBtn->SimulateClick());
    EXPECT_TRUE(panel->_holder->activeSelf());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0);
    SoundToggle& sound = Switch<SoundToggle>();
    EXPECT_FLOAT_EQ(sound._imgToggleFill->fillAmount(), 1);
    EXPECT_FLOAT_EQ(sound._rectHandle->rectTransform().anchoredPosition.x, sound.rightBorder);

    ASSERT_TRUE(sound._btn->SimulateClick());
    EXPECT_FLOAT_EQ(user.Sound(), 1);  // the setting flips when the knob arrives
    // The slide finishes although the time scale is 0, so it must run on unscaled time.
    Run(0.4f);
    EXPECT_FLOAT_EQ(user.Sound(), 0);
    EXPECT_FLOAT_EQ(sound._rectHandle->rectTransform().anchoredPosition.x, sound.leftBorder);
    EXPECT_FLOAT_EQ(user.Music(), 1);

    ASSERT_TRUE(panel->closeBtn->SimulateClick());
    EXPECT_FALSE(panel->_holder->activeSelf());
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(SettingLayoutTest, TheLanguageButtonOpensTheListAndAnEntryChangesTheLanguage) {
    ASSERT_TRUE(panel->openBtn->SimulateClick());
    Frame();
    Tessark::UI::LanguageHandler& menu = Menu();
    ASSERT_EQ(menu.ItemViews().size(), Localize::AllLanguages.size());
    EXPECT_EQ(menu._languageText->text, "English");
    ASSERT_TRUE(menu._toggleBtn->SimulateClick());
    Run(0.5f);
    EXPECT_TRUE(menu._contentHolder->activeInHierarchy());

    // Views and data entries share one order, so the index found in the buffer picks the matching
    // button. The search has no end check and relies on German being in the list.
    size_t german = 0;
    while (menu._dropdownElementDataBuffer[german].language != Language::German) ++german;
    ASSERT_TRUE(menu.ItemViews()[german]->mainBtn->SimulateClick());
    EXPECT_EQ(words->Language(), Language::German);
    EXPECT_EQ(menu._languageText->text, "Deutsch");
    Run(0.5f);
    EXPECT_FALSE(menu._contentHolder->activeSelf());
}

}  // namespace
