// The game's audio on the real SDL_mixer backend with SDL's dummy output driver: the fixture
// files really load through SDL_mixer and libopenmpt.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "fixtures/audio_fixtures.h"
#include "framework/audio.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"
#include "platform/window/window.h"

namespace {

namespace fs = std::filesystem;

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        previousDir = fs::current_path();
        dir = fs::temp_directory_path() / ("zl_mixer_" + std::to_string(getpid()));
        fs::create_directories(dir / "data");
        fixtures::WriteFile(dir / "audio/music/zephyrlode.xm", fixtures::TwoTuneMod());
        std::string ini =
            "[general]\nmusics_directory=audio/music/\nsounds_directory=audio/sounds/\n"
            "[musics]\nmusic_1=zephyrlode.xm\n[sounds]\n";
        for (int i = 1; i <= 40; ++i) {
            ini += "sound_" + std::to_string(i) + "=s" + std::to_string(i) + ".wav\n";
            fixtures::WriteFile(dir / "audio/sounds" / ("s" + std::to_string(i) + ".wav"),
                                fixtures::WavTone(0.5, 200.0 + 20 * i));
        }
        std::ofstream(dir / "data/audio.ini") << ini;
        fs::current_path(dir);
        os::ClearProfileCache();
        previousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { boxes.push_back(call.text); });
        window.CreateHeadless(640, 480);
        g_AudioObject.Construct();
        g_Audio.SetBackend(backend);
    }
    void TearDown() override {
        g_Audio.Shutdown();
        g_AudioObject.Destroy();
        os::SetMessageBoxSink(previousSink);
        fs::current_path(previousDir);
        fs::remove_all(dir);
        os::ClearProfileCache();
    }

    fs::path previousDir;
    fs::path dir;
    os::MessageBoxSink previousSink;
    std::vector<std::string> boxes;
    platform::Window window;
    std::shared_ptr<platform::SdlMixerBackend> backend =
        std::make_shared<platform::SdlMixerBackend>();
};

TEST_F(AudioMixerTest, LoadsTheFilesAndPlaysEachSoundOnItsOwnChannel) {
    ASSERT_TRUE(g_Audio.Init(window)) << (boxes.empty() ? "" : boxes.front());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(g_Audio.Play(3, false, true));
    EXPECT_TRUE(g_Audio.Play(3, false, true));
    EXPECT_TRUE(backend->IsSoundPlaying(3));
    EXPECT_EQ(backend->PlayingChannelCount(), 1) << "a replay restarts its channel";
    EXPECT_TRUE(g_Audio.Play(7, false, true));
    EXPECT_EQ(backend->PlayingChannelCount(), 2);
}

TEST_F(AudioMixerTest, MusicVolume0LeavesTheSoundsAtTheirVolume) {
    ASSERT_TRUE(g_Audio.Init(window));
    g_Audio.SetVolume(100, false);
    g_Audio.SetVolume(0, true);
    EXPECT_FLOAT_EQ(backend->MusicGain(), 0.0f);
    EXPECT_EQ(backend->EffectiveSoundVolume(3), 128);
    EXPECT_EQ(backend->EffectiveSoundVolume(2), 96) << "the wall bounce at three quarters";
    g_Audio.SetVolume(50, false);
    EXPECT_EQ(backend->EffectiveSoundVolume(3), 64);
    EXPECT_EQ(backend->EffectiveSoundVolume(2), 48);
    EXPECT_FLOAT_EQ(backend->MusicGain(), 0.0f);
}

TEST_F(AudioMixerTest, SwitchTuneTwiceReturnsTheModuleToOrder0) {
    ASSERT_TRUE(g_Audio.Init(window));
    ASSERT_TRUE(g_Audio.Play(0, true, true));
    EXPECT_EQ(backend->MusicOrder(), 0);
    g_Audio.SwitchTune();
    EXPECT_EQ(backend->MusicOrder(), 20);
    g_Audio.SwitchTune();
    EXPECT_EQ(backend->MusicOrder(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AudioMixerTest, PauseResumeAndShutdownAreSafeAtAnyTime) {
    ASSERT_TRUE(g_Audio.Init(window));
    g_Audio.Play(0, true, true);
    g_Audio.Pause();
    EXPECT_TRUE(g_Audio.Play(5, false, true)) << "a sound started while paused waits";
    g_Audio.Resume();
    g_Audio.Shutdown();
    EXPECT_FALSE(g_Audio.Play(5, false, true));
    g_Audio.Pause();
    g_Audio.SwitchTune();
    ASSERT_TRUE(g_Audio.Init(window)) << "the output opens again";
    EXPECT_TRUE(g_Audio.Play(5, false, true));
}

TEST_F(AudioMixerTest, AMissingSoundsFolderIsToldInOneMessage) {
    fs::remove_all(dir / "audio/sounds");
    EXPECT_FALSE(g_Audio.Init(window));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(
        boxes[0].rfind("Can't load the sounds:\naudio/sounds/s1.wav: Can't load stream 0.", 0), 0u)
        << boxes[0];
    EXPECT_NE(boxes[0].find("audio/sounds/s40.wav: Can't load stream 39."), std::string::npos);
    EXPECT_TRUE(g_Audio.Play(0, true, true)) << "the music still plays";
}

TEST_F(AudioMixerTest, AMissingOrBrokenSoundFileLeavesOnlyItsSlotEmpty) {
    fs::remove(dir / "audio/sounds/s4.wav");
    fixtures::WriteFile(dir / "audio/sounds/s6.wav", {'R', 'I', 'F', 'F', 0, 0});
    EXPECT_FALSE(g_Audio.Init(window));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Can't load the sounds:\n"
                                               "audio/sounds/s4.wav: Can't load stream 3. (2)\n"
                                               "audio/sounds/s6.wav: Can't load stream 5. (3)"}))
        << "one message names them all";
    EXPECT_FALSE(g_Audio.Play(3, false, true));
    EXPECT_TRUE(g_Audio.Play(4, false, true));
    EXPECT_TRUE(g_Audio.Play(39, false, true));
}

}  // namespace
