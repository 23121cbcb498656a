/*
 * Holds the text measurer in use, the pool of draw commands and the line breaking that text layout
 * shares. A character-counting measurer serves until another one is set, and a generation number
 * tells cached layouts that their measurements are out of date. WrapText takes its measurer as an
 * argument, so it does not depend on the one set here.
 */
#include <cstdint>

#include "engine/ui/DrawList.h"

namespace Tessark::Engine::UI {
namespace {
class StandInMeasurer final : public ITextMeasurer {
public:
    float Width(const std::string& utf8, float fontSize, bool bold) override {
        size_t chars = 0;
        for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
        return chars * fontSize * (bold ? 0.55f : 0.5f);
    }
};
StandInMeasurer g_standIn;
ITextMeasurer* g_measurer = &g_standIn;
uint64_t g_measurerGeneration = 1;

size_t NextCharEnd(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}
}  // namespace

ITextMeasurer& TextMeasurer() { return *g_measurer; }
void SetTextMeasurer(ITextMeasurer* m) {
    g_measurer = m ? m : &g_standIn;
    ++g_measurerGeneration;
}
uint64_t TextMeasurerGeneration() { return g_measurerGeneration; }

// Slots left over from earlier use are taken again before the pool grows, so the fields must be
// put back to their defaults here. A Text command keeps its old lines until the caller assigns new
// ones.
DrawCommand& DrawList::Add(DrawCommand::Kind kind) {
    if (_used == _slots.size()) _slots.emplace_back();
    DrawCommand& c = _slots[_used++];
    c.kind = kind;
    c.rect = {};
    c.color = Color::White();
    c.texture.reset();
    c.uv = {0, 0, 1, 1};
    c.vertices.clear();
    if (kind != DrawCommand::Kind::Text) c.lines.clear();
    c.fontSize = 0;
    c.bold = false;
    c.alignment = TextAnchor::MiddleCenter;
    return c;
}

void DrawList::push_back(DrawCommand command) {
    if (_used == _slots.size()) _slots.emplace_back();
    _slots[_used++] = std::move(command);
}

// With 5 units a character and a width of 20, "abcdef g" gives "abcd" and "ef g": the rest of a
// cut word stays open for the next one. Empty text gives one empty line, and a width of 0 or less
// breaks only at newlines.
std::vector<std::string> WrapText(const std::string& text, float size, bool bold, float maxWidth, ITextMeasurer& m) {
    // The same allowance the best-fit search measures with: a rectangle's width computed as
    // 25.999998 still takes a word 26 wide.
    const float room = maxWidth + 0.01f;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (m.Width(candidate, size, bold) <= room || maxWidth <= 0) {
                line = candidate;
            } else {
                if (!line.empty()) lines.push_back(line);
                line.clear();
                // A word wider than the line is cut between characters.
                std::string piece;
                for (size_t c = 0; c < word.size();) {
                    size_t e = NextCharEnd(word, c);
                    std::string next = piece + word.substr(c, e - c);
                    // A piece takes at least one character, however narrow the line.
                    if (!piece.empty() && m.Width(next, size, bold) > room) {
                        lines.push_back(piece);
                        piece = word.substr(c, e - c);
                    } else {
                        piece = next;
                    }
                    c = e;
                }
                line = piece;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace Tessark::Engine::UI
