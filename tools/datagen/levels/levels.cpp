// The level packs: every source assets/levels/LevelPack_N/level_K.txt is compiled and written
// as LevelPack_N/level_K.bbl by the game's own level writer (in the editor's block order); the
// five preview sheets LevelPack_N/levels/levels_1.jpg .. levels_5.jpg are drawn from the written
// files read back with the game's level parser.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "datagen/datagen.h"
#include "datagen/levels/level_source.h"
#include "datagen/levels/preview.h"
#include "field/game_files.h"
#include "field/level_record.h"

namespace datagen {

namespace {

namespace fs = std::filesystem;
using levels::CompileLevelSource;

constexpr int kPackCount = 4;
constexpr int kMaxLevelsPerPack = 100;  // the level pages offer 1 to 100

std::string PackFolderName(int pack) {
    return "LevelPack_" + std::to_string(pack);
}

// The level number of a source named "level_K.txt"; 0 for any other name.
int LevelNumberOfSource(const std::string& name) {
    if (name.rfind("level_", 0) != 0 || name.size() <= 10 ||
        name.compare(name.size() - 4, 4, ".txt") != 0)
        return 0;
    const std::string digits = name.substr(6, name.size() - 10);
    if (digits.empty() || digits.size() > 3 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(digits);
}

bool ReadText(const fs::path& path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream s;
    s << file.rdbuf();
    *text = s.str();
    return true;
}

// The sources of one pack by level number; false after printing what is wrong with the set.
bool FindPackSources(const fs::path& folder, std::map<int, fs::path>* sources) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "README.md") continue;
        const int number = LevelNumberOfSource(name);
        if (number == 0) {
            std::fprintf(stderr, "%s: not a level source (level_K.txt, K from 1)\n",
                         entry.path().string().c_str());
            return false;
        }
        (*sources)[number] = entry.path();
    }
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", folder.string().c_str(), ec.message().c_str());
        return false;
    }
    if (sources->empty()) {
        std::fprintf(stderr, "%s: the pack has no levels\n", folder.string().c_str());
        return false;
    }
    int expected = 1;
    for (const auto& [number, path] : *sources) {
        if (number != expected) {
            std::fprintf(stderr, "%s: level_%d.txt is missing (levels are numbered without gaps)\n",
                         folder.string().c_str(), expected);
            return false;
        }
        ++expected;
    }
    if (static_cast<int>(sources->size()) > kMaxLevelsPerPack) {
        std::fprintf(stderr, "%s: more than %d levels\n", folder.string().c_str(),
                     kMaxLevelsPerPack);
        return false;
    }
    return true;
}

// Removes the level files of an earlier run, so the folder holds exactly the pack's levels (the
// game counts the "*.bbl" files to know how many levels a pack has).
void RemoveOldLevelFiles(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> old;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".bbl") old.push_back(entry.path());
    for (const fs::path& path : old)
        fs::remove(path, ec);
}

bool WritePack(const Context& ctx, int pack) {
    const fs::path sourceFolder = ctx.assets / "levels" / PackFolderName(pack);
    std::map<int, fs::path> sources;
    if (!FindPackSources(sourceFolder, &sources)) return false;

    std::vector<LevelRecord> records;
    bool ok = true;
    for (const auto& [number, path] : sources) {
        std::string text;
        if (!ReadText(path, &text)) {
            std::fprintf(stderr, "%s: cannot be read\n", path.string().c_str());
            ok = false;
            continue;
        }
        const levels::CompileResult result = CompileLevelSource(text, path.string());
        for (const std::string& error : result.errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        ok = ok && result.ok;
        records.push_back(result.level.record);
    }
    if (!ok) return false;

    const fs::path outFolder = ctx.out / PackFolderName(pack);
    std::error_code ec;
    fs::create_directories(outFolder / "levels", ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", outFolder.string().c_str(), ec.message().c_str());
        return false;
    }
    RemoveOldLevelFiles(outFolder);

    // Written by the game's writer, then read back by the game's parser for the previews.
    std::vector<LevelRecord> written;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const fs::path file = outFolder / ("level_" + std::to_string(i + 1) + ".bbl");
        if (!CGameFiles::SaveLevelFile(file.string(), records[i])) {
            std::fprintf(stderr, "%s: cannot be written\n", file.string().c_str());
            return false;
        }
        const auto bytes = ReadLevelBytes(file.string());
        const LevelParseResult parsed = bytes ? ParseLevel(*bytes) : LevelParseResult{};
        if (!parsed.ok || !parsed.adjustments.empty()) {
            std::fprintf(stderr, "%s: the written level does not read back cleanly: %s\n",
                         file.string().c_str(), parsed.error.c_str());
            return false;
        }
        written.push_back(parsed.record);
    }

    for (int sheet = 1; sheet <= levels::kSheetsPerPack; ++sheet) {
        const fs::path file = outFolder / "levels" / ("levels_" + std::to_string(sheet) + ".jpg");
        std::string error;
        if (!levels::WriteCanvasJpeg(file, levels::DrawPreviewSheet(written, sheet), &error)) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

bool WriteLevels(const Context& ctx) {
    bool ok = true;
    for (int pack = 1; pack <= kPackCount; ++pack)
        ok = WritePack(ctx, pack) && ok;
    return ok;
}

}  // namespace datagen
