#pragma once
// Builds the word table from the words spreadsheet saved as CSV (UTF-8). The sheet keeps
// the text key in its first column and each language in the column of LanguageColumnMap;
// the rows before StartRow are headers. An empty cell means "not translated", so that
// language is left out of the key's entry.
#include <array>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

#include "shared/Localize/WordData.h"

namespace Localize {

struct LocalizeCSVUtil {
    static constexpr int KeyColumn = 0;
    static constexpr int StartRow = 2;
    static constexpr std::array<std::pair<Language, int>, LanguageCount> LanguageColumnMap{{
        {Language::English, 2},
        {Language::German, 5},
        {Language::Indonesia, 9},
        {Language::Turkish, 10},
        {Language::Vietnamese, 13},
        {Language::Spanish, 14},
        {Language::Malay, 17},
        {Language::Polish, 18},
        {Language::French, 19},
        {Language::Russian, 22},
    }};

    // The word table of a CSV text, or why the text is refused (with its line). A repeated
    // key is logged and the first row of it kept.
    static std::expected<WordTable, std::string> Parse(std::string_view csv);
    // Parse over a content file ("words/Words"); a missing or refused file gives the reason.
    static std::expected<WordTable, std::string> Load(std::string_view contentPath);
};

}  // namespace Localize
