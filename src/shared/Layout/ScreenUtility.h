#pragma once
// The device facts the layout is built on: whether the screen is a phone or a tablet, and
// the banner ad's size in density-independent points (1/160 inch) with the conversions
// between points and pixels. This is the game's one statement of the phone-or-tablet
// rule; the pure overloads take the screen's numbers so the rule can be checked anywhere.
#include "engine/core/Math.h"

namespace Game::Utilities {

enum class ENUM_Device_Type { Tablet = 0, Phone = 1 };

class DeviceTypeChecker {
public:
    static constexpr float TabletMinDiagonalInches = 6.5f;

    // sqrt((width / dpi)^2 + (height / dpi)^2); 0 when the screen reports no density.
    static float DeviceDiagonalSizeInInches(int widthPx, int heightPx, float reportedDpi);
    // A tablet has a diagonal above 6.5 inches and a long side less than twice the short
    // one; a screen that reports no density (a desktop window) plays as a phone.
    static ENUM_Device_Type GetDeviceType(int widthPx, int heightPx, float reportedDpi);

    // The current screen.
    static float DeviceDiagonalSizeInInches();
    static ENUM_Device_Type GetDeviceType();
};

class ScreenUtility {
public:
    // The banner strip: 320 x 50 points scaled to the width on phones, 728 x 90 on tablets.
    static Tessark::Engine::Vector2 GetBannerSize(int widthPx, int heightPx, float reportedDpi);
    static Tessark::Engine::Vector2 GetBannerSize();

    // Pixels to points and back at the current screen's density (160 when it reports none,
    // so that points and pixels agree).
    static float ScreenToDPI(float pixels);
    static Tessark::Engine::Vector2 ScreenToDPI(Tessark::Engine::Vector2 pixels);
    static float DPIToScreen(float points);
    static Tessark::Engine::Vector2 DPIToScreen(Tessark::Engine::Vector2 points);
};

}  // namespace Game::Utilities
