#pragma once
// The ten interface languages and the small helpers around them. The numeric values are
// stored in the save file, so they never change; a stored number outside the list is
// refused where it is read.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Localize {

enum class Language : int32_t {
    English = 0,
    German = 1,
    Spanish = 2,
    Indonesia = 3,
    Turkish = 4,
    Vietnamese = 5,
    Malay = 6,
    Polish = 7,
    French = 8,
    Russian = 9,
};

inline constexpr int LanguageCount = 10;

inline constexpr std::array<Language, LanguageCount> AllLanguages{
    Language::English, Language::German,     Language::Spanish, Language::Indonesia, Language::Turkish,
    Language::Vietnamese, Language::Malay,   Language::Polish,  Language::French,    Language::Russian,
};

inline constexpr bool IsValidLanguage(int32_t value) { return value >= 0 && value < LanguageCount; }
inline constexpr bool IsValidLanguage(Language language) { return IsValidLanguage(static_cast<int32_t>(language)); }

// The enumerator's own name ("Indonesia"), for logs and menu data.
inline constexpr std::string_view LanguageName(Language language) {
    constexpr std::array<std::string_view, LanguageCount> names{
        "English", "German", "Spanish", "Indonesia", "Turkish", "Vietnamese", "Malay", "Polish", "French", "Russian"};
    return IsValidLanguage(language) ? names[static_cast<size_t>(language)] : std::string_view{"Unknown"};
}

}  // namespace Localize
