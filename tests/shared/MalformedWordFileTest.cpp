/*
 * Feeds damaged word tables to the CSV parser, first directly as text and then through a
 * LocalizeManager that loads them from a temporary content folder. The direct tests check that
 * each refusal carries a readable reason, and that short or overlong rows are accepted. The
 * fixture tests check what the game sees: a logged message, a manager that still works without
 * words, and a reload that keeps the old words when the new file is bad. The log capture has to
 * exist before the load it is meant to record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LocalizeTestSupport.h"
#include "engine/Log.h"
#include "engine/util/Resources.h"
#include "shared/Localize/LocalizeCSVUtil.h"

using namespace LocalizeTest;
using Localize::LocalizeCSVUtil;
using Localize::LocalizeManager;

namespace {

struct BrokenCase {
    const char* name;
    std::string text;
    const char* reason;
};

const std::string Header = "Key,Note,English\n,,en\n";

const BrokenCase BrokenFiles[] = {
    {"unclosed quote", Header + "play,,\"Play\nnext,,Next\n", "quote opened on line 3 is never closed"},
    {"text after quote", Header + "play,,\"Play\"s,x\n", "text after a closing quote on line 3"},
    {"invalid utf8", Header + "play,,Pl\xC3\x28y\n", "invalid UTF-8 on line 3"},
    {"overlong utf8", Header + "play,,\xC0\xAF\n", "invalid UTF-8 on line 3"},
    {"truncated utf8", Header + "play,,Play\xE2\x82", "invalid UTF-8 on line 3"},
    {"empty", "", "the word file is empty"},
    {"blank", " \r\n\n", "the word file is empty"},
    {"nul byte", Header + std::string("play,,Pl\0y\n", 11), "NUL"},
};

TEST(MalformedWordFileTest, BrokenTextIsRefusedWithItsReason) {
    for (const BrokenCase& c : BrokenFiles) {
        auto table = LocalizeCSVUtil::Parse(c.text);
        ASSERT_FALSE(table) << c.name;
        EXPECT_NE(table.error().find(c.reason), std::string::npos) << c.name << ": " << table.error();
    }
}

TEST(MalformedWordFileTest, ShortRowsAndRaggedColumnsAreNotFaults) {
    // The first row has a key and nothing else. The second has 25 cells after its key and note,
    // far more than the header names, and still yields exactly ten entries.
    auto table = LocalizeCSVUtil::Parse(Header + "play\nnext,,Next,,,Weiter,x,y,z,w,v,u,t,s,r,q,p,o,n,m,l,k,j,i,h,g,f\n");
    ASSERT_TRUE(table) << table.error();
    EXPECT_TRUE(table->at("play").LanguageList.empty());
    EXPECT_EQ(table->at("next").LanguageList.size(), 10u);
}

struct BrokenWordFileManager : LocalizeFixture {
    std::filesystem::path contentDir;
    void SetUp() override {
        LocalizeFixture::SetUp();
        contentDir = dir / "content";
        std::filesystem::create_directories(contentDir / "words");
        Tessark::Engine::Resources::SetRoot(contentDir);
    }
    // Binary mode writes the bytes unchanged. The temporary stream closes at the end of the
    // statement, so the text is on disk before a manager reads it, and a second call replaces the
    // file.
    void Write(const std::string& text) { std::ofstream(contentDir / "words" / "Words.csv", std::ios::binary) << text; }
    // The object is inactive while the component is added, so the manager wakes only at the last
    // SetActive, when its store and path are already set. The path has no extension, although the
    // file on disk is Words.csv.
    LocalizeManager& WakeReading(const std::string& path) {
        auto& object = scene->CreateGameObject("LocalizeManager");
        object.SetActive(false);
        auto& manager = object.AddComponent<LocalizeManager>();
        manager.store = store.get();
        manager.wordFilePath = path;
        object.SetActive(true);
        return manager;
    }
};

TEST_F(BrokenWordFileManager, BrokenFileIsLoggedAndTheGameGoesOnWithoutWords) {
    Write(Header + "play,,\"Play\n");
    Tessark::Engine::Log::Capture log;
    auto& manager = WakeReading("words/Words");
    EXPECT_EQ(LocalizeManager::Instance(), &manager);
    EXPECT_TRUE(log.Contains("Could not load the words"));
    EXPECT_TRUE(log.Contains("never closed"));
    // Starting from a non-empty value shows that a failed lookup clears the output string and does
    // not leave it alone.
    std::string word = "stale";
    EXPECT_FALSE(manager.TryGetWord(Language::English, "play", word));
    EXPECT_EQ(word, "");
    manager.ChangeLanguage(Language::German);
    EXPECT_EQ(manager.Language(), Language::German);
}

TEST_F(BrokenWordFileManager, MissingFileIsLogged) {
    Tessark::Engine::Log::Capture log;
    auto& manager = WakeReading("words/Missing");
    EXPECT_TRUE(manager.WordDataDictionary().empty());
    EXPECT_TRUE(log.Contains("Could not load the words"));
}

TEST_F(BrokenWordFileManager, BrokenReloadKeepsTheWordsItHad) {
    Write(Header + "play,,Play\n");
    auto& manager = WakeReading("words/Words");
    ASSERT_EQ(manager.WordDataDictionary().size(), 1u);
    // The quote closes after "Pl" and "ay" follows. The manager must parse the new text completely
    // before it replaces its dictionary, or this failure would lose "Play".
    Write(Header + "play,,\"Pl\"ay\n");
    Tessark::Engine::Log::Capture log;
    EXPECT_FALSE(manager.LoadWords("words/Words"));
    std::string word;
    EXPECT_TRUE(manager.TryGetWord(Language::English, "play", word));
    EXPECT_EQ(word, "Play");
    EXPECT_TRUE(log.Contains("text after a closing quote"));
}

TEST_F(BrokenWordFileManager, PathLeavingTheContentFolderIsRefused) {
    Tessark::Engine::Log::Capture log;
    auto& manager = WakeReading("../SaveFile");
    EXPECT_TRUE(manager.WordDataDictionary().empty());
    EXPECT_TRUE(log.Contains("Could not load the words"));
}

}  // namespace
