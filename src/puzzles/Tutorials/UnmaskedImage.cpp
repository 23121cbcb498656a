/*
 * Fills a rectangle around a hole; HoleIn serves both the drawing and the touch test, so the
 * visible gap and the touchable one agree.
 */
#include "puzzles/Tutorials/UnmaskedImage.h"

namespace Tessark::Tutorials {

Engine::Rect UnmaskedImage::HoleIn(const Engine::Rect& screenRect) const {
    if (!unmask || !unmask->isActiveAndEnabled()) return {};
    return screenRect.Intersect(Engine::UI::ScreenRect(unmask->gameObject()));
}

void UnmaskedImage::Populate(Engine::UI::DrawList& out, const Engine::Rect& r, float alpha) const {
    Engine::Color tint = color;
    tint.a *= alpha;
    if (tint.a <= 0) return;
    auto fill = [&](Engine::Rect part) {
        if (part.width <= 0 || part.height <= 0) return;
        Engine::UI::DrawCommand cmd;
        cmd.kind = Engine::UI::DrawCommand::Kind::Rect;
        cmd.rect = part;
        cmd.color = tint;
        out.push_back(std::move(cmd));
    };
    Engine::Rect hole = HoleIn(r);
    if (hole.width <= 0 || hole.height <= 0) {
        fill(r);
        return;
    }
    // The strips never overlap, since a translucent tint would darken twice there. For a 100 by
    // 100 image at the origin with a 40 by 10 hole at (20, 30), they measure 100x30, 100x60, 20x10
    // and 40x10.
    fill({r.x, r.y, r.width, hole.y - r.y});                                  // below
    fill({r.x, hole.yMax(), r.width, r.yMax() - hole.yMax()});                // above
    fill({r.x, hole.y, hole.x - r.x, hole.height});                           // left
    fill({hole.xMax(), hole.y, r.xMax() - hole.xMax(), hole.height});         // right
}

}  // namespace Tessark::Tutorials
