// Copies the hand-written INI and text files of assets/data into the game folder's data/,
// converting them from UTF-8 to the single-byte text the game reads.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "datagen.h"
#include "text_files/cp1251.h"

namespace datagen {
namespace {

namespace fs = std::filesystem;

// The Russian files are the ones whose name ends in "_rus.ini".
bool IsRussian(const fs::path& file) {
    const std::string stem = file.stem().string();
    // The size test demands a name in front of the suffix: "menu_rus" matches, while a bare "_rus"
    // does not and is treated as English.
    return stem.size() > 4 && stem.compare(stem.size() - 4, 4, "_rus") == 0;
}

bool ReadFile(const fs::path& path, std::string& text) {
    // Binary mode here and in WriteFile keeps line ends as they are in the source file.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file sets the fail bit on `buffer`, not on `in`, so it still counts as read and
    // gives an empty text.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes, so a write that fails only then is still seen by
    // fail(). A failed open shows up there as well.
    out.close();
    return !out.fail();
}

bool ConvertOne(const fs::path& source, const fs::path& target) {
    std::string text;
    if (!ReadFile(source, text)) {
        std::fprintf(stderr, "datagen: cannot read %s\n", source.string().c_str());
        return false;
    }
    // A byte-order mark would become junk bytes in front of the first section.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);

    const TextEncoding encoding =
        IsRussian(source) ? TextEncoding::Cyrillic1251 : TextEncoding::Ascii;
    std::string bytes;
    // The whole text is encoded before the target is opened, so a file with a bad character leaves
    // any earlier output untouched.
    if (const auto error = EncodeText(text, encoding, bytes)) {
        std::fprintf(stderr, "datagen: %s:%zu:%zu: %s\n", source.string().c_str(), error->line,
                     error->column, error->message.c_str());
        return false;
    }
    if (!WriteFile(target, bytes)) {
        std::fprintf(stderr, "datagen: cannot write %s\n", target.string().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteTextFiles(const Context& ctx) {
    const fs::path sourceDir = ctx.assets / "data";
    const fs::path targetDir = ctx.out / "data";
    std::error_code ec;
    fs::create_directories(targetDir, ec);
    if (ec) {
        std::fprintf(stderr, "datagen: cannot create %s: %s\n", targetDir.string().c_str(),
                     ec.message().c_str());
        return false;
    }

    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceDir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ini") {
            sources.push_back(entry.path());
        }
    }
    // If the folder cannot be opened, `ec` is set and the iterator equals the end, so the loop
    // above is skipped and the error surfaces here.
    if (ec || sources.empty()) {
        std::fprintf(stderr, "datagen: no INI files in %s\n", sourceDir.string().c_str());
        return false;
    }
    // Directory order is unspecified; sorting makes the order of conversion and of error messages
    // repeatable.
    std::sort(sources.begin(), sources.end());

    bool ok = true;
    for (const fs::path& source : sources) {
        // ConvertOne stands left of && so it runs for each file even after a failure, and one run
        // reports the first error of every bad file.
        ok = ConvertOne(source, targetDir / source.filename()) && ok;
    }
    return ok;
}

}  // namespace datagen
