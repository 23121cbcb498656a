#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "shared/Layout/ScreenUtility.h"

using namespace Game::Utilities;
using Tessark::Engine::Screen;

namespace {

struct DeviceCase {
    const char* name;
    int width, height;
    float dpi;
    ENUM_Device_Type type;
    float bannerWidth, bannerHeight;
};

class DeviceCases : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceCases, TypeAndBannerSizeFollowTheScreen) {
    const DeviceCase& c = GetParam();
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(c.width, c.height, c.dpi), c.type);
    auto banner = ScreenUtility::GetBannerSize(c.width, c.height, c.dpi);
    EXPECT_NEAR(banner.x, c.bannerWidth, 0.05f);
    EXPECT_NEAR(banner.y, c.bannerHeight, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DeviceCases,
    ::testing::Values(
        // 6.27 inches: a phone, whose banner is 320 x 50 scaled to the width.
        DeviceCase{"TallPhone", 1080, 2400, 420, ENUM_Device_Type::Phone, 411.43f, 64.29f},
        // 12.6 inches, sides 1 : 1.6: a tablet, whose banner is 728 x 90 scaled.
        DeviceCase{"Tablet", 1600, 2560, 240, ENUM_Device_Type::Tablet, 1066.67f, 131.87f},
        // Large but twice as long as wide: still a phone.
        DeviceCase{"LongLargeScreen", 1200, 2400, 180, ENUM_Device_Type::Phone, 1066.67f, 166.67f},
        // Landscape reads the same as portrait.
        DeviceCase{"LandscapeTablet", 2560, 1600, 240, ENUM_Device_Type::Tablet, 1706.67f, 210.99f},
        // No density reported (a desktop window): a phone, points equal pixels.
        DeviceCase{"NoDensity", 540, 960, 0, ENUM_Device_Type::Phone, 540, 84.375f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceTypeChecker, DiagonalIsMeasuredInInches) {
    EXPECT_NEAR(DeviceTypeChecker::DeviceDiagonalSizeInInches(1080, 2400, 420), 6.27f, 0.01f);
    EXPECT_NEAR(DeviceTypeChecker::DeviceDiagonalSizeInInches(1600, 2560, 240), 12.58f, 0.01f);
    EXPECT_GT(DeviceTypeChecker::DeviceDiagonalSizeInInches(1200, 2400, 180), 6.5f);
}

TEST(DeviceTypeChecker, TabletNeedsBothTheSizeAndTheProportions) {
    // Tablet proportions on a small screen: a phone.
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(768, 1024, 326), ENUM_Device_Type::Phone);
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(1536, 2048, 326), ENUM_Device_Type::Tablet);
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(0, 0, 320), ENUM_Device_Type::Phone);
}

TEST(ScreenUtility, PointsAndPixelsConvertAtTheScreenDensity) {
    Screen::Set(1080, 2400, 420);
    EXPECT_FLOAT_EQ(ScreenUtility::DPIToScreen(160.f), 420.f);
    EXPECT_FLOAT_EQ(ScreenUtility::ScreenToDPI(420.f), 160.f);
    auto back = ScreenUtility::ScreenToDPI(ScreenUtility::DPIToScreen(Tessark::Engine::Vector2{50, 64}));
    EXPECT_NEAR(back.x, 50, 1e-4);
    EXPECT_NEAR(back.y, 64, 1e-4);
    EXPECT_EQ(DeviceTypeChecker::GetDeviceType(), ENUM_Device_Type::Phone);
    EXPECT_NEAR(ScreenUtility::GetBannerSize().y, 64.29f, 0.01f);
    Screen::Set(540, 960, 0);
    EXPECT_FLOAT_EQ(ScreenUtility::DPIToScreen(100.f), 100.f);
}

}  // namespace
