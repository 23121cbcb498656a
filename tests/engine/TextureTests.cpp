/*
 * Checks PNG conversion, the texture's change counter, camera mapping and input state without a
 * window. Textures count rows from the bottom and PNG from the top, so encoding and loading must
 * each flip the picture. The version number rises when pixels change, which is how the tests tell
 * an applied picture from a skipped one. Screen and Input are static, so tests set them up before
 * use.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/graphics/Png.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"

using namespace Tessark::Engine;

TEST(Png, EncodeThenDecodeGivesTheSamePixelsAndTexturesKeepRowZeroAtTheBottom) {
    Texture2D t(3, 2);
    t.SetPixel(0, 0, {255, 0, 0, 255});    // bottom left
    t.SetPixel(2, 1, {0, 0, 255, 128});    // top right
    auto png = t.EncodeToPNG();
    ASSERT_TRUE(png.has_value());
    auto img = DecodePng(*png);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    // PNG rows run from the top: the bottom-left texel is the first pixel of the last row.
    EXPECT_EQ(img->rgba[(1 * 3 + 0) * 4 + 0], 255);
    // The top-right texel is the third pixel of the first PNG row, so its alpha is byte 2 * 4 + 3
    // = 11.
    EXPECT_EQ(img->rgba[(0 * 3 + 2) * 4 + 3], 128);
    // Starts at another size on purpose: LoadImage must take on the picture's 3 x 2 for the pixels
    // below to exist.
    Texture2D back(1, 1);
    uint64_t before = back.version();
    ASSERT_TRUE(back.LoadImage(*png).has_value());
    EXPECT_GT(back.version(), before);
    EXPECT_EQ(back.GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(back.GetPixel(2, 1), (Color32{0, 0, 255, 128}));
}

TEST(Texture, ApplyPixelsTakesAndAppliesOnlyAChangedPictureOfItsOwnSize) {
    Texture2D t(2, 2);
    std::vector<Color32> picture(4, Color32{1, 2, 3, 255});
    uint64_t v = t.version();
    EXPECT_TRUE(t.ApplyPixels(picture));
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.GetPixel(1, 1), (Color32{1, 2, 3, 255}));
    v = t.version();
    EXPECT_FALSE(t.ApplyPixels(picture)) << "the same picture was applied again";
    EXPECT_EQ(t.version(), v);
    // Index 3 of a 2 x 2 picture is x = 1, y = 1, so changing a single pixel must be enough to
    // count as a new picture.
    picture[3] = {9, 9, 9, 9};
    EXPECT_TRUE(t.ApplyPixels(picture));
    EXPECT_GT(t.version(), v);
    EXPECT_EQ(t.GetPixel(1, 1), (Color32{9, 9, 9, 9}));
    v = t.version();
    // Three pixels cannot fill a 2 x 2 texture, so the call must change neither the pixels nor the
    // version.
    std::vector<Color32> other(3, Color32{7, 7, 7, 7});
    EXPECT_FALSE(t.ApplyPixels(other));
    EXPECT_EQ(t.version(), v);
    EXPECT_EQ(t.GetPixel(0, 0), (Color32{1, 2, 3, 255}));
}

TEST(Png, GarbageIsAnErrorNotACrash) {
    std::vector<uint8_t> junk{0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(DecodePng(junk).has_value());
    // A complete signature followed by a chunk length that stops after three of its four bytes.
    std::vector<uint8_t> header{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0};
    EXPECT_FALSE(DecodePng(header).has_value());
    // 2 x 2 RGBA pixels need 16 bytes and only 3 are given.
    EXPECT_FALSE(EncodePng(PngImage{2, 2, {1, 2, 3}}).has_value());
}

TEST(Camera, ScreenAndWorldPointsMapBothWays) {
    FrameLoop loop;
    Screen::Set(540, 960);
    loop.scenes().Register("S", [](Scene& s) { s.CreateGameObject("Cam").AddComponent<Camera>().orthographicSize = 4.8f; });
    loop.scenes().LoadScene("S");
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 centre = cam->ScreenToWorldPoint({270, 480, 0});
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    Vector3 top = cam->ScreenToWorldPoint({540, 960, 0});
    // orthographicSize is half the visible height, so the top edge is at 4.8 and the right edge at
    // 4.8 * 540 / 960 = 2.7.
    EXPECT_NEAR(top.y, 4.8f, 1e-5);
    EXPECT_NEAR(top.x, 2.7f, 1e-5);
    Vector3 back = cam->WorldToScreenPoint({1, -2, 0});
    Vector3 again = cam->ScreenToWorldPoint(back);
    EXPECT_NEAR(again.x, 1, 1e-4);
    EXPECT_NEAR(again.y, -2, 1e-4);
}

TEST(Input, PointerEdgesLastOneFrameAndArrowKeysTilt) {
    Input::Reset();
    Input::BeginFrame();
    Input::PointerDown({5, 6});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 1);
    // A new frame clears the pressed edge but keeps the button held.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::PointerUp({5, 6});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
    Input::KeyDown(KeyCode::RightArrow);
    Input::ApplyArrowKeyTilt(0.5f);
    EXPECT_FLOAT_EQ(Input::tiltDegrees(), 45);
    // The sine of 45 degrees is about 0.707, just above this bound.
    EXPECT_GT(Input::acceleration().x, 0.7f);
    EXPECT_EQ(KeyFromName("space"), KeyCode::Space);
    EXPECT_EQ(KeyFromName("T"), KeyCode::T);
    EXPECT_EQ(KeyFromName("nope"), KeyCode::None);
}

namespace {

TEST(PngLimits, APictureLargerThanAllowedIsRefusedFromItsHeader) {
    Tessark::Engine::PngImage image;
    image.width = 200;
    image.height = 10;
    image.rgba.assign(200 * 10 * 4, 128);
    auto png = Tessark::Engine::EncodePng(image);
    ASSERT_TRUE(png.has_value());
    EXPECT_TRUE(Tessark::Engine::DecodePng(*png).has_value());
    // The same bytes decoded under the default limits; at 192 the width of 200 is too much.
    auto refused = Tessark::Engine::DecodePng(*png, 192, 4096);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(refused.error().find("out of range"), std::string::npos) << refused.error();
    // A header claiming 16384 x 16384 over a broken body costs nothing.
    std::vector<uint8_t> claim = *png;
    const uint8_t side[4] = {0, 0, 0x40, 0};
    // Width follows the 8-byte signature, 4-byte length and 4-byte chunk type, at byte 16, and
    // height is at 20. Both are big-endian, so 0x4000 is 16384.
    std::copy(side, side + 4, claim.begin() + 16);
    std::copy(side, side + 4, claim.begin() + 20);
    claim.resize(100);
    EXPECT_FALSE(Tessark::Engine::DecodePng(claim).has_value());
}

}  // namespace
