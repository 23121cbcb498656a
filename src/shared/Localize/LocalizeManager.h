#pragma once
// The one owner of the interface language: it keeps the word table (text key to one text
// per language), the current language, and the event that tells every localized element
// to redraw when the player picks another language. The current language is stored in
// the save file under "CurrentLanguage", so a restart comes back in the same language.
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/util/Reactive.h"
#include "shared/Localize/Language.h"
#include "shared/Localize/WordData.h"
#include "shared/Util/Singleton.h"

namespace Localize {

class LocalizeManager : public Tessark::Util::Singleton<LocalizeManager> {
public:
    static constexpr const char* CurrentLanguageKey = "CurrentLanguage";
    static constexpr const char* DefaultWordFile = "words/Words";

    // Editor data: every key of the word table (filled from the table when it loads).
    std::vector<std::string> KeyCollection;
    // Raised synchronously inside ChangeLanguage with the new language.
    Tessark::Engine::Subject<Localize::Language> onChangeLanguage;
    // Editor data: the content file the table is read from when none was given; empty: none.
    std::string wordFilePath = DefaultWordFile;
    // Editor data: the store of "CurrentLanguage"; null means the save-file store's default.
    Tessark::Engine::SaveFileStore* store = nullptr;

    // The word of key in language. An unknown key gives the empty text; a key without a
    // text in that language gives no text. There is no fallback to another language.
    bool TryGetWord(Localize::Language language, std::string_view wordKey, std::string& word) const;
    // Makes language current, stores it and raises onChangeLanguage, also when it is current already.
    void ChangeLanguage(Localize::Language language);
    // The language the interface shows now.
    Localize::Language Language() const { return _language; }
    // The stored language (English when nothing or nothing valid is stored).
    Localize::Language CurrentLanguage() const;
    void SetCurrentLanguage(Localize::Language language);
    // Reloads the current language from the store.
    void SetUp() { _language = CurrentLanguage(); }

    // Replaces the word table (the editor's data) and the key list with it.
    void SetWordTable(WordTable table);
    // Reads the table from a content file; a missing or broken file is logged and leaves
    // the table as it was. Returns whether it loaded.
    bool LoadWords(std::string_view contentPath);
    const WordTable& WordDataDictionary() const { return _wordDataDictionary; }

protected:
    void Awake() override;

private:
    Tessark::Engine::SaveFileStore& Store() const;
    WordTable _wordDataDictionary;
    Localize::Language _language = Localize::Language::English;
};

}  // namespace Localize
