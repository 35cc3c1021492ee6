/*
 * Tests clip generation, the shipped clip bank, and sources playing with and without a device. The
 * fixture picks the SDL driver through an environment variable, which must be set before Install
 * opens audio. An unknown driver name forces the silent path, while "dummy" gives a working mixer
 * without hardware. Source builds clips of a known length in memory, so timing checks don't depend
 * on the bank.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace engine {
namespace {

// Counts sign changes between neighbouring samples. Zero counts as non-negative, so a silent
// stretch adds no crossings of its own.
int ZeroCrossings(const AudioClip& c) {
    int n = 0;
    for (size_t i = 1; i < c.samples.size(); ++i)
        if ((c.samples[i - 1] < 0) != (c.samples[i] < 0)) ++n;
    return n;
}

TEST(AudioClipTest, ToneHasTheDescribedLengthPitchAndEnvelope) {
    Json d = Json::parse(
        R"({"wave": "sine", "frequency": 500, "duration": 0.2, "attack": 0.05, "release": 0.05})");
    auto clip = AudioClip::Generate("Beep", d, "engine/sounds.json");
    EXPECT_NEAR(clip->Length(), 0.2f, 1e-3f);
    // A 500 Hz sine crosses zero twice per cycle.
    EXPECT_NEAR(ZeroCrossings(*clip), 200, 4);
    // The attack starts silent; the middle is loud.
    int peakStart = 0, peakMid = 0;
    // 40 samples are about 0.9 ms of a 50 ms attack, so the envelope has barely opened.
    for (size_t i = 0; i < 40; ++i)
        peakStart = std::max(peakStart, std::abs(int{clip->samples[i]}));
    // These samples lie near 0.09 s, after the attack ends at 2205 and before the release starts
    // at 6615. The 200 samples cover over two cycles of about 88 each, so a full peak is included.
    for (size_t i = 4000; i < 4200; ++i)
        peakMid = std::max(peakMid, std::abs(int{clip->samples[i]}));
    EXPECT_LT(peakStart, peakMid / 4);
    // A melody is as long as its beats.
    Json m = Json::parse(R"({"wave": "triangle", "bpm": 120, "notes": ["A4", "-", "C5:2"]})");
    // At 120 bpm a beat lasts 0.5 s; the note, the rest and the two-beat note make 4 beats, or 2
    // s.
    EXPECT_NEAR(AudioClip::Generate("Tune", m, "engine/sounds.json")->Length(), 2.0f, 0.01f);
}

TEST(AudioClipTest, BadDescriptionsNameTheFileTheClipAndTheField) {
    // For a bad note, field holds the note's own text, since the message must quote it.
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"wave": "organ"})", "wave"},        {R"({"frequency": -3})", "frequency"},
        {R"({"duration": "long"})", "duration"}, {R"({"notes": ["H9"]})", "H9"},
        {R"({"notes": ["C4:0"]})", "C4:0"},      {R"({"notes": []})", "notes"},
    };
    for (const Case& c : cases) {
        try {
            AudioClip::Generate("Boom", Json::parse(c.json), "engine/sounds.json");
            // Reached only if Generate accepts the bad description.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("engine/sounds.json"), std::string::npos) << msg;
            EXPECT_NE(msg.find("\"Boom\""), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.field), std::string::npos) << msg;
        }
    }
}

TEST(AudioClipTest, ShippedSoundsLoad) {
    // Empties the shared bank first, so the names found below come from this load and not from an
    // earlier test.
    AudioClips::Clear();
    ASSERT_NO_THROW(AudioClips::Load());
    for (const char* name : {"Shot", "Hit", "Explosion", "Click", "Theme"})
        EXPECT_NE(AudioClips::Find(name), nullptr) << name;
}

class AudioSystemTest : public testing::EngineTest {
protected:
    void Use(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override {
        EngineTest::TearDown();
        // Keeps the chosen driver from leaking into later tests.
        unsetenv("SDL_AUDIODRIVER");
    }
    AudioSource& Source(float seconds, bool loop) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = "Test";
        // A constant non-zero level; 0.5 s gives 22050 samples.
        clip->samples.assign(static_cast<size_t>(seconds * AudioClip::SampleRate), 1000);
        auto& s = GameObject::Create("S").AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
};

TEST_F(AudioSystemTest, WithNoDeviceTheGameIsSilentAndSaysSoOnce) {
    Use("no-such-driver");
    AudioSystem& audio = AudioSystem::Install(*engine);
    EXPECT_FALSE(audio.HasDevice());
    int lines = 0;
    for (const auto& l : log->Lines()) lines += l.text.find("no audio device") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // Sources keep their state: a short clip ends on time, a looping one goes on.
    AudioSource& once = Source(0.5f, false);
    AudioSource& looping = Source(0.5f, true);
    once.Play();
    looping.Play();
    EXPECT_TRUE(once.IsPlaying());
    Seconds(0.3);
    EXPECT_TRUE(once.IsPlaying());
    // 0.6 s have now passed: the single clip ended at 0.5 s, while the loop wrapped to about 0.1
    // s.
    Seconds(0.3);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    // The clip has samples, so -1 here comes from the missing device.
    EXPECT_EQ(audio.PlayClip(*once.clip, 1, 1, 0, false), -1);
    looping.Stop();
    EXPECT_FALSE(looping.IsPlaying());
}

TEST_F(AudioSystemTest, DeviceMixesClipsOnChannels) {
    Use("dummy");
    AudioSystem& audio = AudioSystem::Install(*engine);
    if (!audio.HasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    AudioSource& s = Source(1.0f, true);
    // A pitch other than 1 sends the clip through the resampling in ChunkFor.
    s.pitch = 1.5f;
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    int ch = audio.PlayClip(*s.clip, 0.5f, 1, 0, false);
    EXPECT_GE(ch, 0);
    EXPECT_TRUE(audio.ChannelPlaying(ch));
    audio.StopChannel(ch);
    EXPECT_FALSE(audio.ChannelPlaying(ch));
    AudioClips::Clear();
    AudioClips::Load();
    audio.PlayMusic("Theme");
    EXPECT_EQ(audio.CurrentMusic(), "Theme");
    // An unknown name stops the current track and logs a warning that quotes the name.
    audio.PlayMusic("NoSuchTune");
    EXPECT_TRUE(log->Contains("NoSuchTune"));
}

TEST_F(AudioSystemTest, DistanceAndSideShapeSpatialSounds) {
    // Gain and pan are worked out by the source itself, so no device is needed.
    Use("no-such-driver");
    AudioSystem::Install(*engine);
    GameObject& ears = GameObject::Create("Ears");
    ears.AddComponent<AudioListener>();
    AudioSource& s = Source(1, false);
    s.spatialBlend = 1;
    s.minDistance = 1;
    s.maxDistance = 11;
    // The listener stays at the origin. At 0.5 the source is inside minDistance, so it is at full
    // volume; at 6 the fade is 1 - 5/10 = 0.5, wholly to one side; at 20 it is past maxDistance
    // and silent. Offsets along z are square to the listener's right, so their pan is 0.
    struct Case {
        Vector3 at;
        float volume, pan;
    } cases[] = {
        {{0, 0, 0.5f}, 1, 0}, {{6, 0, 0}, 0.5f, 1}, {{-6, 0, 0}, 0.5f, -1}, {{0, 0, 20}, 0, 0}};
    for (const Case& c : cases) {
        s.GetTransform().SetPosition(c.at);
        EXPECT_NEAR(s.EffectiveVolume(), c.volume, 1e-4f);
        EXPECT_NEAR(s.Pan(), c.pan, 1e-4f);
    }
    // The source is still 20 away, but without blend distance no longer counts.
    s.spatialBlend = 0;
    EXPECT_NEAR(s.EffectiveVolume(), 1, 1e-4f);
    AudioSystem::Find()->soundVolume = 0.25f;
    EXPECT_NEAR(s.EffectiveVolume(), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace engine
