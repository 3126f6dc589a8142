#include "framework/frame_time_filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using framework::FrameTimeFilter;

struct Step {
    float in;
    bool clip;
    float expected;
};

struct FilterCase {
    const char* name;
    std::vector<Step> warmup;  // results not checked
    std::vector<Step> steps;
    float averageAfter;  // < 0: not checked
};

void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Step> Frames(int n, float t, bool clip = true) {
    return std::vector<Step>(static_cast<std::size_t>(n), Step{t, clip, t});
}

class FrameTimeFilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FrameTimeFilterCases, Filters) {
    const FilterCase& c = GetParam();
    FrameTimeFilter filter;
    for (const Step& s : c.warmup)
        filter.Filter(s.in, s.clip);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        EXPECT_FLOAT_EQ(filter.Filter(c.steps[i].in, c.steps[i].clip), c.steps[i].expected)
            << "step " << i;
    }
    if (c.averageAfter >= 0) {
        EXPECT_NEAR(filter.Average(), c.averageAfter, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameTimeFilterCases,
    ::testing::Values(
        // Fewer than eight samples: a long frame enters the ring unclipped.
        FilterCase{"EarlyLongFrameEnters",
                   Frames(3, 0.02f, false),
                   {{0.5f, false, 0.5f}},
                   (0.06f + 0.5f) / 4},
        // Too short to count: passed on, ring untouched.
        FilterCase{"ShortFrameIgnored", Frames(10, 0.02f), {{0.002f, true, 0.002f}}, 0.02f},
        // Ten frames of 0.02: threshold 0.036; a 0.05 frame while playing is cut.
        FilterCase{"SpikeClippedWhilePlaying", Frames(10, 0.02f), {{0.05f, true, 0.036f}}, 0.02f},
        // In the menu and paused states a spike is passed on but stays out of the ring.
        FilterCase{"SpikeNotClippedInMenu", Frames(10, 0.02f), {{0.05f, false, 0.05f}}, 0.02f},
        // The ninth frame is the first that can be a spike.
        FilterCase{"NinthFrameCanSpike", Frames(8, 0.02f), {{0.05f, true, 0.036f}}, 0.02f},
        FilterCase{"EighthFrameCannot", Frames(7, 0.02f), {{0.05f, true, 0.05f}}, -1},
        // A lasting slowdown: four spikes are cut, the fifth empties the ring and is accepted.
        FilterCase{"FiveSpikesReset",
                   Frames(10, 0.02f),
                   {{0.05f, true, 0.036f},
                    {0.05f, true, 0.036f},
                    {0.05f, true, 0.036f},
                    {0.05f, true, 0.036f},
                    {0.05f, true, 0.05f},
                    {0.05f, true, 0.05f}},
                   0.05f},
        // An ordinary frame between spikes breaks the run.
        FilterCase{"RunBrokenByNormalFrame",
                   Frames(10, 0.02f),
                   {{0.05f, true, 0.036f},
                    {0.05f, true, 0.036f},
                    {0.05f, true, 0.036f},
                    {0.05f, true, 0.036f},
                    {0.02f, true, 0.02f},
                    {0.05f, true, 0.036f}},
                   -1}),
    [](const ::testing::TestParamInfo<FilterCase>& p) { return std::string(p.param.name); });

TEST(FrameTimeFilter, RingKeepsTheLastTenSamples) {
    FrameTimeFilter filter;
    for (int i = 0; i < 10; ++i)
        filter.Filter(0.01f, true);
    for (int i = 0; i < 10; ++i)
        filter.Filter(0.015f, true);  // each below 1.8 x the average
    EXPECT_EQ(filter.SamplesHeld(), 10);
    EXPECT_NEAR(filter.Average(), 0.015f, 1e-6);
}

}  // namespace
