/*
 * Holds the word table and the current language, and passes language changes on to subscribers.
 * Waking reads the stored language and loads the words, without raising the event. ChangeLanguage
 * is the path that updates memory, the store and the listeners together, whereas
 * SetCurrentLanguage writes the store alone. Lookups read just the table and take the language as
 * an argument, so they do not depend on the current one.
 */
#include "shared/Localize/LocalizeManager.h"

#include "engine/Log.h"
#include "shared/Localize/LocalizeCSVUtil.h"

namespace Localize {
using Tessark::Engine::Log::Error;

void LocalizeManager::Awake() {
    Singleton::Awake();
    // An instance that is not the registered singleton stops here and neither reads the store nor
    // loads words.
    if (Instance() != this) return;
    _language = CurrentLanguage();
    // A table that was set before waking is kept, and the file is not read.
    if (_wordDataDictionary.empty() && !wordFilePath.empty()) LoadWords(wordFilePath);
}

bool LocalizeManager::TryGetWord(Localize::Language language, std::string_view wordKey, std::string& word) const {
    auto entry = _wordDataDictionary.find(wordKey);
    if (entry == _wordDataDictionary.end()) {
        // Both kinds of miss empty the output, so the caller never sees a word left over from an
        // earlier lookup.
        word.clear();
        return false;
    }
    auto text = entry->second.LanguageList.find(language);
    if (text == entry->second.LanguageList.end()) {
        word.clear();
        return false;
    }
    word = text->second;
    return true;
}

void LocalizeManager::ChangeLanguage(Localize::Language language) {
    if (!IsValidLanguage(language)) {
        Error("ChangeLanguage: no language " + std::to_string(static_cast<int32_t>(language)));
        return;
    }
    _language = language;
    SetCurrentLanguage(language);
    // Raised last, so a listener that asks for Language() or the stored value already gets the new
    // one.
    onChangeLanguage.OnNext(language);
}

Tessark::Engine::SaveFileStore& LocalizeManager::Store() const {
    return store ? *store : Tessark::Engine::SaveFileStore::Default();
}

Localize::Language LocalizeManager::CurrentLanguage() const {
    int32_t stored = Store().Load<int32_t>(CurrentLanguageKey, static_cast<int32_t>(Localize::Language::English));
    // The number is checked before the cast, as the save may hold any integer. The bad value is
    // not overwritten here.
    if (!IsValidLanguage(stored)) {
        Error("Stored language " + std::to_string(stored) + " is not a language; English is used");
        return Localize::Language::English;
    }
    return static_cast<Localize::Language>(stored);
}

void LocalizeManager::SetCurrentLanguage(Localize::Language language) {
    Store().Save(CurrentLanguageKey, static_cast<int32_t>(language));
}

void LocalizeManager::SetWordTable(WordTable table) {
    _wordDataDictionary = std::move(table);
    // The key list is rebuilt from the new table, so it keeps no keys of the old one.
    KeyCollection.clear();
    KeyCollection.reserve(_wordDataDictionary.size());
    for (const auto& [key, data] : _wordDataDictionary) KeyCollection.push_back(key);
}

bool LocalizeManager::LoadWords(std::string_view contentPath) {
    auto table = LocalizeCSVUtil::Load(contentPath);
    if (!table) {
        Error("Could not load the words: " + table.error());
        // Returns before the table is touched, which is how a failed load leaves the earlier words
        // in use.
        return false;
    }
    SetWordTable(std::move(*table));
    return true;
}

}  // namespace Localize
