#pragma once
// Banner proportions for the screen the program runs on: the standard 320 x 50 strip on
// phones and 728 x 90 on tablets. A tablet is a screen of more than 6.5 inches whose long
// side is less than twice its short side; a screen that reports no density stands for a
// phone, since desktop windows report none and play the phone layout.
namespace CorvaneSDK::Local {

constexpr float PhoneBannerAspect = 320.f / 50.f;
constexpr float TabletBannerAspect = 728.f / 90.f;

// dpi <= 1 means the screen did not report a density.
bool IsTabletScreen(int widthPx, int heightPx, float dpi);
// Width over height of a banner strip on the current screen.
float BannerAspect();

}  // namespace CorvaneSDK::Local
