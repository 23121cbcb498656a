/*
 * Derives the banner proportions from the current screen's pixel size and reported density, worked
 * out anew on each call.
 */
#include "sdk/local/BannerLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace CorvaneSDK::Local {

bool IsTabletScreen(int widthPx, int heightPx, float dpi) {
    if (dpi <= 1 || widthPx <= 0 || heightPx <= 0) return false;
    float diagonal = std::hypot(widthPx / dpi, heightPx / dpi);
    // Integer division drops the fraction: 2048 x 1536 and 1920 x 1080 both give 1, while 2400 x
    // 1080 gives 2.
    int ratio = std::max(widthPx, heightPx) / std::min(widthPx, heightPx);
    return diagonal > 6.5f && ratio == 1;
}

float BannerAspect() {
    using Tessark::Engine::Screen;
    return IsTabletScreen(Screen::width(), Screen::height(), Screen::reportedDpi()) ? TabletBannerAspect
                                                                                    : PhoneBannerAspect;
}

}  // namespace CorvaneSDK::Local
