// The settings files hold values that play: several built-in defaults do not (a ball start
// speed below the minimum speed, laser beams too slow to reach anything, bursts that vanish
// in 0.1 s, messages that need five seconds to fade in). Each test says why its bound matters.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/ini/game_ini.h"

namespace zl_test {
namespace {

class Settings {
public:
    explicit Settings(const std::string& file) : m_File(file) {
        if (auto ini = LoadGameIni(file)) m_Ini = std::move(ini->ini);
    }
    // The value as the game reads it (unsigned), before its scaling.
    uint32_t Int(const std::string& section, const std::string& key) const {
        const auto value = m_Ini.Find(section, key);
        EXPECT_TRUE(value) << m_File << " [" << section << "] " << key;
        return value ? os::ParseProfileInt(*value) : 0;
    }
    std::string Text(const std::string& section, const std::string& key) const {
        return m_Ini.Find(section, key).value_or("");
    }

private:
    std::string m_File;
    os::IniFile m_Ini;
};

constexpr double kFixedTimeStep = 0.02;  // longest update step of the game loop

TEST(BallSettings, StartSpeedLiesWithinTheSpeedLimits) {
    const Settings balls("balls.ini");
    const uint32_t start = balls.Int("ball", "start_speed");
    const uint32_t minimum = balls.Int("ball", "min_speed");
    const uint32_t maximum = balls.Int("ball", "max_speed");
    // The limits clamp only the speed bonuses: a start speed outside them is played as is.
    EXPECT_GE(start, minimum);
    EXPECT_LE(start, maximum);
    EXPECT_LT(minimum, maximum);
    EXPECT_GT(balls.Int("ball", "inc_speed"), 0u);
    EXPECT_GT(balls.Int("ball", "dec_speed"), 0u);
    // A ball slower than 30 units per second takes many seconds to cross the field.
    EXPECT_GE(start * 0.1, 60.0);
}

TEST(BallSettings, FastestBallMovesLessThanItsDiameterPerStep) {
    // A ball is tested against blocks and walls once per update step; moving farther than its
    // diameter in one step it could pass a six-unit block without touching it.
    const Settings balls("balls.ini");
    const double maxStep = balls.Int("ball", "max_speed") * 0.1 * kFixedTimeStep;
    EXPECT_LT(maxStep, 2.0 * balls.Int("ball", "radius_1") * 0.1);
}

TEST(BallSettings, RadiiMatchTheDrawnBalls) {
    // The ball models (radius 2.5) are drawn at 1.12 and 1.44 times their size.
    const Settings balls("balls.ini");
    EXPECT_EQ(balls.Int("ball", "radius_1"), 28u);
    EXPECT_EQ(balls.Int("ball", "radius_2"), 36u);
}

TEST(BallSettings, TrailsHaveDrawablePoints) {
    const Settings balls("balls.ini");
    for (const char* trace : {"trace", "trace_1", "trace_2", "trace_3"}) {
        const uint32_t number = balls.Int(trace, "number");
        EXPECT_GE(number, 1u) << trace;
        EXPECT_LE(number, 255u) << trace;
        EXPECT_GE(balls.Int(trace, "distance"), 1u) << trace << ": a chain without spacing";
        EXPECT_GT(balls.Int(trace, "start_size"), 0u) << trace;
    }
}

// The farthest point a tower beam is sent to: from either tower head to a corner of the
// largest field (20 columns, rows and layers), a little below the bottom where lost balls go.
double LongestBeamPath() {
    double longest = 0;
    for (int columns = 1; columns <= 20; ++columns) {
        for (int rows = 1; rows <= 20; ++rows) {
            const double halfWidth = 6.0 * columns + 2;
            const double halfHeight = 3.0 * (rows + 8) + 2;
            const double towerX = halfWidth + (columns - 10) * 0.44 + 13.5;
            const double towerY = (rows - 10) * 1.56 + 25;
            const double towerZ = -26;
            for (const double x : {-halfWidth, halfWidth}) {
                for (const double y : {-halfHeight - 10, halfHeight}) {
                    for (const double z : {0.0, -6.0 * 19}) {
                        longest = std::max(longest, std::hypot(x - towerX, y - towerY, z - towerZ));
                    }
                }
            }
        }
    }
    return longest;
}

TEST(LaserSettings, BeamsReachTheirTargetWithinTheirLife) {
    // A beam does its work (taking a lost ball away, destroying a block) only when its last
    // point arrives before it expires; the tail trails the head by (number - 1) * distance.
    const Settings laser("laser.ini");
    const double path = LongestBeamPath();
    EXPECT_GT(path, 250.0);
    for (const char* section : {"config", "config_1"}) {
        const uint32_t number = laser.Int(section, "number");
        ASSERT_GE(number, 1u) << section;
        EXPECT_LE(number, 255u) << section;
        const double speed = laser.Int(section, "speed") * 0.1;
        ASSERT_GT(speed, 0.0) << section;
        const double needed =
            (path + (number - 1) * double(laser.Int(section, "distance"))) / speed;
        const double life = laser.Int(section, "time_live") * 0.1;
        EXPECT_LE(needed, life) << section << ": a beam needs " << needed << " s of its " << life;
        // Each flight delays the next shot of the towers: keep it short.
        EXPECT_LE(needed, 1.0) << section;
    }
}

TEST(ExplosionSettings, BurstsLiveLongEnoughToBeSeen) {
    // The built-in 0.1 s is five frames of a burst fading from full to nothing.
    const Settings explosions("explosions.ini");
    for (const char* burst : {"explosion", "explosion_0", "explosion_1", "explosion_2",
                              "explosion_3", "explosion_4", "explosion_5", "explosion_6"}) {
        const uint32_t number = explosions.Int(burst, "number");
        EXPECT_GE(number, 1u) << burst;
        EXPECT_LE(number, 255u) << burst;
        EXPECT_GE(explosions.Int(burst, "time_live") * 0.1, 0.25) << burst;
        EXPECT_GT(explosions.Int(burst, "start_size"), 0u) << burst;
    }
    // The shock burst moves only at speed_2.
    EXPECT_GT(explosions.Int("explosion_0", "speed_2"), 0u);
}

TEST(ExplosionSettings, EmittersDoNotRunDry) {
    // An emitter adds a particle every time_generate while fewer than `number` are alive, so a
    // steady glow or trail needs room for one particle life's worth of emissions. The mill and
    // bomber trails (emitter_2, emitter_4) live 1.5 times their time_live.
    const Settings explosions("explosions.ini");
    const std::pair<const char*, double> emitters[] = {{"emitter", 1.0},
                                                       {"emitter_1", 1.0},
                                                       {"emitter_2", 1.5},
                                                       {"emitter_3", 1.0},
                                                       {"emitter_4", 1.5}};
    for (const auto& [emitter, lifeFactor] : emitters) {
        const uint32_t number = explosions.Int(emitter, "number");
        EXPECT_LE(number, 255u) << emitter << ": the capacity is stored in one byte";
        const double every = explosions.Int(emitter, "time_generate") * 0.01;
        ASSERT_GT(every, 0.0) << emitter;
        const double life = explosions.Int(emitter, "time_live") * 0.1 * lifeFactor;
        EXPECT_GE(number, std::ceil(life / every - 1e-9)) << emitter;
        EXPECT_GE(life, 0.25) << emitter;
    }
}

struct MessageTiming {
    double appear, rest, vanish;
    double Total() const { return appear + rest + vanish; }
};

MessageTiming Timing(const Settings& messages, const std::string& section) {
    // Alpha rises from 0 to 255 at speed_create per second and falls at speed_destroy.
    return {255.0 / std::max(1u, messages.Int(section, "speed_create")),
            messages.Int(section, "time_live") * 0.01,
            255.0 / std::max(1u, messages.Int(section, "speed_destroy"))};
}

TEST(MessageSettings, MessagesFitTheirMoments) {
    const Settings levels("levels.ini");
    const double delayAfterLevel = levels.Int("general", "delay_after_level") * 0.01;
    for (const std::string file : {"messages.ini", "messages_rus.ini"}) {
        const Settings messages(file);
        for (const char* section :
             {"bonus_messages_config", "game_messages_config", "game_messages_config_1",
              "game_messages_config_2", "game_messages_config_3"}) {
            // With the built-in fade-in rate of 50 a message needs five seconds to appear.
            EXPECT_LE(Timing(messages, section).appear, 2.0) << file << " " << section;
        }
        // The level-complete words are cleared when the next level starts.
        EXPECT_LE(Timing(messages, "game_messages_config_1").Total(), delayAfterLevel) << file;
        // The next-level title appears with at most 2.5 s, at least 2.0 s, left before the next
        // level starts and clears it.
        EXPECT_LE(Timing(messages, "game_messages_config_2").Total(), 2.0) << file;
        // The game-over words stay until the player presses a key.
        EXPECT_GE(Timing(messages, "game_messages_config_3").rest, 10.0) << file;
    }
}

TEST(LevelSettings, NextLevelTitleShowsAndPacksAreDistinct) {
    const Settings levels("levels.ini");
    // The title of the next level appears while the countdown runs from 2.5 s to 2.0 s.
    EXPECT_GT(levels.Int("general", "delay_after_level") * 0.01, 2.5);
    // With one shared folder the menu would offer four copies of one pack; the preview sheets
    // always come from LevelPack_N/levels/, so the level files live in those pack folders.
    const char* keys[] = {"main_levels_directory", "main_levels_directory_1",
                          "main_levels_directory_2", "main_levels_directory_3"};
    for (int pack = 0; pack < 4; ++pack) {
        EXPECT_EQ(levels.Text("general", keys[pack]),
                  "LevelPack_" + std::to_string(pack + 1) + "/");
    }
    EXPECT_EQ(levels.Int("language", "english"), 1u);
}

TEST(MachineSettings, WidthLevelsAreUsable) {
    const Settings rockets("rockets.ini");
    const uint32_t base = rockets.Int("config", "base_width");
    // The width scale divides by the base width and the level count by the step.
    EXPECT_GT(base, 0u);
    EXPECT_GT(rockets.Int("config", "delta_width"), 0u);
    EXPECT_LT(rockets.Int("config", "min_width"), base);
    EXPECT_GT(rockets.Int("config", "max_width"), base);
    EXPECT_GT(rockets.Int("config", "change_speed"), 0u);
    EXPECT_GT(rockets.Int("config", "height"), 0u);
}

TEST(BonusSettings, CatchBoxesAreNotEmpty) {
    const Settings bonuses("bonuses.ini");
    for (const char* key : {"h_1", "w_1", "h_2", "w_2"})
        EXPECT_GT(bonuses.Int("options", key), 0u) << key;
}

}  // namespace
}  // namespace zl_test
