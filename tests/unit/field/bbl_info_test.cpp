/*
 * Runs the built bbl-info tool as a child process on level files written to a scratch folder, then
 * compares its exit status and complete output, so a change in the printed format shows up here.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "field/level_record.h"
#include "unit/field/level_bytes.h"
#include "unit/scratch_folder.h"

namespace {

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr
};

RunResult RunBblInfo(const std::string& file) {
    const std::filesystem::path tool =
        std::filesystem::path(ZL_GAME_DIR).parent_path() / "tools" / "bbl-info";
    // The quotes keep paths with spaces whole, and 2>&1 is needed because the pipe carries only
    // stdout.
    const std::string command = "'" + tool.string() + "' '" + file + "' 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = ::pclose(pipe);
    // A tool killed by a signal has no exit code, so it yields -1, as does a pipe that never
    // opened.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(BblInfo, PrintsTheHeaderThenOneLinePerBlock) {
    ScratchFolder folder;
    LevelRecord r;
    r.columns = 12;
    r.rows = 9;
    r.layers = 3;
    r.backdrop = 7;
    r.floor = 12;
    // Stored values differ from printed ones: 35 shows as bonus 5 pinned and 0 as bonus -1, the
    // low half 104 as 4 atlas 2, and the last values 10 and 11 as move 0 and 1.
    r.blocks = {{0, 0, 0, 63, 35, 0xFFFFFFFF, (3u << 16) + 104, 10},
                {9, 6, 2, 165, 0, 0x00112233, 0, 11}};
    folder.WriteBytes("level_1.bbl", WriteLevel(r));
    const RunResult run = RunBblInfo((folder.Root() / "level_1.bbl").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "columns 12 rows 9 layers 3 blocks 2 backdrop 7 floor 12\n"
              "0: cell 0 0 0 style 63 mesh 22 bonus 5 pinned colour FFFFFFFF texture 3 4 atlas 2 "
              "move 0\n"
              "1: cell 9 6 2 style 165 mesh 69 bonus -1 colour 00112233 texture 0 0 move 1\n");
}

TEST(BblInfo, RejectedFilesGiveTheReasonAndStatus1) {
    ScratchFolder folder;
    folder.WriteBytes("bad.bbl", LevelBytes({10, 10, 10, 1, 0, 0, 0, 0, 400, 0, 0, 10}));
    const RunResult run = RunBblInfo((folder.Root() / "bad.bbl").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "rejected: block 0: style 400 is outside 0..311\n");
}

}  // namespace
