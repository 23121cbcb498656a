/*
 * Checks how the chosen language is kept in the store under "CurrentLanguage" and read back when a
 * manager wakes. Restart drops the running manager but keeps the store, so the next StartManager
 * acts like a new launch of the game. One manager at a time is published as the instance; a second
 * one destroys itself.
 */
#include <gtest/gtest.h>

#include "LocalizeTestSupport.h"
#include "engine/Log.h"

using namespace LocalizeTest;
using Localize::LocalizeManager;

namespace {

struct StoredLanguageTest : LocalizeFixture {};

TEST_F(StoredLanguageTest, FirstRunStartsInEnglish) {
    auto& manager = StartManager({});
    EXPECT_EQ(manager.Language(), Language::English);
    EXPECT_EQ(manager.CurrentLanguage(), Language::English);
    // Falling back to English writes nothing, so a first run can still be told from a chosen
    // English.
    EXPECT_FALSE(store->KeyExists("CurrentLanguage"));
}

TEST_F(StoredLanguageTest, ChosenLanguageComesBackAfterRestart) {
    StartManager({}).ChangeLanguage(Language::French);
    // The language is stored as its enum number, 8 for French, so renumbering the enum would
    // change what existing stores mean.
    EXPECT_EQ(store->Load<int>("CurrentLanguage", -1), 8);
    Restart();
    EXPECT_EQ(LocalizeManager::Instance(), nullptr);
    auto& manager = StartManager({});
    EXPECT_EQ(manager.Language(), Language::French);
}

TEST_F(StoredLanguageTest, EveryLanguageSurvivesARestart) {
    for (Language language : Localize::AllLanguages) {
        StartManager({}).ChangeLanguage(language);
        Restart();
        EXPECT_EQ(StartManager({}).Language(), language) << Localize::LanguageName(language);
        // Without this second restart the manager of the next round would be a duplicate and
        // remove itself.
        Restart();
    }
}

TEST_F(StoredLanguageTest, StoredNumberOutsideTheLanguagesIsLoggedAndEnglishUsed) {
    store->Save("CurrentLanguage", 42);
    Tessark::Engine::Log::Capture log;
    auto& manager = StartManager({});
    EXPECT_EQ(manager.Language(), Language::English);
    EXPECT_TRUE(log.Contains("Stored language 42"));
}

TEST_F(StoredLanguageTest, SetUpReloadsTheStoredLanguage) {
    auto& manager = StartManager({});
    // The current language is changed here without touching the one in use, which follows only
    // when SetUp reads it again.
    manager.SetCurrentLanguage(Language::Polish);
    EXPECT_EQ(manager.Language(), Language::English);
    manager.SetUp();
    EXPECT_EQ(manager.Language(), Language::Polish);
}

TEST_F(StoredLanguageTest, DuplicateManagerDestroysItselfAndLeavesTheFirst) {
    auto& first = StartManager({});
    store->Save("CurrentLanguage", static_cast<int>(Language::Turkish));
    auto& second = StartManager({}, "SecondManager");
    EXPECT_EQ(LocalizeManager::Instance(), &first);
    EXPECT_TRUE(second.gameObject().IsDestroyPending());
    // The duplicate reads nothing: the published one keeps the language it woke with.
    EXPECT_EQ(first.Language(), Language::English);
    // Destruction is carried out during the frame; the dying duplicate must not clear the
    // published instance.
    Frame();
    EXPECT_EQ(LocalizeManager::Instance(), &first);
}

TEST_F(StoredLanguageTest, KeptAcrossSceneLoadsWhenFlagged) {
    auto& object = scene->CreateGameObject("Kept");
    // Kept inactive until its fields are set, so the manager wakes with the store and the keep
    // flag already in place.
    object.SetActive(false);
    auto& manager = object.AddComponent<LocalizeManager>();
    manager.wordFilePath.clear();
    manager.store = store.get();
    manager.isDontDestroyOnLoad = true;
    object.SetActive(true);
    loop->scenes().Register("GameplayScene", [](Tessark::Engine::Scene&) {});
    loop->scenes().LoadScene("GameplayScene");
    Frame();
    EXPECT_EQ(LocalizeManager::Instance(), &manager);
}

}  // namespace
