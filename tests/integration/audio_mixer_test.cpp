// The game's audio on the real SDL_mixer backend with SDL's dummy output driver: the fixture
// files really load through SDL_mixer and libopenmpt.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>

#include "fixtures/audio_fixtures.h"
#include "framework/audio.h"
#include "platform/audio/sdl_mixer_backend.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"
#include "platform/window/window.h"

namespace {

namespace fs = std::filesystem;

// Builds a throwaway game folder with one music module, 40 sounds and an ini naming them, and
// makes it the working directory. Init is left to each test, so a test can first delete files, put
// pipes in their place or change the driver. Message boxes are collected in boxes instead of being
// shown.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when audio is opened, so it has to be set before a test calls
        // Init.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        previousDir = fs::current_path();
        dir = fs::temp_directory_path() / ("zl_mixer_" + std::to_string(getpid()));
        fs::create_directories(dir / "data");
        fixtures::WriteFile(dir / "audio/music/zephyrlode.xm", fixtures::TwoTuneMod());
        std::string ini =
            "[general]\nmusics_directory=audio/music/\nsounds_directory=audio/sounds/\n"
            "[musics]\nmusic_1=zephyrlode.xm\n[sounds]\n";
        // Files count from 1 but slots from 0: s4.wav is sound_4 in the ini and is played as
        // Play(3, ...).
        for (int i = 1; i <= 40; ++i) {
            ini += "sound_" + std::to_string(i) + "=s" + std::to_string(i) + ".wav\n";
            fixtures::WriteFile(dir / "audio/sounds" / ("s" + std::to_string(i) + ".wav"),
                                fixtures::WavTone(0.5, 200.0 + 20 * i));
        }
        // std::ofstream creates no folders, so data has to exist by now. The temporary stream is
        // closed at the end of the statement, before anything reads the ini.
        std::ofstream(dir / "data/audio.ini") << ini;
        // The directories in the ini are relative, so they resolve only from inside dir.
        fs::current_path(dir);
        os::ClearProfileCache();
        previousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { boxes.push_back(call.text); });
        window.CreateHeadless(640, 480);
        g_AudioObject.Construct();
        // The fixture keeps its own shared pointer to the backend, so tests can read channels,
        // volumes and music order behind g_Audio.
        g_Audio.SetBackend(backend);
    }
    void TearDown() override {
        g_Audio.Shutdown();
        g_AudioObject.Destroy();
        // The installed sink captures this fixture and must be gone before the fixture is
        // destroyed.
        os::SetMessageBoxSink(previousSink);
        // Step out of dir before it is deleted, or the process would be left in a removed working
        // directory.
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
    // Full volume is 128 in SDL_mixer. Slot 2 gets three quarters of it, 128 * 3 / 4 = 96, and at
    // volume 50 the pair becomes 64 and 48.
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
    // The module's second tune starts at order 20; a further switch goes back to 0 rather than
    // onward.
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
    // After Shutdown a play is refused by its return value, and the calls below must simply
    // return.
    EXPECT_FALSE(g_Audio.Play(5, false, true));
    g_Audio.Pause();
    g_Audio.SwitchTune();
    ASSERT_TRUE(g_Audio.Init(window)) << "the output opens again";
    EXPECT_TRUE(g_Audio.Play(5, false, true));
}

TEST_F(AudioMixerTest, AMissingSoundsFolderIsToldInOneMessage) {
    fs::remove_all(dir / "audio/sounds");
    // False here means that something failed to load, not that the output is closed: the music
    // plays below.
    EXPECT_FALSE(g_Audio.Init(window));
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this checks a prefix and
    // leaves the rest of the list open.
    EXPECT_EQ(
        boxes[0].rfind("Can't load the sounds:\naudio/sounds/s1.wav: Can't load stream 0.", 0), 0u)
        << boxes[0];
    EXPECT_NE(boxes[0].find("audio/sounds/s40.wav: Can't load stream 39."), std::string::npos);
    EXPECT_TRUE(g_Audio.Play(0, true, true)) << "the music still plays";
}

TEST_F(AudioMixerTest, AMissingOrBrokenSoundFileLeavesOnlyItsSlotEmpty) {
    fs::remove(dir / "audio/sounds/s4.wav");
    // The file exists but stops after six bytes, inside the RIFF header, so it fails differently
    // from the missing one: its line ends in (3) instead of (2).
    fixtures::WriteFile(dir / "audio/sounds/s6.wav", {'R', 'I', 'F', 'F', 0, 0});
    EXPECT_FALSE(g_Audio.Init(window));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Can't load the sounds:\n"
                                               "audio/sounds/s4.wav: Can't load stream 3. (2)\n"
                                               "audio/sounds/s6.wav: Can't load stream 5. (3)"}))
        << "one message names them all";
    // Slot 3 belongs to the deleted s4.wav. Its neighbour 4 and the last slot, 39, show that
    // loading went on past the failures without shifting the numbers.
    EXPECT_FALSE(g_Audio.Play(3, false, true));
    EXPECT_TRUE(g_Audio.Play(4, false, true));
    EXPECT_TRUE(g_Audio.Play(39, false, true));
}

TEST_F(AudioMixerTest, APipeInPlaceOfTheMusicOrASoundIsToldAndNeverWaitedOn) {
    const fs::path music = dir / "audio/music/zephyrlode.xm";
    const fs::path sound = dir / "audio/sounds/s3.wav";
    for (const fs::path& pipe : {music, sound}) {
        // mkfifo fails on an existing path, so the regular file has to go first.
        fs::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    }
    // Opening a pipe for reading normally blocks until a writer appears. Init runs on its own
    // thread so that the test can time out instead of hanging with it.
    auto init = std::async(std::launch::async, [this] { return g_Audio.Init(window); });
    if (init.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Let the reader go: an end of file on each pipe.
        for (const fs::path& pipe : {music, sound}) {
            // With O_NONBLOCK this open fails at once when nobody is reading the pipe, instead of
            // waiting itself.
            const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);
        }
        // FAIL returns from the test, and TearDown must not run while the other thread is still
        // inside Init.
        init.wait();
        FAIL() << "the audio start waited for someone to write into a pipe";
    }
    EXPECT_FALSE(init.get());
    // The music failure has a box of its own and comes first; the sound failures share the second.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].rfind("Can't load music 0.", 0), 0u) << boxes[0];
    EXPECT_EQ(
        boxes[1].rfind("Can't load the sounds:\naudio/sounds/s3.wav: Can't load stream 2.", 0), 0u)
        << boxes[1];
    EXPECT_FALSE(g_Audio.Play(0, true, true));
    EXPECT_FALSE(g_Audio.Play(2, false, true));
    EXPECT_TRUE(g_Audio.Play(3, false, true));
}

TEST_F(AudioMixerTest, WithoutAnOutputDeviceTheGameGoesOnSilentAndCanOpenItLater) {
    // A machine without a sound card: SDL has no driver that opens.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(g_Audio.Init(window));
    EXPECT_FALSE(g_Audio.IsOpen());
    EXPECT_TRUE(boxes.empty()) << "no device is no box to click away";
    EXPECT_FALSE(g_Audio.Play(0, true, true));
    EXPECT_FALSE(g_Audio.Play(5, false, true));
    // The volume is accepted with no device open and clamped, 150 to 100, so the later Init brings
    // the music up at gain 1.0.
    EXPECT_TRUE(g_Audio.SetVolume(150, true));
    EXPECT_EQ(g_Audio.m_MusicVolume, 100);
    g_Audio.Pause();
    g_Audio.Resume();
    g_Audio.SwitchTune();
    g_Audio.Shutdown();

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(g_Audio.Init(window));
    EXPECT_TRUE(g_Audio.Play(5, false, true));
    EXPECT_FLOAT_EQ(backend->MusicGain(), 1.0f) << "the volume set while silent applies";
}

}  // namespace
