/*
 * Checks the settings panel and its three switches on a hand-built scene, without the panel's own
 * layout code. A click on a switch starts a slide on unscaled time, and the setting in the user
 * data changes only when the slide is done. Showing the panel sets the global time scale to 0 and
 * hiding it sets it to 1. Tests call Display(true) before adding a switch, so that the switch
 * wakes under an active holder, and then step the loop frame by frame to look at states during and
 * after the slide.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/FrameLoop.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "shared/Audio/AudioManager.h"
#include "shared/Setting/SettingHandler.h"
#include "shared/Setting/ToggleBase.h"

using namespace Tessark;
using Project::Scripts::Setting::SettingHandler;
using Project::Scripts::Setting::ToggleMusic;
using Project::Scripts::Setting::ToggleVibrate;

namespace {

struct SettingsFixture : ::testing::Test {
    Models::UserData user;
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    SettingHandler* panel = nullptr;
    Engine::GameObject* holder = nullptr;
    Engine::UI::Button* openBtn = nullptr;
    Engine::UI::Button* closeBtn = nullptr;

    void SetUp() override {
        loop.scenes().Register("Gameplay", [](Engine::Scene& s) { s.CreateGameObject("Root"); });
        scene = loop.scenes().LoadScene("Gameplay");
        Engine::GameObject& root = scene->CreateGameObject("Settings");
        openBtn = &root.CreateChild("Open").AddComponent<Engine::UI::Button>();
        holder = &root.CreateChild("Holder");
        closeBtn = &holder->CreateChild("Close").AddComponent<Engine::UI::Button>();
        // The holder is hidden before the panel is constructed, so each test starts from a closed
        // panel.
        holder->SetActive(false);
        panel = &root.AddComponent<SettingHandler>();
        panel->_holder = holder;
        panel->openBtn = openBtn;
        panel->closeBtn = closeBtn;
        // Construct comes last, once the holder and both buttons it works with have been assigned.
        panel->Construct();
    }

    // A switch under the panel's holder, built the way the scene's editor data does.
    template <class T>
    T& AddSwitch(const std::string& name) {
        Engine::GameObject& o = holder->CreateChild(name);
        // The object stays inactive while its parts are added and is switched on only after
        // Construct, so that activation finds the references and the user data in place.
        o.SetActive(false);
        Engine::GameObject& knob = o.CreateChild("Knob");
        auto& fill = o.CreateChild("Fill").AddComponent<Engine::UI::Image>();
        auto& btn = o.AddComponent<Engine::UI::Button>();
        T& t = o.AddComponent<T>();
        // A width of 80 puts the borders at half of it on either side: -40 for off and 40 for on.
        t._rectWidth = 80;
        t._rectHandle = &knob;
        t._imgToggleFill = &fill;
        t._btn = &btn;
        t.Construct(user);
        o.SetActive(true);
        return t;
    }
    float KnobX(const ToggleBase& t) const { return t._rectHandle->rectTransform().anchoredPosition.x; }
    // At the default step, 6 frames make the 0.3 s within which a slide has finished.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) loop.Step(dt);
    }
};

// The recorded list fixes the order too. On showing, the display hook runs before the event and
// the action after it; on hiding, the hide hook runs before the event and the action does not run.
TEST_F(SettingsFixture, ShowingStopsGameTimeAndHidingRestartsIt) {
    std::vector<std::string> calls;
    panel->onDisplay.Subscribe([&](bool shown) { calls.push_back(shown ? "shown" : "hidden"); });
    panel->RegisterOnDisplayAction([&] { calls.push_back("display hook"); });
    panel->RegisterOnHideAction([&] { calls.push_back("hide hook"); });
    panel->RegisterAction([&] { calls.push_back("action"); });

    EXPECT_TRUE(openBtn->SimulateClick());
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(closeBtn->SimulateClick());
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"display hook", "shown", "action", "hide hook", "hidden"}));
}

TEST_F(SettingsFixture, HidingAHiddenPanelRunsTheHideHooksAgain) {
    int hides = 0, displays = 0;
    panel->RegisterOnHideAction([&] { ++hides; });
    panel->onDisplay.Subscribe([&](bool shown) { displays += shown ? 0 : 1; });
    // A scale of 0.5 shows that hiding writes 1 outright rather than restoring the value from
    // before.
    Engine::Time::SetTimeScale(0.5f);
    // Display does not compare the wanted state with the present one, so hiding twice notifies
    // twice. A hook that must act once per closing has to keep track of that itself.
    panel->Display(false);
    panel->Display(false);
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(displays, 2);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(SettingsFixture, ClearedHooksNoLongerRun) {
    int hooks = 0;
    panel->RegisterOnDisplayAction([&] { ++hooks; });
    panel->RegisterOnHideAction([&] { ++hooks; });
    panel->RegisterAction([&] { ++hooks; });
    // This drops the display and hide hooks but keeps the action, which therefore still runs on
    // the following Display(true) and gives the single count.
    panel->ClearAllRegister();
    panel->Display(true);
    panel->Display(false);
    EXPECT_EQ(hooks, 1);  // the action is cleared on its own
    panel->ClearAction();
    panel->Display(false);
    EXPECT_EQ(hooks, 1);
}

TEST_F(SettingsFixture, EachSwitchFlipsItsOwnSettingAfterTheSlide) {
    struct Case {
        std::string name;
        // The switch is made through a function so that it is created inside the loop, after the
        // panel is shown, and not while the table is being built.
        std::function<ToggleBase&()> make;
        std::function<float()> read;
    };
    const std::vector<Case> cases{
        {"Sound", [&]() -> ToggleBase& { return AddSwitch<SoundToggle>("Sound"); }, [&] { return user.Sound(); }},
        {"Music", [&]() -> ToggleBase& { return AddSwitch<ToggleMusic>("Music"); }, [&] { return user.Music(); }},
        {"Vibrate", [&]() -> ToggleBase& { return AddSwitch<ToggleVibrate>("Vibrate"); }, [&] { return user.Vibrate(); }},
    };
    panel->Display(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToggleBase& t = c.make();
        EXPECT_EQ(t.leftBorder, -40.0f);
        EXPECT_EQ(t.rightBorder, 40.0f);
        EXPECT_EQ(KnobX(t), 40.0f);
        EXPECT_EQ(t._imgToggleFill->fillAmount(), 1.0f);
        EXPECT_TRUE(t._btn->SimulateClick());
        Frames(2);
        EXPECT_EQ(c.read(), 1.0f);  // still sliding
        Frames(4);                  // 0.3 s of real time while the game clock stands still
        EXPECT_EQ(c.read(), 0.0f);
        EXPECT_EQ(KnobX(t), -40.0f);
        EXPECT_EQ(t._imgToggleFill->fillAmount(), 0.0f);
        // The second click starts from the off state, which shows that the switch works in both
        // directions and accepts taps again after a finished slide.
        EXPECT_TRUE(t._btn->SimulateClick());
        Frames(6);
        EXPECT_EQ(c.read(), 1.0f);
        EXPECT_EQ(KnobX(t), 40.0f);
    }
}

TEST_F(SettingsFixture, ASecondTapDuringTheSlideIsIgnored) {
    panel->Display(true);
    auto& t = AddSwitch<ToggleMusic>("Music");
    int changes = 0;
    user.onMusicChange.Subscribe([&](float) { ++changes; });
    t._btn->SimulateClick();
    Frames(2);
    EXPECT_TRUE(t.IsAnimating());
    t._btn->SimulateClick();
    // By now 0.5 s have passed since the first tap. A slide wrongly started by the second tap at
    // 0.1 s would have ended at 0.4 s and been counted as another change.
    Frames(8);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(user.Music(), 0.0f);
}

TEST_F(SettingsFixture, ClosingDuringTheSlideKeepsTheOldSettingAndPosition) {
    panel->Display(true);
    auto& t = AddSwitch<ToggleVibrate>("Vibrate");
    t._btn->SimulateClick();
    Frames(2);
    EXPECT_NE(KnobX(t), 40.0f);
    // Hiding abandons the slide instead of completing it: the 8 frames that follow would be more
    // than enough to finish it, yet the setting stays at 1.
    panel->Display(false);
    Frames(8);
    EXPECT_EQ(user.Vibrate(), 1.0f);
    EXPECT_FALSE(t.IsAnimating());
    panel->Display(true);
    // On reopening, the knob is placed from the stored setting, so it is back at 40 and not where
    // the slide broke off.
    EXPECT_EQ(KnobX(t), 40.0f);
    EXPECT_EQ(t._imgToggleFill->fillAmount(), 1.0f);
}

TEST_F(SettingsFixture, SwitchesShowTheStoredStateWhenOpened) {
    // The setting is turned off before the switch exists, so the knob must take its off position
    // without any slide.
    user.SetSound(0);
    panel->Display(true);
    auto& t = AddSwitch<SoundToggle>("Sound");
    EXPECT_FALSE(t.IsOn());
    EXPECT_EQ(KnobX(t), -40.0f);
    EXPECT_EQ(t._imgToggleFill->fillAmount(), 0.0f);
}

TEST_F(SettingsFixture, SoundSwitchOffSilencesEffectsAndTheBrushAtOnce) {
    // The mixer is shared by the whole program, so it is emptied both before and after, keeping
    // sounds from crossing between tests.
    Engine::AudioMixer::StopAll();
    AudioContent content;
    content.categoryClip = {Engine::AudioClip::Tone("Brush", Engine::AudioClip::Wave::Sine, 200, 200, 0.05f, 0)};
    AudioManager& audio = AudioManager::Create(scene->CreateGameObject("Audio"), std::move(content));
    audio.Construct(user);
    audio.SwitchBrushSound(Simulator::PixelMaterialId::Sand);
    audio.StartBrushVolume();
    // The brush has to be audible first, otherwise the zero volume checked later would prove
    // nothing.
    Frames(12);
    EXPECT_EQ(audio._brushSource->volume, 1.0f);

    panel->Display(true);
    auto& t = AddSwitch<SoundToggle>("Sound");
    t._btn->SimulateClick();
    // These frames cover the slide alone. The volumes must be 0 as soon as the setting flips, with
    // no time left for a fade.
    Frames(6);
    EXPECT_EQ(user.Sound(), 0.0f);
    EXPECT_EQ(audio._sfxSource->volume, 0.0f);
    EXPECT_EQ(audio._brushSource->volume, 0.0f);
    Engine::AudioMixer::StopAll();
}

TEST_F(SettingsFixture, GameTimeTweensFreezeBehindThePanelWhileItsSwitchesMove) {
    Engine::GameObject& behind = scene->CreateGameObject("Behind");
    // The tween starts before the panel opens and no frame runs in between, so its position must
    // still be exactly 0 while the knob has gone all the way to -40.
    Engine::Tweens::DOAnchorPosX(behind, 100, 1.0f);
    panel->Display(true);
    auto& t = AddSwitch<ToggleMusic>("Music");
    t._btn->SimulateClick();
    Frames(6);
    EXPECT_EQ(behind.rectTransform().anchoredPosition.x, 0.0f);
    EXPECT_EQ(KnobX(t), -40.0f);
}

}  // namespace
