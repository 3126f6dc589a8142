/*
 * Runs the global g_Audio against a recording backend and compares the calls that reach it, the
 * slot states and the message boxes with what a small data/audio.ini asks for. The fixture enters
 * a temporary game folder, writes an ini with forty sounds and hands over the backend; the test
 * itself then calls Init. Changes to the ini, and failures the backend is told to produce on
 * loading or opening, have to be in place before Init, which is where they take effect. The
 * current directory, message-box sink and profile cache belong to the whole process, so TearDown
 * puts them back or clears them.
 */
#include "framework/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/recording_audio_backend.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"
#include "platform/window/window.h"

namespace {

namespace fs = std::filesystem;

// The text ends inside [sounds], so a test can append further keys to that section: FullIni(3) +
// "sound_5=s5.wav\n" gives a list with a gap at sound_4.
std::string FullIni(int soundCount) {
    std::string ini =
        "[general]\n"
        "musics_directory=audio/music/\n"
        "sounds_directory=audio/sounds/\n"
        "[musics]\n"
        "music_1=tune.xm\n"
        "[sounds]\n";
    for (int i = 1; i <= soundCount; ++i)
        ini += "sound_" + std::to_string(i) + "=s" + std::to_string(i) + ".wav\n";
    return ini;
}

// A game folder of its own with data/audio.ini, the recording backend and a message-box sink.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousDir = fs::current_path();
        // The process id and test name keep the folders apart when several test processes run at
        // once.
        dir = fs::temp_directory_path() /
              ("zl_audio_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder has to exist first: entering a missing directory throws, and an ofstream does
        // not create the directories in its path.
        fs::create_directories(dir / "data");
        fs::current_path(dir);
        WriteIni(FullIni(40));
        // The lambda holds this, so TearDown must put the previous sink back before the fixture
        // goes away.
        previousSink = os::SetMessageBoxSink(
            [this](const os::MessageBoxCall& call) { boxes.push_back(call); });
        window.CreateHeadless(640, 480);
        g_AudioObject.Construct();
        g_Audio.SetBackend(backend);
    }
    // Destroy comes first, while the sink and game folder are still in place. The process leaves
    // the folder before it is deleted, so it is not left standing in a removed directory.
    void TearDown() override {
        g_AudioObject.Destroy();
        os::SetMessageBoxSink(previousSink);
        fs::current_path(previousDir);
        fs::remove_all(dir);
        os::ClearProfileCache();
    }
    void WriteIni(const std::string& text) {
        // Opening truncates, so a second call replaces the ini from SetUp. The temporary stream
        // closes at the end of this statement, which puts the text on disk before the cache is
        // cleared.
        std::ofstream(dir / "data" / "audio.ini") << text;
        os::ClearProfileCache();
    }
    // Keeps LoadMusic and LoadSound calls in the order they were made; rfind with position 0
    // matches at the start of the string and nowhere else.
    std::vector<std::string> LoadCalls() const {
        std::vector<std::string> loads;
        for (const std::string& call : backend->Calls())
            if (call.rfind("Load", 0) == 0) loads.push_back(call);
        return loads;
    }

    fs::path previousDir;
    fs::path dir;
    os::MessageBoxSink previousSink;
    std::vector<os::MessageBoxCall> boxes;
    platform::Window window;
    // The fixture keeps its own reference, so the recording can still be read after g_Audio has
    // shut down.
    std::shared_ptr<platform::RecordingAudioBackend> backend =
        std::make_shared<platform::RecordingAudioBackend>();
};

TEST_F(AudioTest, InitLoadsTheMusicAndFortySoundsFromTheListedFolders) {
    EXPECT_TRUE(g_Audio.Init(window));
    EXPECT_TRUE(boxes.empty());
    const auto loads = LoadCalls();
    ASSERT_EQ(loads.size(), 41u);
    EXPECT_EQ(loads[0], "LoadMusic audio/music/tune.xm");
    EXPECT_EQ(loads[1], "LoadSound 0 audio/sounds/s1.wav") << "sound_n is slot n - 1";
    EXPECT_EQ(loads[40], "LoadSound 39 audio/sounds/s40.wav");
}

// Keys 1 to 3 exist and 4 does not, so sound_5 is not reached although it is listed. Its slot
// would be 4, the one played below.
TEST_F(AudioTest, SoundReadingStopsAtTheFirstMissingKey) {
    WriteIni(FullIni(3) + "sound_5=s5.wav\n");
    EXPECT_TRUE(g_Audio.Init(window));
    EXPECT_EQ(LoadCalls(),
              (std::vector<std::string>{
                  "LoadMusic audio/music/tune.xm", "LoadSound 0 audio/sounds/s1.wav",
                  "LoadSound 1 audio/sounds/s2.wav", "LoadSound 2 audio/sounds/s3.wav"}));
    EXPECT_TRUE(boxes.empty()) << "slots without a listed file stay empty silently";
    EXPECT_FALSE(g_Audio.Play(4, false, true));
    EXPECT_TRUE(boxes.empty()) << "nor does playing an unlisted slot complain";
}

TEST_F(AudioTest, SoundsThatFailAreToldInOneMessageAndTheOthersStillLoad) {
    struct Case {
        const char* what;
        // The leading "s" matters: "1.wav" would also match s11.wav, s21.wav and s31.wav, while
        // "s1.wav" matches one file. ".wav" takes in all forty sounds but leaves tune.xm alone, so
        // the message holds no music error.
        std::vector<std::string> failing;  // file-name suffixes that do not load
        std::vector<int> failedSlots;
    };
    std::vector<int> everySlot;
    for (int slot = 0; slot < 40; ++slot)
        everySlot.push_back(slot);
    const Case cases[] = {
        {"one bad file", {"s2.wav"}, {1}},
        {"three bad files", {"s1.wav", "s17.wav", "s40.wav"}, {0, 16, 39}},
        {"no sounds folder", {".wav"}, everySlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // A new backend drops the failures and recorded slots of the previous round; it must be
        // handed over before Init.
        backend = std::make_shared<platform::RecordingAudioBackend>();
        for (const std::string& suffix : c.failing)
            backend->FailLoadOf(suffix);
        g_Audio.SetBackend(backend);
        EXPECT_FALSE(g_Audio.Init(window));
        ASSERT_EQ(boxes.size(), 1u) << "one message for all of them";
        // One heading, then a line per failed slot with the file counted from 1 and the stream
        // from 0: slot 16 gives "audio/sounds/s17.wav: Can't load stream 16. (3)".
        std::string expected = "Can't load the sounds:";
        for (int slot : c.failedSlots) {
            expected += "\naudio/sounds/s" + std::to_string(slot + 1) + ".wav: Can't load stream " +
                        std::to_string(slot) + ". (3)";
        }
        EXPECT_EQ(boxes[0].text, expected);
        EXPECT_EQ(boxes[0].caption, "Zephyrlode 2 Orvane");
        EXPECT_EQ(boxes[0].icon, os::MessageBoxIcon::Error);
        for (int slot = 0; slot < 40; ++slot) {
            const bool failed =
                std::find(c.failedSlots.begin(), c.failedSlots.end(), slot) != c.failedSlots.end();
            EXPECT_EQ(backend->SlotLoaded(slot), !failed) << slot;
        }
        // The slot lists ascend, so back() is the highest failed slot. It is 1 in the first case,
        // where slot 39 plays, and 39 in the other two, where it does not.
        EXPECT_EQ(g_Audio.Play(39, false, true), c.failedSlots.back() != 39);
        g_Audio.Shutdown();
    }
}

// A false result from Init does not mean silence: the sounds are loaded and playable. The second
// argument of Play chooses between sound slot 0 and music 0 here.
TEST_F(AudioTest, ABadMusicFileIsToldAndTheSoundsStillPlay) {
    backend->FailLoadOf("tune.xm");
    EXPECT_FALSE(g_Audio.Init(window));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't load music 0. (3)");
    EXPECT_TRUE(g_Audio.Play(0, false, true));
    EXPECT_FALSE(g_Audio.Play(0, true, true));
    g_Audio.SwitchTune();
    EXPECT_EQ(boxes.size(), 1u) << "no music: nothing more to say";
}

TEST_F(AudioTest, SoundsWithAVolumeOfTheirOwn) {
    ASSERT_TRUE(g_Audio.Init(window));
    EXPECT_EQ(backend->SlotVolume(2), 75) << "the wall bounce at three quarters";
    EXPECT_EQ(backend->SlotVolume(24), 100);
    EXPECT_EQ(backend->SlotVolume(25), 100);
    EXPECT_EQ(backend->SlotVolume(3), 100);
}

// The rows build on each other, so the volume not being set must keep its value from the row
// before. 150 is cut to 100 and -5 raised to 0, and the members hold the limited values too.
TEST_F(AudioTest, VolumesAreKeptWithin0To100AndMusicAndSoundsAreSeparate) {
    ASSERT_TRUE(g_Audio.Init(window));
    const struct {
        int value;
        bool isMusic;
        int music;
        int sound;
    } steps[] = {{93, true, 93, 100},  {93, false, 93, 93}, {0, true, 0, 93},
                 {150, false, 0, 100}, {-5, false, 0, 0},   {100, true, 100, 0}};
    for (const auto& s : steps) {
        EXPECT_TRUE(g_Audio.SetVolume(s.value, s.isMusic));
        EXPECT_EQ(backend->MusicVolume(), s.music) << s.value;
        EXPECT_EQ(backend->SoundVolume(), s.sound) << s.value;
    }
    EXPECT_EQ(g_Audio.m_MusicVolume, 100);
    EXPECT_EQ(g_Audio.m_SoundVolume, 0);
}

// SetVolume has no open output to act on yet, so the values must be kept and passed on by Init;
// otherwise the backend would stay at its own volumes.
TEST_F(AudioTest, VolumesSetBeforeInitApplyOnceTheOutputOpens) {
    g_Audio.SetVolume(40, true);
    g_Audio.SetVolume(60, false);
    ASSERT_TRUE(g_Audio.Init(window));
    EXPECT_EQ(backend->MusicVolume(), 40);
    EXPECT_EQ(backend->SoundVolume(), 60);
}

TEST_F(AudioTest, SwitchTuneAlternatesBetweenOrders0And20) {
    ASSERT_TRUE(g_Audio.Init(window));
    EXPECT_TRUE(g_Audio.Play(0, true, true));
    EXPECT_EQ(backend->MusicOrder(), 0);
    const int expected[] = {20, 0, 20};
    for (int order : expected) {
        g_Audio.SwitchTune();
        EXPECT_EQ(g_Audio.m_TunePosition, order);
        EXPECT_EQ(backend->MusicOrder(), order);
    }
}

// Order 20 does not exist in a module of 8 orders, so the first switch already fails. The repeats
// show that the message is not shown again at later levels.
TEST_F(AudioTest, AModuleWithoutTheSecondTuneIsToldOnce) {
    backend->SetOrderCount(8);
    ASSERT_TRUE(g_Audio.Init(window));
    for (int level = 0; level < 4; ++level)
        g_Audio.SwitchTune();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Error. (5)");
}

// The message is held back per slot, not overall: ten failures of slot 5 give one box, and slot 6
// still gets its own. Slot 4, played in between, starts all ten times.
TEST_F(AudioTest, ASoundThatFailsToPlayIsToldOnceForItsSlot) {
    backend->FailPlayOf(5);
    backend->FailPlayOf(6);
    ASSERT_TRUE(g_Audio.Init(window));
    for (int bounce = 0; bounce < 10; ++bounce) {
        EXPECT_FALSE(g_Audio.Play(5, false, true));
        EXPECT_TRUE(g_Audio.Play(4, false, true));
    }
    EXPECT_FALSE(g_Audio.Play(6, false, true));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Can't play stream 5. (7)");
    EXPECT_EQ(boxes[1].text, "Can't play stream 6. (7)");
    EXPECT_EQ(backend->StartCount(4), 10);
    EXPECT_FALSE(g_Audio.Play(40, false, true)) << "no slot 40";
    EXPECT_FALSE(g_Audio.Play(-1, false, true));
    EXPECT_FALSE(g_Audio.Play(1, true, true)) << "there is only music 0";
}

TEST_F(AudioTest, PauseAndResumeReachTheOutput) {
    ASSERT_TRUE(g_Audio.Init(window));
    g_Audio.Pause();
    EXPECT_TRUE(backend->IsPaused());
    g_Audio.Resume();
    EXPECT_FALSE(backend->IsPaused());
}

// SetVolume differs from the rest by returning true, since it can store its value without an
// output. The empty call list also covers Shutdown before Init.
TEST_F(AudioTest, CallsBeforeInitDoNothing) {
    g_Audio.Pause();
    g_Audio.Resume();
    g_Audio.SwitchTune();
    EXPECT_FALSE(g_Audio.Play(3, false, true));
    EXPECT_FALSE(g_Audio.Play(0, true, true));
    EXPECT_TRUE(g_Audio.SetVolume(50, true));
    g_Audio.Shutdown();
    EXPECT_TRUE(backend->Calls().empty());
    EXPECT_EQ(g_Audio.m_TunePosition, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AudioTest, WithoutAnOutputDeviceTheGameRunsSilentAndSaysSoOnceOnStderr) {
    backend->FailOpen(true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(g_Audio.Init(window));
    g_Audio.SetVolume(93, true);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(g_Audio.Play(i, false, true));
    g_Audio.Play(0, true, true);
    g_Audio.SwitchTune();
    g_Audio.Pause();
    g_Audio.Resume();
    g_Audio.Shutdown();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Can't initialize musics. (1)"), std::string::npos) << err;
    // The search starts just past the first message's "musics", so a second "Can't" from the later
    // calls would be found.
    EXPECT_EQ(err.find("Can't", err.find("musics") + 1), std::string::npos) << "said once";
    EXPECT_TRUE(boxes.empty());
    // The failed Open is the sole call recorded; the volume, play, pause and shutdown requests
    // stop before the backend.
    EXPECT_EQ(backend->Calls(), (std::vector<std::string>{"Open"}));
}

// The version is compared before the output is opened, hence the empty call list.
TEST_F(AudioTest, AnotherAudioLayerVersionIsRefused) {
    backend->SetVersion(platform::kAudioLayerVersion + 1);
    EXPECT_FALSE(g_Audio.Init(window));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "BASS version 2.1 was not loaded");
    EXPECT_EQ(boxes[0].caption, "Incorrect BASS.DLL");
    EXPECT_EQ(boxes[0].icon, os::MessageBoxIcon::None);
    EXPECT_TRUE(backend->Calls().empty()) << "nothing is opened";
    EXPECT_FALSE(g_Audio.Play(0, false, true));
}

TEST_F(AudioTest, ShutdownClosesTheOutputAndLaterCallsAreSafe) {
    ASSERT_TRUE(g_Audio.Init(window));
    g_Audio.Shutdown();
    EXPECT_FALSE(backend->IsOpen());
    // Cleared after Shutdown, so that its own calls do not count among those of the later
    // requests.
    backend->ClearCalls();
    EXPECT_FALSE(g_Audio.Play(0, false, true));
    g_Audio.SwitchTune();
    g_Audio.Pause();
    EXPECT_TRUE(backend->Calls().empty());
}

}  // namespace
