#pragma once
// One entry of the word table: the texts of one key, one per language. A language may be
// missing, and a missing language is never filled from another one.
#include <map>
#include <string>

#include "shared/Localize/Language.h"

namespace Localize {

struct WordData {
    std::map<Language, std::string> LanguageList;
};

// The word table: text key to its texts.
using WordTable = std::map<std::string, WordData, std::less<>>;

// Editor leftovers kept as names only; nothing at run time uses them.
class LocalizeListener {};
class WordDictionary {};

}  // namespace Localize
