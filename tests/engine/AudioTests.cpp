/*
 * Drives the audio mixer by hand, advancing its clock and mixing into a buffer, and checks how
 * many voices remain and how loud they are; a second test sends a clip through WAV bytes and back.
 * The mixer is used through static calls, so its voices and mute flag are shared between tests.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/FrameLoop.h"

using namespace Tessark::Engine;

TEST(Audio, OneShotsEndLoopsKeepPlayingAndVolumeFollowsTheSource) {
    FrameLoop loop;
    // Clears voices an earlier test may have left, or the count of 2 below would be off.
    AudioMixer::StopAll();
    loop.scenes().Register("S", [](Scene& s) { s.CreateGameObject("Audio"); });
    GameObject& o = *loop.scenes().LoadScene("S")->Find("Audio");
    auto& music = o.AddComponent<AudioSource>();
    music.clip = AudioClip::Tone("music", AudioClip::Wave::Sine, 440, 440, 0.5f, 0);
    music.loop = true;
    music.Play();
    music.PlayOneShot(AudioClip::Tone("pop", AudioClip::Wave::Square, 800, 200, 0.1f));
    EXPECT_EQ(AudioMixer::VoiceCount(), 2u);
    AudioMixer::Advance(0.3f);
    EXPECT_EQ(AudioMixer::VoiceCount(), 1u);
    AudioMixer::Advance(2.f);
    EXPECT_TRUE(music.isPlaying());
    music.volume = 0.25f;
    loop.Step(0.1f);
    std::vector<float> out(512);
    AudioMixer::Mix(out.data(), 512);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.f);
    EXPECT_LE(peak, 0.25f * 0.5f + 1e-3f);
    AudioMixer::SetMuted(true);
    AudioMixer::Mix(out.data(), 512);
    for (float s : out) EXPECT_EQ(s, 0.f);
    // Mute would otherwise carry over into later tests.
    AudioMixer::SetMuted(false);
    o.SetActive(false);
    EXPECT_FALSE(music.isPlaying());
}

TEST(Audio, WavRoundTripAndBadWavIsAnError) {
    auto clip = AudioClip::Tone("t", AudioClip::Wave::Triangle, 300, 300, 0.05f);
    auto back = AudioClip::FromWav("t", clip->ToWav());
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ((*back)->samples.size(), clip->samples.size());
    EXPECT_NEAR((*back)->samples[100], clip->samples[100], 1e-3);
    // No fmt chunk comes before the data chunk, whose size field claims far more bytes than the
    // none that follow.
    std::vector<uint8_t> junk{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 9, 9, 9, 9};
    EXPECT_FALSE(AudioClip::FromWav("junk", junk).has_value());
}
