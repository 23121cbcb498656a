// Headless platforms and frame comparisons shared by the drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "engine/graphics/Png.h"
#include "engine/sdl/SdlPlatform.h"

namespace Tessark::Testing {

// A headless platform of that size; `drawEveryCommand` makes the reference that SDL draws
// command by command.
inline std::unique_ptr<Engine::Sdl::SdlPlatform> HeadlessPlatform(int w, int h, bool drawEveryCommand = false,
                                                                  bool keepUnchangedFrames = true) {
    Engine::Sdl::SdlPlatform::Options o;
    o.headless = true;
    o.width = w;
    o.height = h;
    o.drawEveryCommand = drawEveryCommand;
    o.keepUnchangedFrames = keepUnchangedFrames;
    auto p = Engine::Sdl::SdlPlatform::Create(o);
    EXPECT_TRUE(p) << p.error();
    return p ? std::move(*p) : nullptr;
}

// Bytes that differ between two frames; frames of other sizes differ wholly.
inline size_t Differing(const Engine::PngImage& a, const Engine::PngImage& b) {
    if (a.rgba.size() != b.rgba.size()) return a.rgba.size() + b.rgba.size();
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i];
    return n;
}

}  // namespace Tessark::Testing
