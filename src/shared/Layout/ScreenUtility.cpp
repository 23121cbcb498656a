/*
 * Classifies the screen and sizes the banner from its pixel size and density. The overloads with
 * parameters do the arithmetic, and those without pass in the current screen's values. The banner
 * size depends on the device type, which in turn depends on the diagonal in inches. The point
 * conversions stand apart and read the current density on every call.
 */
#include "shared/Layout/ScreenUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace Game::Utilities {

using Tessark::Engine::Screen;
using Tessark::Engine::Vector2;

namespace {
// A reported density of 1 or less is no density at all (desktops report 0).
bool HasDensity(float dpi) { return dpi > 1; }
// Pixels per point: a density of 320 gives 2, so 10 points become 20 pixels.
float PointScale() { return Screen::dpi() / 160.f; }
}  // namespace

float DeviceTypeChecker::DeviceDiagonalSizeInInches(int widthPx, int heightPx, float reportedDpi) {
    if (!HasDensity(reportedDpi)) return 0;
    // 1080 x 1920 at 480 dpi is 2.25 x 4 inches, a diagonal of about 4.6.
    return std::sqrt(std::pow(widthPx / reportedDpi, 2.f) + std::pow(heightPx / reportedDpi, 2.f));
}

ENUM_Device_Type DeviceTypeChecker::GetDeviceType(int widthPx, int heightPx, float reportedDpi) {
    int longSide = std::max(widthPx, heightPx), shortSide = std::min(widthPx, heightPx);
    // Also keeps the integer division below from dividing by zero.
    if (shortSide <= 0) return ENUM_Device_Type::Phone;
    // Integer division drops the fraction: 2048 x 1536 gives 1 and can be a tablet, 2160 x 1080
    // gives 2 and cannot.
    int ratio = longSide / shortSide;
    bool tablet = DeviceDiagonalSizeInInches(widthPx, heightPx, reportedDpi) > TabletMinDiagonalInches && ratio == 1;
    return tablet ? ENUM_Device_Type::Tablet : ENUM_Device_Type::Phone;
}

float DeviceTypeChecker::DeviceDiagonalSizeInInches() {
    return DeviceDiagonalSizeInInches(Screen::width(), Screen::height(), Screen::reportedDpi());
}

ENUM_Device_Type DeviceTypeChecker::GetDeviceType() {
    return GetDeviceType(Screen::width(), Screen::height(), Screen::reportedDpi());
}

Vector2 ScreenUtility::GetBannerSize(int widthPx, int heightPx, float reportedDpi) {
    float scale = (HasDensity(reportedDpi) ? reportedDpi : 160.f) / 160.f;
    // A phone 1080 pixels wide at 480 dpi has scale 3 and w 360, so its banner is 360 x 56.25
    // points.
    float w = widthPx / scale;
    if (DeviceTypeChecker::GetDeviceType(widthPx, heightPx, reportedDpi) == ENUM_Device_Type::Phone)
        return {w, w / 320.f * 50.f};
    return {w, w / 728.f * 90.f};
}

Vector2 ScreenUtility::GetBannerSize() { return GetBannerSize(Screen::width(), Screen::height(), Screen::reportedDpi()); }

float ScreenUtility::ScreenToDPI(float pixels) { return pixels / PointScale(); }
Vector2 ScreenUtility::ScreenToDPI(Vector2 pixels) { return {ScreenToDPI(pixels.x), ScreenToDPI(pixels.y)}; }
float ScreenUtility::DPIToScreen(float points) { return points * PointScale(); }
Vector2 ScreenUtility::DPIToScreen(Vector2 points) { return {DPIToScreen(points.x), DPIToScreen(points.y)}; }

}  // namespace Game::Utilities
