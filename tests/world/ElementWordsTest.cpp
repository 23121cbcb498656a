/*
 * Checks the shipped element names by joining the palette's items to the rows of the word sheet
 * through each item's language key. The fixture loads both afresh for each of its tests, which
 * then look for missing words, raw asset ids and clashing names. A separate test loads the sheet
 * alone and turns its logged messages into failures.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/util/Resources.h"
#include "shared/Localize/Language.h"
#include "shared/Localize/LocalizeCSVUtil.h"
#include "shared/Localize/LocalizeManager.h"
#include "world/Palette/PaletteContent.h"

using namespace Tessark;
using Localize::Language;
using Localize::LocalizeCSVUtil;

namespace {

// The shipped palette and word sheet, read the way the game reads them.
struct ShippedElementWords : ::testing::Test {
    Data::PaletteContent palette;
    Localize::WordTable words;

    void SetUp() override {
        Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
        palette = Data::PaletteContent::Load();
        // Load errors stop the test here, so a palette that loaded only in part cannot pass
        // unnoticed.
        ASSERT_EQ(palette.errorCount, 0);
        ASSERT_FALSE(palette.items.empty());
        auto table = LocalizeCSVUtil::Load(Localize::LocalizeManager::DefaultWordFile);
        ASSERT_TRUE(table) << table.error();
        words = std::move(*table);
    }

    // The item's word in language, or empty when the sheet has none.
    std::string WordOf(const Data::ElementShopItemSO& item, Language language) const {
        auto entry = words.find(item.languageKey);
        if (entry == words.end()) return {};
        auto text = entry->second.LanguageList.find(language);
        return text == entry->second.LanguageList.end() ? std::string{} : text->second;
    }
};

bool IsBlank(const std::string& s) {
    // An empty string is blank too. The bytes are read as unsigned because isspace is undefined
    // for negative values, which UTF-8 bytes can become as plain char.
    for (unsigned char c : s)
        if (!std::isspace(c)) return false;
    return true;
}

// A PascalCase asset name such as "MoltenGlass": shown as is, it reads as a raw id.
bool HasWordBreak(const std::string& name) {
    // Starts at 1 because each letter is compared with the one before it. "MoltenGlass" matches at
    // i = 6, where "n" meets "G"; "Water" never does.
    for (size_t i = 1; i < name.size(); ++i)
        if (std::islower(static_cast<unsigned char>(name[i - 1])) && std::isupper(static_cast<unsigned char>(name[i])))
            return true;
    return false;
}

TEST_F(ShippedElementWords, EveryPaletteItemIsNamedInEveryLanguage) {
    std::vector<std::string> faults;
    for (const auto& item : palette.items) {
        if (item->languageKey != "element_" + item->name)
            faults.push_back(item->name + ": word key is \"" + item->languageKey + "\"");
        if (!words.contains(item->languageKey)) {
            faults.push_back(item->name + ": no row \"" + item->languageKey + "\"");
            // Without a row every language would be missing, and one fault would be listed again
            // for each of them.
            continue;
        }
        for (Language language : Localize::AllLanguages)
            if (IsBlank(WordOf(*item, language)))
                faults.push_back(item->name + ": no " + std::string(Localize::LanguageName(language)) + " word");
    }
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
}

TEST_F(ShippedElementWords, EnglishNamesAreWordsNotAssetIds) {
    for (const auto& item : palette.items) {
        // A one-word name such as "Water" may rightly equal its English word, so it is not
        // checked.
        if (!HasWordBreak(item->name)) continue;
        EXPECT_NE(WordOf(*item, Language::English), item->name) << item->name << " shows its asset id";
    }
}

TEST_F(ShippedElementWords, NoTwoItemsShareANameInOneLanguage) {
    for (Language language : Localize::AllLanguages) {
        // A new map for each language: the same spelling in two languages is no clash.
        std::map<std::string, std::string> owner;
        for (const auto& item : palette.items) {
            std::string word = WordOf(*item, language);
            // Missing words are skipped, or two of them would be reported as sharing a name.
            if (word.empty()) continue;
            // emplace keeps the first entry, so on a clash it->second still names the item that
            // took the word first.
            auto [it, added] = owner.emplace(word, item->name);
            EXPECT_TRUE(added) << Localize::LanguageName(language) << " \"" << word << "\" names both " << it->second
                               << " and " << item->name;
        }
    }
}

TEST(ElementWordSheet, LoadsWithoutLoggedFaults) {
    Engine::Resources::SetRoot(TESSARK_CONTENT_DIR);
    // The capture has to exist before Load to collect what loading logs.
    Engine::Log::Capture capture;
    auto table = LocalizeCSVUtil::Load(Localize::LocalizeManager::DefaultWordFile);
    ASSERT_TRUE(table) << table.error();
    // A repeated key is only logged (the first row wins), so a second element row would hide here.
    for (const auto& message : capture.Messages()) ADD_FAILURE() << message;
}

}  // namespace
