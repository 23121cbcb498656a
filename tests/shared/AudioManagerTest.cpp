/*
 * Exercises the audio and vibration managers against a recording haptics device and a mixer whose
 * voices are counted instead of heard. SetUp builds both managers on one UserData, so a changed
 * setting reaches them directly, and one zero-length frame starts the music. Tests then move game
 * time with Advance, which drives both the effect throttles and the brush fades, and use Plays to
 * count the voices a call adds. Clip choice, fallbacks and the synthesized content are checked
 * too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/core/FrameLoop.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "shared/Audio/AudioManager.h"
#include "shared/Audio/BtnSfxClick.h"
#include "shared/Audio/SynthesizedSounds.h"
#include "shared/Audio/VibrationManager.h"

using namespace Tessark;
using Engine::AudioClip;
using Engine::AudioMixer;
using Haptics::HapticPreset;
using Simulator::PixelMaterialId;

namespace {

// Headless frames do not advance the mixer, so a one-shot stays a live voice to count.
ClipPtr Clip(const char* name) { return AudioClip::Tone(name, AudioClip::Wave::Sine, 440, 440, 0.05f, 0); }

struct AudioFixture : ::testing::Test {
    Models::UserData user;
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    AudioManager* audio = nullptr;
    VibrationManager* haptics = nullptr;
    Haptics::LocalHapticsDevice device;
    ClipPtr ownSand = Clip("OwnSand");
    // The shape matters to the brush tests: slot 0 is the fallback, slot 2 is deliberately empty,
    // and a length of four puts category 7 out of range.
    std::vector<ClipPtr> categories{Clip("Cat0"), Clip("Cat1"), nullptr, Clip("Cat3")};

    AudioContent Content() {
        AudioContent c;
        c.music = Clip("Music");
        // Gives one clip to each key except PuzzleLose, which gets an entry with an empty list
        // below. That differs from a key with no entry at all, and both cases are tested.
        for (int k = 0; k < SFXKeyCount; ++k)
            if (k != static_cast<int>(SFXKey::PuzzleLose))
                c.audioConfigs.push_back({static_cast<SFXKey>(k), {Clip(("Sfx" + std::to_string(k)).c_str())}});
        c.audioConfigs.push_back({SFXKey::PuzzleLose, {}});
        c.brushSoundBuffer = {{PixelMaterialId::Sand, ownSand}};
        // Sand sits on page 3, which has a clip, so its own clip must win over a real alternative.
        // Fire's page 2 leads to the empty slot, and Rock's page 7 to no slot.
        c.elementPages = {
            {1, {Simulator::Id(PixelMaterialId::Water), Simulator::Id(PixelMaterialId::Spout)}},
            {2, {Simulator::Id(PixelMaterialId::Fire)}},
            {7, {Simulator::Id(PixelMaterialId::Rock)}},
            {3, {Simulator::Id(PixelMaterialId::Sand)}},
        };
        c.categoryClip = categories;
        return c;
    }

    void SetUp() override {
        // The mixer is shared by the whole process, so voices left by an earlier test would
        // otherwise still be running here.
        AudioMixer::StopAll();
        loop.scenes().Register("Gameplay", [](Engine::Scene& s) { s.CreateGameObject("Root"); });
        scene = loop.scenes().LoadScene("Gameplay");
        audio = &AudioManager::Create(scene->CreateGameObject("Audio"), Content());
        audio->Construct(user);
        haptics = &scene->CreateGameObject("Haptics").AddComponent<VibrationManager>();
        haptics->Construct(user);
        haptics->SetDevice(&device);
        // A zero step leaves the game clock at 0, which the throttle tests count from, and gets
        // the music voice started before any test takes a voice count.
        loop.Step(0.0f);  // first frame: the music starts
    }
    void TearDown() override { AudioMixer::StopAll(); }

    // Advances game time by seconds in one frame.
    void Advance(float seconds) { loop.Step(seconds); }
    // How many one-shots a call adds.
    template <class F>
    int Plays(F&& f) {
        // No frame runs between the two counts unless f steps one, so the difference is what f
        // itself started.
        const size_t before = AudioMixer::VoiceCount();
        f();
        return static_cast<int>(AudioMixer::VoiceCount() - before);
    }
};

TEST_F(AudioFixture, ManagersPublishThemselvesAndADuplicateIsDestroyed) {
    EXPECT_EQ(AudioManager::Instance(), audio);
    EXPECT_EQ(VibrationManager::Instance(), haptics);
    Engine::GameObject& second = scene->CreateGameObject("Audio2");
    // Going through AddComponent without Construct is enough to trigger the duplicate check. The
    // object is only marked at first, so the frame after it carries out the destruction and shows
    // that this does not clear the published instance.
    second.AddComponent<AudioManager>();
    EXPECT_TRUE(second.IsDestroyPending());
    loop.Step(0.01f);
    EXPECT_EQ(AudioManager::Instance(), audio);
}

TEST_F(AudioFixture, ExplosionIsSilentUntilMoreThanItsIntervalHasPassed) {
    // Game time 0.25 and 0.5: not more than 0.5 s after the implicit last play at 0.
    Advance(0.25f);
    EXPECT_EQ(Plays([&] { audio->PlayExplosion(); }), 0);
    Advance(0.25f);
    EXPECT_EQ(Plays([&] { audio->PlayExplosion(); }), 0);
    Advance(0.25f);
    EXPECT_EQ(Plays([&] { audio->PlayExplosion(); }), 1);
    EXPECT_FLOAT_EQ(audio->GetLastPlaySound("Explosion"), 0.75f);
    Advance(0.25f);
    EXPECT_EQ(Plays([&] { audio->PlayExplosion(); }), 0);
    Advance(0.25f);  // exactly 0.5 s after the last play
    EXPECT_EQ(Plays([&] { audio->PlayExplosion(); }), 0);
    Advance(0.25f);
    // The clock is at 1.5 and the last real play was at 0.75, so 0.75 s have passed. The refused
    // calls at 1.0 and 1.25 must not have restarted the interval; counted from 1.25 only 0.25 s
    // would have passed and this call would be silent.
    EXPECT_EQ(Plays([&] { audio->PlayExplosion(); }), 1);
}

TEST_F(AudioFixture, EveryNamedEffectKeepsItsOwnIntervalAndKey) {
    // Pairs a member function with the interval it must keep and the key under which its last play
    // time is stored.
    struct Case {
        void (AudioManager::*play)();
        float interval;
        const char* key;
    };
    const std::vector<Case> cases{
        {&AudioManager::PlayExplosion, 0.5f, "Explosion"}, {&AudioManager::PlayLightning, 0.5f, "Lightning"},
        {&AudioManager::PlayRocket, 0.3f, "Rocket"},       {&AudioManager::PlayBlaster, 0.6f, "Blaster"},
        {&AudioManager::PlayFirework, 0.4f, "Firework"},   {&AudioManager::PlayTsunami, 0.4f, "Tsunami"},
        {&AudioManager::PlayTornado, 0.25f, "Tornado"},    {&AudioManager::PlaySpider, 0.25f, "Spider"},
        {&AudioManager::PlayFrog, 0.4f, "Frog"},           {&AudioManager::PlayRat, 0.25f, "Rat"},
        {&AudioManager::PlayBone, 0.1f, "Bone"},           {&AudioManager::PlayBomb, 0.5f, "Bomb"},
        {&AudioManager::PlayC4, 0.5f, "C4"},               {&AudioManager::PlayColdBomb, 0.5f, "ColdBomb"},
        {&AudioManager::PlayDirtyBomb, 0.5f, "DirtyBomb"}, {&AudioManager::PlayCashCollect, 0.2f, "CashCollect"},
    };
    // Goes past the longest interval in the table, 0.6 s, because an effect that has not played
    // yet counts as last played at time 0.
    Advance(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Plays([&] { (audio->*c.play)(); }), 1);
        const float played = Engine::Time::time();
        EXPECT_FLOAT_EQ(audio->GetLastPlaySound(c.key), played);
        // Tests 0.05 s to either side of the interval, since float sums could fall either way on
        // the exact limit. For Tornado, with 0.25 s, the second call comes after 0.20 s and is
        // refused, and the third after 0.30 s and plays.
        Advance(c.interval - 0.05f);
        EXPECT_EQ(Plays([&] { (audio->*c.play)(); }), 0);
        Advance(0.1f);
        EXPECT_EQ(Plays([&] { (audio->*c.play)(); }), 1);
        EXPECT_GT(audio->GetLastPlaySound(c.key), played);
    }
}

TEST_F(AudioFixture, DifferentEffectsInTheSameFrameBothPlay) {
    Advance(1.0f);
    // Both effects have an interval of 0.5 s, so a timer shared between them would let only the
    // first one through.
    EXPECT_EQ(Plays([&] {
                  audio->PlayExplosion();
                  audio->PlayBomb();
              }),
              2);
}

TEST_F(AudioFixture, PausedGameClockKeepsAThrottledEffectSilent) {
    Advance(1.0f);
    EXPECT_EQ(Plays([&] { audio->PlayBomb(); }), 1);
    Engine::Time::SetTimeScale(0);
    // Five seconds of frames pass while game time stays where the first play left it, so the
    // elapsed time is still zero. The 0.6 s after the clock resumes are what end the interval.
    for (int i = 0; i < 10; ++i) Advance(0.5f);
    EXPECT_EQ(Plays([&] { audio->PlayBomb(); }), 0);
    Engine::Time::SetTimeScale(1);
    Advance(0.6f);
    EXPECT_EQ(Plays([&] { audio->PlayBomb(); }), 1);
}

TEST_F(AudioFixture, UnknownThrottleKeyIsStoredAsZero) {
    EXPECT_EQ(audio->GetLastPlaySound("Never"), 0.0f);
    Advance(0.5f);
    // Records the current game time under the key without playing anything, and the earlier read
    // of the unknown key does not get in its way.
    audio->SetLastPlaySoundAuto("Never");
    EXPECT_FLOAT_EQ(audio->GetLastPlaySound("Never"), 0.5f);
}

TEST_F(AudioFixture, KeysWithoutClipsPlayNothing) {
    EXPECT_EQ(Plays([&] { audio->PlaySFX(SFXKey::PuzzleLose); }), 0);  // an empty list
    EXPECT_EQ(Plays([&] { audio->PlaySFX(SFXKey::PuzzleWin); }), 1);
    // This second manager is used in the same frame that creates it; stepping the loop first could
    // let it be destroyed as a duplicate.
    AudioManager& bare = AudioManager::Create(scene->CreateGameObject("Bare"), AudioContent{});
    bare.Construct(user);
    EXPECT_EQ(Plays([&] { bare.PlaySFX(SFXKey::Button); }), 0);  // no entry
}

TEST_F(AudioFixture, AKeyWithSeveralClipsPlaysOneOfThem) {
    AudioContent c;
    c.audioConfigs = {{SFXKey::Frog, {Clip("A"), Clip("B"), nullptr}}};
    AudioManager& other = AudioManager::Create(scene->CreateGameObject("Other"), std::move(c));
    other.Construct(user);
    // A fixed seed makes the draws repeatable. The bounds below need at least one audible and one
    // empty draw among the 30.
    Engine::Random::InitState(7);
    int played = 0;
    for (int i = 0; i < 30; ++i) played += Plays([&] { other.PlaySFX(SFXKey::Frog); });
    // Draws of the empty clip play nothing; the others play exactly one voice each.
    EXPECT_GT(played, 0);
    EXPECT_LT(played, 30);
}

TEST_F(AudioFixture, MusicLoopsAtSixTenthsAndASwitchedSettingIsTakenAsItIs) {
    EXPECT_TRUE(audio->_bgSource->isPlaying());
    EXPECT_TRUE(audio->_bgSource->loop);
    EXPECT_FLOAT_EQ(audio->_bgSource->volume, 0.6f);
    // The setting's value becomes the volume directly, without the starting factor of 0.6, so
    // switching off and on ends at 1.0. Zero only mutes: the source keeps playing and the music
    // does not restart.
    user.SetMusic(0);
    EXPECT_EQ(audio->_bgSource->volume, 0.0f);
    EXPECT_TRUE(audio->_bgSource->isPlaying());
    user.SetMusic(1);
    EXPECT_EQ(audio->_bgSource->volume, 1.0f);
}

TEST_F(AudioFixture, SoundSettingDrivesEffectsAndBrushAtOnce) {
    EXPECT_EQ(audio->_sfxSource->volume, 1.0f);
    audio->SwitchBrushSound(PixelMaterialId::Sand);
    audio->StartBrushVolume();
    // One second is twice what a full rise takes, so the brush is at full level before the setting
    // changes.
    for (int i = 0; i < 10; ++i) Advance(0.1f);
    EXPECT_EQ(audio->_brushSource->volume, 1.0f);
    // No frame is stepped after either change, so the new volume has to be applied inside the
    // setter's notification. The brush level survives the mute and returns to 1 at once.
    user.SetSound(0);
    EXPECT_EQ(audio->_sfxSource->volume, 0.0f);
    EXPECT_EQ(audio->_brushSource->volume, 0.0f);
    user.SetSound(1);
    EXPECT_EQ(audio->_brushSource->volume, 1.0f);
}

TEST_F(AudioFixture, BrushClipFollowsMaterialThenCategoryThenFallback) {
    struct Case {
        PixelMaterialId id;
        ClipPtr expected;
    };
    const std::vector<Case> cases{
        {PixelMaterialId::Sand, ownSand},         // own clip beats its page
        {PixelMaterialId::Water, categories[1]},  // its page's category
        {PixelMaterialId::Fire, categories[0]},   // category without a clip
        {PixelMaterialId::Spout, categories[0]},  // Spout is never mapped by page
        {PixelMaterialId::Oil, categories[0]},    // on no page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Simulator::ToString(c.id)));
        // Clearing both fields makes each case prove that the switch sets them. Fire, Spout and
        // Oil all expect the same fallback clip, so a leftover from the previous case would hide a
        // switch that did nothing.
        audio->_brushSource->clip = nullptr;
        audio->_brushSource->loop = false;
        audio->SwitchBrushSound(c.id);
        EXPECT_EQ(audio->_brushSource->clip, c.expected);
        EXPECT_TRUE(audio->_brushSource->loop);
    }
}

TEST_F(AudioFixture, CategoryOutsideTheClipArrayIsLoggedAndKeepsTheClip) {
    // Puts a known clip in place first, so the failed switch to Rock can be seen to leave it
    // alone.
    audio->SwitchBrushSound(PixelMaterialId::Water);
    Engine::Log::Capture capture;
    audio->SwitchBrushSound(PixelMaterialId::Rock);  // category 7, four clips
    EXPECT_TRUE(capture.Contains("category 7"));
    EXPECT_EQ(audio->_brushSource->clip, categories[1]);
}

TEST_F(AudioFixture, BrushVolumeRisesAndFallsWithTheFinger) {
    audio->SwitchBrushSound(PixelMaterialId::Sand);
    // The first step of a stroke uses the length of the current frame. SetUp ended on a frame of
    // zero length, so without this one the stroke would start with a step of nothing.
    Advance(0.05f);
    // The stroke's first step comes with the frame it begins in: four steps of 0.05 s.
    audio->StartBrushVolume();
    EXPECT_TRUE(audio->_brushSource->isPlaying());
    for (int i = 0; i < 3; ++i) Advance(0.05f);
    // The level moves by 2 per second, or 0.1 per frame of 0.05 s: one step inside the start call
    // and three from the frames give 0.4.
    EXPECT_NEAR(audio->BrushVolume(), 0.4f, 1e-5f);
    EXPECT_NEAR(audio->_brushSource->volume, 0.4f, 1e-5f);
    // The fall also takes its first step inside the call, so three more frames bring 0.4 back to
    // about 0. The playing flag drops immediately, while the source itself runs on until the level
    // has reached exactly zero.
    audio->StopBrushVolume();
    EXPECT_FALSE(audio->IsPlayingBrushSound());
    for (int i = 0; i < 3; ++i) Advance(0.05f);
    EXPECT_NEAR(audio->BrushVolume(), 0.0f, 1e-5f);
    EXPECT_TRUE(audio->_brushSource->isPlaying());
    // Float steps of 0.1 may leave a last sliver for one more frame before the stop.
    Advance(0.05f);
    Advance(0.05f);
    EXPECT_EQ(audio->BrushVolume(), 0.0f);
    EXPECT_FALSE(audio->_brushSource->isPlaying());
}

TEST_F(AudioFixture, StrokeDuringTheFallRisesFromTheCurrentLevel) {
    audio->SwitchBrushSound(PixelMaterialId::Sand);
    Advance(0.1f);
    audio->StartBrushVolume();
    audio->StartBrushVolume();  // a second start is ignored
    // The start call already added 0.2, so these five frames would reach 1.2 if the level were not
    // capped at 1.
    for (int i = 0; i < 5; ++i) Advance(0.1f);
    EXPECT_EQ(audio->BrushVolume(), 1.0f);  // a full rise takes 0.5 s
    audio->StopBrushVolume();
    Advance(0.1f);
    const float level = audio->BrushVolume();
    // At 0.2 per frame of 0.1 s, the stop call takes the level to 0.8 and the following frame to
    // 0.6.
    EXPECT_NEAR(level, 0.6f, 1e-5f);
    audio->StartBrushVolume();
    // Starting again adds its step in the same frame, 0.6 to 0.8, and the next frame completes the
    // rise. A stroke that restarted from zero would fail here.
    EXPECT_NEAR(audio->BrushVolume(), level + 0.2f, 1e-5f);
    Advance(0.1f);
    EXPECT_EQ(audio->BrushVolume(), 1.0f);
    EXPECT_TRUE(audio->_brushSource->isPlaying());
}

TEST_F(AudioFixture, HapticsFollowTheVibrationSettingWhileSoundsStillPlay) {
    Advance(1.0f);
    audio->PlayExplosion();
    EXPECT_EQ(device.Count(HapticPreset::MediumImpact), 1);
    user.SetVibrate(0);
    Advance(1.0f);
    EXPECT_EQ(Plays([&] { audio->PlayExplosion(); }), 1);
    haptics->VibrateLight();
    haptics->VibrateSuperLight();
    haptics->VibrateMedium();
    // The one recorded haptic is from the first explosion; the second explosion and the three
    // direct calls were all suppressed. Suppressed calls are dropped, not queued, so switching the
    // setting back on yields one light and one soft haptic.
    EXPECT_EQ(device.Total(), 1);
    user.SetVibrate(1);
    haptics->VibrateLight();
    haptics->VibrateSuperLight();
    EXPECT_EQ(device.Count(HapticPreset::LightImpact), 1);
    EXPECT_EQ(device.Count(HapticPreset::SoftImpact), 1);
}

TEST_F(AudioFixture, DrawVibrateIsASoftHapticEveryQuarterSecondWithoutSound) {
    // The throttle here is 0.25 s of game time. The calls fall at 0.3, 0.5 and 0.6: the first is
    // 0.3 s after zero and fires, the second only 0.2 s later and is refused, the third 0.3 s
    // after the first and fires.
    Advance(0.3f);
    EXPECT_EQ(Plays([&] { audio->PlayDrawVibrate(); }), 0);
    EXPECT_EQ(device.Count(HapticPreset::SoftImpact), 1);
    Advance(0.2f);
    audio->PlayDrawVibrate();
    EXPECT_EQ(device.Count(HapticPreset::SoftImpact), 1);
    Advance(0.1f);
    audio->PlayDrawVibrate();
    EXPECT_EQ(device.Count(HapticPreset::SoftImpact), 2);
}

TEST_F(AudioFixture, ButtonClickPlaysItsSoundAndALightHaptic) {
    Engine::GameObject& btnObject = scene->CreateGameObject("Button");
    auto& button = btnObject.AddComponent<Engine::UI::Button>();
    btnObject.AddComponent<BtnSfxClick>();
    // Gives the newly added components a frame to start before the click is simulated.
    loop.Step(0.01f);
    EXPECT_EQ(Plays([&] { EXPECT_TRUE(button.SimulateClick()); }), 1);
    EXPECT_EQ(device.Count(HapticPreset::LightImpact), 1);
}

TEST_F(AudioFixture, TheWorldServiceInterfacesReachTheRealManagers) {
    // The calls go through base references to show that the interfaces are wired to the same
    // objects the fixture built. This SwitchBrushSound takes the numeric material id instead of
    // the enum, and Water must still end on its page's clip.
    IWorldAudio& worldAudio = *audio;
    IWorldHaptics& worldHaptics = *haptics;
    worldAudio.SwitchBrushSound(Simulator::Id(PixelMaterialId::Water));
    EXPECT_EQ(audio->_brushSource->clip, categories[1]);
    // Carries the clock past Tornado's 0.25 s interval; at time 0 the throttle would silence it.
    Advance(1.0f);
    Simulator::ISimulationSoundPlayer& flags = *audio;
    EXPECT_EQ(Plays([&] { flags.PlayTornado(); }), 1);
    worldHaptics.VibrateMedium();
    EXPECT_EQ(device.Count(HapticPreset::MediumImpact), 1);
}

TEST(BrushAudioElement, MatchesCaseInsensitivePartsOfTheMaterialName) {
    // The clip can be null because matching looks only at the material's name.
    BrushAudioElement e{PixelMaterialId::Water, nullptr};
    EXPECT_TRUE(e.IsMatch("wat"));
    EXPECT_TRUE(e.IsMatch("WATER"));
    EXPECT_FALSE(e.IsMatch("sand"));
}

TEST(SynthesizedSounds, EveryKeyAndCategoryFallbackHasAudibleClips) {
    AudioContent c = Sounds::BuildSynthesizedAudioContent();
    ASSERT_TRUE(c.music);
    std::vector<bool> seen(SFXKeyCount, false);
    for (const auto& e : c.audioConfigs) {
        // Marks the keys that have an entry, so the loop after this one can name any key the
        // content left out.
        seen[static_cast<size_t>(e.key)] = true;
        ASSERT_FALSE(e.values.empty());
        for (const auto& clip : e.values) {
            ASSERT_TRUE(clip);
            float peak = 0;
            // The peak is the largest absolute sample. Above 0.01 the clip is not near silence,
            // and up to 1 it stays within full scale.
            for (float s : clip->samples) peak = std::max(peak, std::abs(s));
            EXPECT_GT(peak, 0.01f) << clip->name;
            EXPECT_LE(peak, 1.0f) << clip->name;
        }
    }
    for (int k = 0; k < SFXKeyCount; ++k) EXPECT_TRUE(seen[static_cast<size_t>(k)]) << k;
    ASSERT_EQ(c.categoryClip.size(), 10u);
    // Slot 0 is the clip used when a material has no page or its category has no clip, so it is
    // the one that must not be empty.
    EXPECT_TRUE(c.categoryClip[0]);
}

}  // namespace
