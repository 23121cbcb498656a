/*
 * Turns CSV text into the word table in stages, each of which can refuse the whole text with a
 * reason. Load reads the file and hands it to Parse, which strips the byte order mark, checks the
 * encoding, splits the text into rows and then picks the key and language cells out of each. Bad
 * structure fails the parse, while a row without a key or with a repeated one is merely skipped.
 */
#include "shared/Localize/LocalizeCSVUtil.h"

#include <vector>

#include "engine/Log.h"
#include "engine/util/Resources.h"

namespace Localize {
namespace {

// Byte offset of the first malformed UTF-8 sequence, or npos.
size_t FirstInvalidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
        // stray continuation byte.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length is checked against the end first, so the loop below never reads past the
        // text.
        if (len == 0 || i + len > s.size()) return i;
        unsigned cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return i;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point are not text.
        static constexpr unsigned minForLen[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, below the two-byte minimum of 0x80, and is refused as overlong.
        if (cp < minForLen[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return std::string_view::npos;
}

// Lines count from 1, and an offset that sits on a line break belongs to the line it ends.
size_t LineOf(std::string_view s, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < s.size(); ++i)
        if (s[i] == '\n') ++line;
    return line;
}

// Strips spaces and tabs at both ends only; blanks inside the key stay part of it. A key of blanks
// alone comes back empty.
std::string TrimKey(std::string key) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!key.empty() && blank(key.back())) key.pop_back();
    size_t start = 0;
    while (start < key.size() && blank(key[start])) ++start;
    return key.substr(start);
}

using Row = std::vector<std::string>;

// Splits CSV text into rows of fields: commas between fields, quotes around fields that
// hold commas, quotes or line breaks, a doubled quote for a quote inside them.
std::expected<std::vector<Row>, std::string> SplitRows(std::string_view s) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false;      // inside a quoted field
    // While this is set only a comma or a line break may follow. It also tells a quoted empty
    // field from no field at all at the end of the text.
    bool afterQuote = false;  // a quoted field has just closed
    size_t quoteStart = 0;
    auto endField = [&] {
        row.push_back(std::move(field));
        // A moved-from string has an unspecified value, so it is cleared before the next field is
        // collected.
        field.clear();
        afterQuote = false;
    };
    auto endRow = [&] {
        endField();
        rows.push_back(std::move(row));
        row.clear();
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quoted) {
            if (c != '"') {
                field.push_back(c);
            } else if (i + 1 < s.size() && s[i + 1] == '"') {
                field.push_back('"');
                // Skips the second quote of the pair, so "a ""b""" yields a "b".
                ++i;
            } else {
                quoted = false;
                afterQuote = true;
            }
            continue;
        }
        if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            // Takes CR LF as one break; otherwise each such line would be followed by an empty row
            // and the row numbers would shift.
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            endRow();
        } else if (afterQuote) {
            return std::unexpected("text after a closing quote on line " + std::to_string(LineOf(s, i)));
        } else if (c == '"' && field.empty()) {
            quoted = true;
            quoteStart = i;
        } else {
            field.push_back(c);
        }
    }
    if (quoted) return std::unexpected("quote opened on line " + std::to_string(LineOf(s, quoteStart)) + " is never closed");
    // Adds a last row that has no line break after it. Text that ends in a break leaves nothing
    // pending and gains no extra row.
    if (!field.empty() || !row.empty() || afterQuote) endRow();
    return rows;
}

}  // namespace

std::expected<WordTable, std::string> LocalizeCSVUtil::Parse(std::string_view csv) {
    // The mark has to go before splitting, or it would become part of the first field and hide an
    // opening quote there.
    if (csv.starts_with("\xEF\xBB\xBF")) csv.remove_prefix(3);
    if (csv.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::unexpected("the word file is empty");
    if (size_t bad = FirstInvalidUtf8(csv); bad != std::string_view::npos)
        return std::unexpected("invalid UTF-8 on line " + std::to_string(LineOf(csv, bad)));
    if (csv.find('\0') != std::string_view::npos) return std::unexpected("the word file holds a NUL byte");

    auto rows = SplitRows(csv);
    if (!rows) return std::unexpected(rows.error());

    WordTable table;
    for (size_t r = StartRow; r < rows->size(); ++r) {
        const Row& row = (*rows)[r];
        if (row.size() <= static_cast<size_t>(KeyColumn)) continue;
        std::string key = TrimKey(row[KeyColumn]);
        // Blank lines end here too, since they split into a single empty field.
        if (key.empty()) continue;
        if (table.contains(key)) {
            // The number counts rows from 1, header rows included; it falls behind the text line
            // once a quoted field holds a line break.
            Tessark::Engine::Log::Error("Duplicate word key \"" + key + "\" on row " + std::to_string(r + 1) +
                                        "; the first one is kept");
            continue;
        }
        WordData data;
        for (auto [language, column] : LanguageColumnMap)
            if (static_cast<size_t>(column) < row.size() && !row[column].empty())
                data.LanguageList.emplace(language, row[column]);
        table.emplace(std::move(key), std::move(data));
    }
    return table;
}

std::expected<WordTable, std::string> LocalizeCSVUtil::Load(std::string_view contentPath) {
    auto text = Tessark::Engine::Resources::LoadText(contentPath);
    if (!text) return std::unexpected(text.error());
    auto table = Parse(*text);
    if (!table) return std::unexpected(std::string(contentPath) + ": " + table.error());
    return table;
}

}  // namespace Localize
