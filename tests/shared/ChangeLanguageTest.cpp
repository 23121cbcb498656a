/*
 * Checks how a language change travels from the localization manager to the labels on screen. The
 * tests start a manager from a small hand-made word table, change the language, and then read
 * either what the event's observers heard or the text a label shows. A label takes its translated
 * text in its first frame, so a test that wants it to react to a change steps the loop once
 * beforehand. The fixture rebuilds the loop, scene and store for each test, so no saved language
 * carries over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LocalizeTestSupport.h"
#include "shared/Localize/LocalizeElement.h"

using namespace LocalizeTest;
using Localize::LocalizeManager;
using Localize::LocalizeText;
using Tessark::Engine::GameObject;
using Tessark::Engine::UI::Text;

namespace {

// The title key has no French text, and MissingTranslationKeepsThePreviousText depends on that
// gap.
Localize::WordTable Table() {
    return Words({{"title", {{Language::English, "Sandbox"}, {Language::German, "Sandkasten"}}},
                  {"play", {{Language::English, "Play"}, {Language::French, "Jouer"}, {Language::German, "Spielen"}}}});
}

struct ChangeLanguageTest : LocalizeFixture {
    // The object is already active when the key is set. This works because the label leaves its
    // text alone until the next frame, by which time the key is in place.
    LocalizeText& Label(const std::string& key, const std::string& authored, float fontSize = 48) {
        GameObject& object = scene->CreateGameObject("Label_" + key);
        auto& text = object.AddComponent<Text>();
        text.text = authored;
        text.fontSize = fontSize;
        auto& label = object.AddComponent<LocalizeText>();
        label._key = key;
        return label;
    }
    static std::string Shown(LocalizeText& label) { return label.GetComponent<Text>()->text; }
};

TEST_F(ChangeLanguageTest, EventIsRaisedAtOnceWithTheNewLanguageAndStored) {
    auto& manager = StartManager(Table());
    std::vector<Language> heard;
    auto sub = manager.onChangeLanguage.Subscribe([&](const Language& l) {
        // Checked inside the handler, because observers may ask the manager for its language and
        // must already get the new one.
        EXPECT_EQ(manager.Language(), l);
        heard.push_back(l);
    });
    manager.ChangeLanguage(Language::German);
    // No frame runs between the change and this check, so the event has to be raised inside
    // ChangeLanguage itself.
    EXPECT_EQ(heard, (std::vector<Language>{Language::German}));
    EXPECT_EQ(manager.Language(), Language::German);
    EXPECT_EQ(manager.CurrentLanguage(), Language::German);
}

TEST_F(ChangeLanguageTest, ChoosingTheCurrentLanguageStillStoresAndRaises) {
    auto& manager = StartManager(Table());
    int raised = 0;
    auto sub = manager.onChangeLanguage.Subscribe([&](const Language&) { ++raised; });
    // Starting the manager saves nothing. The key appears only once a language is chosen, even if
    // that is the one already in use.
    EXPECT_FALSE(store->KeyExists("CurrentLanguage"));
    manager.ChangeLanguage(Language::English);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(store->KeyExists("CurrentLanguage"));
    manager.ChangeLanguage(Language::English);
    EXPECT_EQ(raised, 2);
}

TEST_F(ChangeLanguageTest, LanguageOutsideTheListIsRefused) {
    auto& manager = StartManager(Table());
    // Spanish is accepted although the table holds no Spanish words, so having translations is not
    // a condition for choosing a language.
    manager.ChangeLanguage(Language::Spanish);
    int raised = 0;
    auto sub = manager.onChangeLanguage.Subscribe([&](const Language&) { ++raised; });
    // The languages number 0 to 9, so 10 is the first value past the end. It must raise nothing
    // and leave Spanish in place.
    manager.ChangeLanguage(static_cast<Language>(10));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(manager.Language(), Language::Spanish);
    EXPECT_EQ(manager.CurrentLanguage(), Language::Spanish);
}

TEST_F(ChangeLanguageTest, LabelShowsItsAuthoredTextUntilItsFirstFrame) {
    auto& manager = StartManager(Table());
    manager.ChangeLanguage(Language::German);
    // Created after the change, the label never hears that event and must ask the manager for the
    // current language in its first frame.
    auto& label = Label("title", "authored");
    EXPECT_EQ(Shown(label), "authored");
    Frame();
    EXPECT_EQ(Shown(label), "Sandkasten");
    manager.ChangeLanguage(Language::English);
    EXPECT_EQ(Shown(label), "Sandbox");
}

TEST_F(ChangeLanguageTest, MissingTranslationKeepsThePreviousText) {
    auto& manager = StartManager(Table());
    auto& title = Label("title", "authored");
    auto& play = Label("play", "authored");
    auto& unknown = Label("no_such_key", "authored");
    Frame();
    manager.ChangeLanguage(Language::German);
    EXPECT_EQ(Shown(title), "Sandkasten");
    // Title went from Sandbox to Sandkasten and has no French text, so it stays German instead of
    // falling back to English or to its key.
    manager.ChangeLanguage(Language::French);
    EXPECT_EQ(Shown(title), "Sandkasten");
    EXPECT_EQ(Shown(play), "Jouer");
    EXPECT_EQ(Shown(unknown), "authored");
}

TEST_F(ChangeLanguageTest, InactiveLabelFollowsChangesAfterItsFirstFrame) {
    auto& manager = StartManager(Table());
    auto& label = Label("play", "authored");
    Frame();
    // Switching the object off must not end the subscription, otherwise the label would show a
    // stale language when switched on again.
    label.gameObject().SetActive(false);
    manager.ChangeLanguage(Language::French);
    EXPECT_EQ(Shown(label), "Jouer");
}

TEST_F(ChangeLanguageTest, DestroyedLabelStopsListening) {
    auto& manager = StartManager(Table());
    auto& label = Label("play", "authored");
    Frame();
    EXPECT_EQ(manager.onChangeLanguage.ObserverCount(), 1u);
    Tessark::Engine::Destroy(&label.gameObject());
    Frame();
    EXPECT_EQ(manager.onChangeLanguage.ObserverCount(), 0u);
    // Raised once more with the label gone, to show that the event no longer reaches it.
    manager.ChangeLanguage(Language::French);
}

TEST_F(ChangeLanguageTest, CopiedLabelListensOnItsOwn) {
    auto& manager = StartManager(Table());
    auto& label = Label("play", "authored");
    Frame();
    GameObject& copy = Tessark::Engine::Instantiate(label.gameObject(), nullptr);
    auto* copied = copy.GetComponent<LocalizeText>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->_key, "play");
    // Destroyed before its first frame, the copy must not take the original's subscription along.
    Tessark::Engine::Destroy(&copy);
    Frame();
    manager.ChangeLanguage(Language::French);
    EXPECT_EQ(Shown(label), "Jouer");
}

TEST_F(ChangeLanguageTest, CopiedLabelFollowsChangesAfterItsFirstFrame) {
    auto& manager = StartManager(Table());
    auto& label = Label("play", "authored");
    Frame();
    GameObject& copy = Tessark::Engine::Instantiate(label.gameObject(), nullptr);
    // The copy needs a first frame of its own to subscribe, which brings the observer count to
    // two.
    Frame();
    manager.ChangeLanguage(Language::German);
    EXPECT_EQ(copy.GetComponent<Text>()->text, "Spielen");
    EXPECT_EQ(manager.onChangeLanguage.ObserverCount(), 2u);
}

TEST_F(ChangeLanguageTest, LabelShrinksLongWordsButNeverGrowsPastItsAuthoredSize) {
    StartManager(Table());
    // 36 differs from the helper's default of 48, so the expected maximum can only come from this
    // label's own font size.
    auto& label = Label("title", "authored", 36);
    Frame();
    Text* text = label.Text();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->bestFit);
    EXPECT_EQ(text->maxSize, 36);
}

}  // namespace
