/*
 * Checks how the word sheet becomes a word table, first on short CSV texts and then on the word
 * file the game ships with. Parse skips two header rows, takes the key from the first cell and
 * reads each language from the column that LanguageColumnMap gives it. It returns either a table
 * or an error, so tests assert success before looking inside. The shipped file tests guard the
 * content itself: complete translations, level goals and language names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/util/Resources.h"
#include "shared/Localize/LocalizeCSVUtil.h"
#include "shared/UI/LanguageHandler.h"

using Localize::Language;
using Localize::LocalizeCSVUtil;
using Localize::WordTable;

namespace {

// A row in the sheet's layout: key, note, then each language in its own column.
std::string Row(const std::string& key, std::initializer_list<std::pair<Language, std::string>> texts) {
    // The row has 23 cells, so each mapped column must be below 23. Texts are joined without
    // quoting, so they must not hold commas, quotes or line breaks. For example, "hello" with the
    // English text "Hello" starts as "hello,,Hello," and goes on with empty cells.
    std::vector<std::string> cells(23);
    cells[0] = key;
    for (const auto& [language, text] : texts)
        for (auto [l, column] : LocalizeCSVUtil::LanguageColumnMap)
            if (l == language) cells[column] = text;
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
    return line + "\n";
}

// Two lines, because the parser drops two rows before it looks for words.
const std::string Header = "Key,Note,English\n,,en\n";

TEST(WordTableLoadTest, EachLanguageIsReadFromItsOwnColumn) {
    std::string csv = Header;
    csv += Row("hello", {{Language::English, "Hello"}, {Language::German, "Hallo"}, {Language::Indonesia, "Halo"},
                         {Language::Turkish, "Merhaba"}, {Language::Vietnamese, "Xin chào"},
                         {Language::Spanish, "Hola"}, {Language::Malay, "Helo"}, {Language::Polish, "Cześć"},
                         {Language::French, "Bonjour"}, {Language::Russian, "Привет"}});
    auto table = LocalizeCSVUtil::Parse(csv);
    ASSERT_TRUE(table) << table.error();
    ASSERT_EQ(table->size(), 1u);
    const auto& list = table->at("hello").LanguageList;
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(list.at(Language::Spanish), "Hola");
    EXPECT_EQ(list.at(Language::Vietnamese), "Xin chào");
    EXPECT_EQ(list.at(Language::Russian), "Привет");
    EXPECT_EQ(list.at(Language::Polish), "Cześć");
}

TEST(WordTableLoadTest, HeaderRowsAreSkippedAndEmptyCellsLeaveTheLanguageOut) {
    // The first row looks like a real word and the second is blank. The first must still be
    // dropped, which shows that header rows are skipped by position and not by content.
    std::string csv = Row("header_key", {{Language::English, "not a word"}}) + Row("", {}) +
                      Row("only_two", {{Language::English, "Two"}, {Language::German, "Zwei"}});
    auto table = LocalizeCSVUtil::Parse(csv);
    ASSERT_TRUE(table) << table.error();
    EXPECT_FALSE(table->contains("header_key"));
    ASSERT_TRUE(table->contains("only_two"));
    const auto& list = table->at("only_two").LanguageList;
    // An empty cell adds no entry at all, so a missing translation can be told from an empty text.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(list.contains(Language::French));
}

TEST(WordTableLoadTest, QuotedCellsKeepCommasQuotesAndLineBreaks) {
    // Several rules meet here: the byte order mark is ignored, the blank after the key is trimmed,
    // a doubled quote becomes one, and a CRLF ends a row only outside quotes. Inside quotes it
    // stays part of the text.
    std::string csv = "\xEF\xBB\xBF" + Header + "menu_title , ,\"Save, load\r\nor \"\"quit\"\"\"\r\nnext,,Next\r\n";
    auto table = LocalizeCSVUtil::Parse(csv);
    ASSERT_TRUE(table) << table.error();
    ASSERT_TRUE(table->contains("menu_title"));
    EXPECT_EQ(table->at("menu_title").LanguageList.at(Language::English), "Save, load\r\nor \"quit\"");
    EXPECT_EQ(table->at("next").LanguageList.at(Language::English), "Next");
}

TEST(WordTableLoadTest, RepeatedKeyIsLoggedAndTheFirstKept) {
    Tessark::Engine::Log::Capture log;
    auto table = LocalizeCSVUtil::Parse(Header + Row("play", {{Language::English, "Play"}}) +
                                        Row("play", {{Language::English, "Again"}}));
    ASSERT_TRUE(table) << table.error();
    // The later row does not replace the earlier one, so the order of rows in the sheet decides
    // which text is used.
    EXPECT_EQ(table->at("play").LanguageList.at(Language::English), "Play");
    EXPECT_TRUE(log.Contains("Duplicate word key \"play\""));
}

// The shipped word file: every key has a text in all ten languages.
struct ShippedWords : ::testing::Test {
    // Runs once before the suite's tests, since Load takes a path relative to this root.
    static void SetUpTestSuite() { Tessark::Engine::Resources::SetRoot(TESSARK_CONTENT_DIR); }
};

TEST_F(ShippedWords, LoadsWithEveryLanguageForEveryKey) {
    Tessark::Engine::Log::Capture log;
    auto table = LocalizeCSVUtil::Load("words/Words");
    ASSERT_TRUE(table) << table.error();
    // An almost empty table would let the loop below pass without checking much, so a minimum size
    // is asked for first.
    EXPECT_GT(table->size(), 100u);
    for (const auto& [key, data] : *table) {
        EXPECT_EQ(data.LanguageList.size(), 10u) << key;
        for (const auto& [language, text] : data.LanguageList)
            EXPECT_FALSE(text.empty()) << key << " " << Localize::LanguageName(language);
    }
    EXPECT_FALSE(log.Contains("Duplicate"));
}

TEST_F(ShippedWords, HasTheGoalOfEveryLevelAndTheNameOfEveryMenuLanguage) {
    auto table = LocalizeCSVUtil::Load("words/Words");
    ASSERT_TRUE(table) << table.error();
    for (int level = 1; level <= 20; ++level) EXPECT_TRUE(table->contains("level_" + std::to_string(level))) << level;
    // Collecting the languages in a set exposes a menu that lists one language twice: ten entries
    // with a repeat would give fewer than ten here.
    std::set<Language> named;
    for (const auto& entry : Tessark::UI::LanguageHandler::DefaultDropdownData()) {
        EXPECT_TRUE(table->contains(entry.key)) << entry.key;
        named.insert(entry.language);
    }
    EXPECT_EQ(named.size(), 10u);
}

TEST_F(ShippedWords, LanguageNamesDifferBetweenLanguages) {
    // A name column copied into the wrong language would show one word everywhere.
    auto table = LocalizeCSVUtil::Load("words/Words");
    ASSERT_TRUE(table) << table.error();
    const auto& german = table->at("language_german").LanguageList;
    EXPECT_EQ(german.at(Language::German), "Deutsch");
    EXPECT_EQ(german.at(Language::English), "German");
    EXPECT_EQ(german.at(Language::French), "Allemand");
    EXPECT_EQ(table->at("language_russian").LanguageList.at(Language::Russian), "Русский");
}

}  // namespace
