/*
 * Checks word lookup by language and key on a small table built in memory. TryGetWord answers
 * whether the word exists and writes the result to its last argument, which becomes empty when
 * nothing is found. Most tests preset that argument to "stale", so that text left over from before
 * would be noticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "LocalizeTestSupport.h"

using namespace LocalizeTest;

namespace {

struct WordCase {
    Language language;
    const char* word;
};

const WordCase PlayWords[] = {
    {Language::English, "Play"},   {Language::German, "Spielen"},   {Language::Spanish, "Jugar"},
    {Language::Indonesia, "Main"}, {Language::Turkish, "Oyna"},     {Language::Vietnamese, "Chơi"},
    {Language::Malay, "Bermain"},  {Language::Polish, "Graj"},      {Language::French, "Jouer"},
    {Language::Russian, "Играть"},
};

Localize::WordTable PlayTable() {
    Localize::WordTable table;
    for (const WordCase& c : PlayWords) table["play"].LanguageList[c.language] = c.word;
    // This key has only two of the ten languages, which gives the missing translation test a known
    // key without a French text.
    table["greeting"].LanguageList[Language::English] = "Hello";
    table["greeting"].LanguageList[Language::German] = "Hallo";
    return table;
}

struct TryGetWordTest : LocalizeFixture {};

TEST_F(TryGetWordTest, EveryLanguageGetsItsOwnWord) {
    auto& manager = StartManager(PlayTable());
    for (const WordCase& c : PlayWords) {
        std::string word = "stale";
        EXPECT_TRUE(manager.TryGetWord(c.language, "play", word)) << Localize::LanguageName(c.language);
        EXPECT_EQ(word, c.word);
    }
}

TEST_F(TryGetWordTest, UnknownKeyAnswersFalseWithTheEmptyText) {
    auto& manager = StartManager(PlayTable());
    std::string word = "stale";
    EXPECT_FALSE(manager.TryGetWord(Language::English, "no_such_key", word));
    EXPECT_EQ(word, "");
    EXPECT_FALSE(manager.TryGetWord(Language::English, "", word));
}

TEST_F(TryGetWordTest, MissingTranslationDoesNotFallBackToAnotherLanguage) {
    auto& manager = StartManager(PlayTable());
    std::string word = "stale";
    EXPECT_FALSE(manager.TryGetWord(Language::French, "greeting", word));
    // The caller's old text is overwritten even on failure, so a label cannot keep showing a
    // previous word.
    EXPECT_EQ(word, "");
    EXPECT_TRUE(manager.TryGetWord(Language::German, "greeting", word));
    EXPECT_EQ(word, "Hallo");
}

TEST_F(TryGetWordTest, KeysAreExactAndCaseSensitive) {
    auto& manager = StartManager(PlayTable());
    std::string word;
    EXPECT_FALSE(manager.TryGetWord(Language::English, "Play", word));
    // Lookup does not trim the key, so a trailing blank makes it a different one.
    EXPECT_FALSE(manager.TryGetWord(Language::English, "play ", word));
}

TEST_F(TryGetWordTest, KeyCollectionListsTheTable) {
    auto& manager = StartManager(PlayTable());
    // "play" was added to the table first, yet the list is expected in alphabetical order.
    EXPECT_EQ(manager.KeyCollection, (std::vector<std::string>{"greeting", "play"}));
}

}  // namespace
