/*
 * Checks how the brush size and intensity pickers of a playing HUD turn clicks into values,
 * highlights, icons and analytics events. Each picker looks its value up in a table by button
 * index, and the events carry that index, not the value. A choice closes its group and opening one
 * group closes the other, so tests reopen a group through the helpers before each choice.
 */
#include "HudTestSupport.h"

using namespace HudTest;
using Tessark::UI::BrushIntensityHandler;
using Tessark::UI::GameUI;

namespace {

struct HudBrushTest : HudFixture {
    GameUI* hud = nullptr;
    BrushIntensityHandler* intensity = nullptr;
    void SetUp() override {
        HudFixture::SetUp();
        hud = &BuildPlayingHud();
        intensity = hud->_brushIntensityHandler;
        ASSERT_NE(intensity, nullptr);
    }
    // The button is a toggle, so it is clicked only when the group is closed; a click on an open
    // group would shut it.
    void OpenSizeGroup() {
        if (!hud->IsShowSizeGroup()) ASSERT_TRUE(hud->_toggleBrushSizeGroupBtn->SimulateClick());
    }
    void OpenIntensityGroup() {
        if (!intensity->IsDisplay()) ASSERT_TRUE(intensity->_toggleBtn->SimulateClick());
    }
};

TEST_F(HudBrushTest, StartsAtRadiusThreeAndFullIntensityWithBothGroupsClosed) {
    EXPECT_EQ(hud->BrushSize(), 3);
    // Index 2 is where radius 3 stands in the size table 6, 4, 3, 2, 1, 0.
    EXPECT_EQ(hud->CurrentBrushIndex(), 2);
    EXPECT_FLOAT_EQ(hud->BrushIntensity(), 1.0f);
    EXPECT_EQ(intensity->CurrentIndex(), 0);
    EXPECT_FALSE(hud->IsShowSizeGroup());
    EXPECT_FALSE(Shown(hud->_sizeGroupRect));
    EXPECT_FALSE(intensity->IsDisplay());
    EXPECT_FALSE(Shown(intensity->_buttonGroup));
    for (size_t i = 0; i < hud->_brushSizeButtons.size(); ++i)
        EXPECT_EQ(Highlighted(hud->_brushSizeButtons[i]), i == 2) << i;
    for (size_t i = 0; i < intensity->_intensityButtonBuffer.size(); ++i)
        EXPECT_EQ(Highlighted(intensity->_intensityButtonBuffer[i]), i == 0) << i;
    // Choosing the defaults logs nothing; only the player's clicks do.
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(HudBrushTest, EachSizeButtonSetsItsRadiusHighlightAndIcon) {
    // Sizes run from largest to smallest, so an index must not be read as a radius: button 0 gives
    // 6 and button 5 gives 0.
    const int radius[6] = {6, 4, 3, 2, 1, 0};
    ASSERT_EQ(hud->_brushSizeButtons.size(), 6u);
    // A mixed order that starts away from the default 2, so each click changes the choice and a
    // highlight left on the previous button would be caught.
    for (int i : {5, 0, 3, 1, 4, 2}) {
        OpenSizeGroup();
        Engine::UI::Button* button = hud->_brushSizeButtons[static_cast<size_t>(i)];
        ASSERT_TRUE(button->SimulateClick()) << i;
        EXPECT_EQ(hud->BrushSize(), radius[i]) << i;
        EXPECT_EQ(hud->CurrentBrushIndex(), i);
        for (int j = 0; j < 6; ++j) EXPECT_EQ(Highlighted(hud->_brushSizeButtons[static_cast<size_t>(j)]), i == j) << i << j;
        // Child 1 of a size button is its icon; the HUD's own size icon must take over that scale.
        const Engine::Vector3 iconScale = button->gameObject().GetChild(1).rectTransform().localScale;
        EXPECT_EQ(hud->_brushSizeIconRect->rectTransform().localScale.x, iconScale.x) << i;
        EXPECT_EQ(hud->_brushSizeIconRect->rectTransform().localScale.y, iconScale.y) << i;
        EXPECT_FALSE(hud->IsShowSizeGroup()) << "a choice closes the group";
        EXPECT_FALSE(Shown(hud->_sizeGroupRect));
    }
}

TEST_F(HudBrushTest, TheSmallestSizeIsASingleCellAndLogsTheButtonIndex) {
    OpenSizeGroup();
    ASSERT_TRUE(hud->_brushSizeButtons[5]->SimulateClick());
    EXPECT_EQ(hud->BrushSize(), 0);
    ASSERT_EQ(Count("btn_size_sandbox"), 1);
    // The logged size is 5, the button's index, although the radius it sets is 0.
    EXPECT_EQ(RecordingAnalytics::Pairs(analytics.events.back().second),
              (std::vector<std::string>{"size=5", "location=sandbox"}));
}

TEST_F(HudBrushTest, EventsNameTheCurrentModeInLowerCase) {
    const std::pair<GameMode, const char*> modes[] = {
        {GameMode::Sandbox, "location=sandbox"}, {GameMode::Puzzle, "location=puzzle"},
        {GameMode::Destruction, "location=destruction"}};
    for (auto [mode, location] : modes) {
        // The HUD and the intensity handler each keep a mode of their own, so both are set.
        hud->GameMode = mode;
        intensity->GameMode = mode;
        OpenSizeGroup();
        ASSERT_TRUE(hud->_brushSizeButtons[1]->SimulateClick());
        // The event name ends in "sandbox" in all three modes; only the location parameter follows
        // the mode.
        EXPECT_EQ(analytics.events.back().first, "btn_size_sandbox");
        EXPECT_EQ(RecordingAnalytics::Pairs(analytics.events.back().second),
                  (std::vector<std::string>{"size=1", location}));
        OpenIntensityGroup();
        ASSERT_TRUE(intensity->_intensityButtonBuffer[4]->SimulateClick());
        EXPECT_EQ(analytics.events.back().first, "btn_intensive_sandbox");
        EXPECT_EQ(RecordingAnalytics::Pairs(analytics.events.back().second),
                  (std::vector<std::string>{"intensive=4", location}));
    }
}

TEST_F(HudBrushTest, EachIntensityButtonSetsItsShareAndTheIconTakesItsSprite) {
    const float share[6] = {1.0f, 0.6f, 0.4f, 0.3f, 0.2f, 0.1f};
    // Starts away from the default 0 and never repeats a button, so each pass has to change the
    // share, the highlight and the icon.
    for (int i : {3, 5, 1, 0, 4, 2}) {
        OpenIntensityGroup();
        Engine::UI::Button* button = intensity->_intensityButtonBuffer[static_cast<size_t>(i)];
        ASSERT_TRUE(button->SimulateClick()) << i;
        EXPECT_FLOAT_EQ(intensity->Intensity(), share[i]) << i;
        // The HUD must report the same share as its handler: button 4 gives 0.2 through both.
        EXPECT_FLOAT_EQ(hud->BrushIntensity(), share[i]) << i;
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(Highlighted(intensity->_intensityButtonBuffer[static_cast<size_t>(j)]), i == j) << i << j;
        const auto* icon = button->gameObject().GetChild(1).GetComponent<Engine::UI::Image>();
        // Without this, two missing sprites would compare equal below and the icon check would
        // pass.
        ASSERT_NE(icon->sprite, nullptr);
        EXPECT_EQ(intensity->_brushIntensityIconImage->sprite, icon->sprite) << i;
        EXPECT_FALSE(intensity->IsDisplay());
        EXPECT_FALSE(Shown(intensity->_buttonGroup));
        // The analytics value is the button index, not the share.
        EXPECT_EQ(RecordingAnalytics::Pairs(analytics.events.back().second).front(), "intensive=" + std::to_string(i));
    }
}

TEST_F(HudBrushTest, OpeningOneGroupClosesTheOther) {
    OpenSizeGroup();
    EXPECT_TRUE(Shown(hud->_sizeGroupRect));
    ASSERT_TRUE(intensity->_toggleBtn->SimulateClick());
    EXPECT_TRUE(intensity->IsDisplay());
    EXPECT_TRUE(Shown(intensity->_buttonGroup));
    EXPECT_FALSE(hud->IsShowSizeGroup());
    EXPECT_FALSE(Shown(hud->_sizeGroupRect));

    ASSERT_TRUE(hud->_toggleBrushSizeGroupBtn->SimulateClick());
    EXPECT_TRUE(hud->IsShowSizeGroup());
    EXPECT_FALSE(intensity->IsDisplay());
    EXPECT_FALSE(Shown(intensity->_buttonGroup));

    // Toggling a group shut leaves the other one shut too.
    ASSERT_TRUE(hud->_toggleBrushSizeGroupBtn->SimulateClick());
    EXPECT_FALSE(hud->IsShowSizeGroup());
    EXPECT_FALSE(intensity->IsDisplay());
    // Two clicks open the intensity group and shut it again; the size group must not come back
    // when it closes.
    ASSERT_TRUE(intensity->_toggleBtn->SimulateClick());
    ASSERT_TRUE(intensity->_toggleBtn->SimulateClick());
    EXPECT_FALSE(intensity->IsDisplay());
    EXPECT_FALSE(hud->IsShowSizeGroup());
}

TEST_F(HudBrushTest, AnIndexOutsideTheTablesIsRefusedAndKeepsTheChoice) {
    // Created before the calls, so that the messages about refused indices are caught.
    Engine::Log::Capture log;
    // A valid choice other than the default comes first: index 4 gives radius 1. If a refused
    // index reset the picker to index 2 instead of leaving it alone, the checks would show radius
    // 3.
    hud->OnBrushSizeClick(4);
    hud->OnBrushSizeClick(6);
    hud->OnBrushSizeClick(-1);
    EXPECT_EQ(hud->BrushSize(), 1);
    EXPECT_EQ(hud->CurrentBrushIndex(), 4);
    // Index 2 gives 0.4, which differs from the default 1.0, so a reset by the refused 9 would
    // show here too.
    intensity->OnBrushSizeClick(2);
    intensity->OnBrushSizeClick(9);
    EXPECT_FLOAT_EQ(intensity->Intensity(), 0.4f);
    EXPECT_TRUE(log.Contains("no brush size 6"));
    EXPECT_TRUE(log.Contains("no intensity 9"));
}

TEST_F(HudBrushTest, NoAnalyticsServiceIsNoFault) {
    // Removed after the HUD is built, so it is the click itself that has to cope with the missing
    // service.
    FirebaseService::Instance = nullptr;
    OpenSizeGroup();
    ASSERT_TRUE(hud->_brushSizeButtons[0]->SimulateClick());
    // The choice must still take effect, not just avoid a crash: index 0 gives radius 6.
    EXPECT_EQ(hud->BrushSize(), 6);
}

}  // namespace
