#pragma once
// The SDL2 backend, the only code that touches SDL: a window with an accelerated renderer
// (or, without one, a software renderer composing into a canvas of our own that is copied
// to the window's surface each frame; headless, into an offscreen surface with no display
// at all), the event pump that feeds Input, the drawing of a frame's draw list with
// SDL2_ttf text, texture uploads, screenshots, the accelerometer and the sound device.
// Text lines are rendered once and kept as textures while they are drawn; textures are
// uploaded when their pixels changed, once a frame at most.
#include <expected>
#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/Png.h"
#include "engine/ui/DrawList.h"

namespace Tessark::Engine::Sdl {

class SdlPlatform {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool headless = false;
        bool audio = true;
        std::string title = "tessark";
        std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        // Draws every command through SDL as it comes, without leaving out what later
        // opaque draws cover and without the own blend of large translucent fills (the
        // plain picture the faster one is compared with).
        bool drawEveryCommand = false;
        // The software canvas keeps the last frame: a frame draws again only the rows where
        // its list changed (a command added, removed, moved, recoloured, another texture or
        // text) or where its pictures show texel rows that changed; the same list draws
        // nothing. Off, every frame is drawn whole.
        bool keepUnchangedFrames = true;
        // Headless: every frame, changed or not, the whole canvas is copied into a second
        // surface standing for a window's back buffer, as a window presents it.
        bool presentEveryFrame = false;
    };
    static std::expected<std::unique_ptr<SdlPlatform>, std::string> Create(const Options& options);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Reads pending events into Input (window mode); false once the window was closed.
    bool PumpEvents();
    // Draws the list and shows it (window) or keeps it in the offscreen surface.
    void Render(const UI::DrawList& list);
    // The last frame drawn, top row first.
    std::expected<PngImage, std::string> ReadPixels();
    // The last frame presented: the window's surface (software canvas) or, headless with
    // `presentEveryFrame`, its stand-in; top row first.
    std::expected<PngImage, std::string> ReadPresented();
    // Text runs kept rendered (a run unused for 300 frames is dropped).
    size_t cachedTextRuns() const;
    // Texture uploads since the start.
    size_t texturesUploaded() const;
    // How the last frame was drawn: see-through draws (quads, text lines, translucent fills)
    // blended by our own code or by SDL's blitters, pictures drawn straight from their
    // texture's pixels without a scaled copy (and of those, the ones mixed with the one
    // colour of a fill below as they went down), and commands left out because later
    // opaque draws cover them; `fillsMixedIn`: translucent fills mixed into such a picture
    // as it went down, for the part over it.
    struct DrawStats {
        size_t blendedHere = 0;
        size_t blendedBySdl = 0;
        size_t drawnFromTexture = 0;
        size_t mixedOverFill = 0;
        size_t fillsMixedIn = 0;
        // Texel rows of such pictures mixed with the fill's colour afresh (a row whose texels
        // did not change since it was last mixed is not).
        size_t rowsMixed = 0;
        size_t leftOut = 0;
        // Screen rows drawn again, in bands or patches (the whole height when drawn whole); a
        // command drawn in several bands or patches counts once above.
        size_t rowsDrawn = 0;
        // Bands of rows drawn again (dirty rows close together are drawn as one band).
        size_t bands = 0;
        // Small rectangles drawn again outside the bands: the pixels showing the changed
        // texels of a point-filtered picture.
        size_t patches = 0;
    };
    DrawStats lastFrameStats() const;
    // Frames that cost nothing: their list drew no row (the canvas holds the picture) and
    // nothing was presented (the stats above stay those of the frame drawn).
    size_t framesKept() const;
    // Frames copied whole to a window or, headless with `presentEveryFrame`, its stand-in.
    size_t framesPresented() const;
    // Frames that drew any row.
    size_t framesDrawn() const;
    bool HasAccelerometer() const;
    int width() const;
    int height() const;
    // Told when the window is minimised (true) or restored (false).
    std::function<void(bool)> onPause;

private:
    struct Impl;
    explicit SdlPlatform(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Tessark::Engine::Sdl
