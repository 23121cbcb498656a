/*
 * Measures short sleeps inside nested profile scopes and compares the seconds booked to the parts.
 * While an inner scope is open, time goes to its part and not to the outer one. Take returns the
 * totals and resets them, so whatever earlier scopes booked stays until someone takes it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/FrameProfile.h"

using namespace Tessark::Engine;

namespace {
double Index(const FramePartTimes& t, FramePart p) { return t[static_cast<int>(p)]; }
}  // namespace

TEST(FrameProfile, ANestedScopeCountsInItsOwnPartAndNotInTheOuterOne) {
    // Drops times booked earlier, so that the sum below covers this frame alone.
    FrameProfile::Take();
    auto start = std::chrono::steady_clock::now();
    {
        FrameProfile::Scope frame(FramePart::UIUpdate);
        {
            FrameProfile::Scope sim(FramePart::Simulation);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        {
            // Both scopes share a block and end in reverse order, upload before draw, so upload is
            // nested in draw and the sleep belongs to upload.
            FrameProfile::Scope draw(FramePart::Draw);
            FrameProfile::Scope upload(FramePart::TextureUpload);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    double outside = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    FramePartTimes t = FrameProfile::Take();
    EXPECT_GE(Index(t, FramePart::Simulation), 0.003);
    EXPECT_GE(Index(t, FramePart::TextureUpload), 0.002);
    EXPECT_GE(Index(t, FramePart::Draw), 0.0);
    EXPECT_GE(Index(t, FramePart::UIUpdate), 0.0);
    // The parts share the frame out: together they are the outer scope's time, no more.
    double sum = 0;
    for (double v : t) sum += v;
    EXPECT_LE(sum, outside);
    // The sleeps of 3 + 2 ms ran in inner scopes, so at least 5 ms of the total must be missing
    // from this part.
    EXPECT_LE(Index(t, FramePart::UIUpdate), outside - 0.005);
    EXPECT_LE(Index(t, FramePart::Draw), outside - 0.005);
}

TEST(FrameProfile, TakeStartsCountingAfresh) {
    {
        FrameProfile::Scope sim(FramePart::Simulation);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(Index(FrameProfile::Take(), FramePart::Simulation), 0.0);
    FramePartTimes again = FrameProfile::Take();
    for (double v : again) EXPECT_EQ(v, 0.0);
}

TEST(FrameProfile, EveryPartHasItsName) {
    EXPECT_STREQ(FrameProfile::PartName(FramePart::Simulation), "simulation");
    EXPECT_STREQ(FrameProfile::PartName(FramePart::TextureUpload), "texture upload");
    EXPECT_STREQ(FrameProfile::PartName(FramePart::UIUpdate), "UI update");
    EXPECT_STREQ(FrameProfile::PartName(FramePart::Draw), "draw");
}
