// The text files as the bitmap font draws them: single-byte text in the right code page, every
// character with a glyph, and the blanks the game relies on.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>

#include "data/font_charset.h"
#include "data/ini/game_ini.h"

namespace zl_test {
namespace {

std::vector<std::string> TextFiles() {
    std::vector<std::string> files;
    for (const std::string& english : LanguageFiles()) {
        files.push_back(english);
        files.push_back(RussianTwin(english));
    }
    return files;
}

bool IsRussianName(const std::string& file) {
    return file.find("_rus") != std::string::npos;
}

// Reports the first byte of `bytes` that `allowed` rejects, and how many there are.
template <typename Allowed>
void ExpectOnlyBytes(const std::string& file, const std::string& bytes, Allowed allowed) {
    std::size_t bad = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (allowed(static_cast<uint8_t>(bytes[i]))) continue;
        if (bad++ == 0) first = i;
    }
    EXPECT_EQ(bad, 0u) << file << ": first bad byte 0x" << std::hex
                       << int{static_cast<uint8_t>(bytes[first])} << std::dec << " at offset "
                       << first;
}

TEST(TextEncoding, EnglishFilesArePlainAsciiWithTheCopyrightSign) {
    // A UTF-8 file would show two wrong glyphs for every non-ASCII character.
    for (const std::string& file : GameIniFiles()) {
        if (IsRussianName(file)) continue;
        const auto ini = LoadGameIni(file);
        ASSERT_TRUE(ini) << file;
        ExpectOnlyBytes(file, ini->bytes, [](uint8_t byte) { return byte < 0x80 || byte == 0xA9; });
    }
}

TEST(TextEncoding, RussianFilesAreWindows1251Cyrillic) {
    for (const std::string& english : LanguageFiles()) {
        const std::string file = RussianTwin(english);
        const auto ini = LoadGameIni(file);
        ASSERT_TRUE(ini) << file;
        // Outside ASCII only the letters of the alphabet and the copyright sign are written;
        // 0x98 is not even a character of the code page, and UTF-8 Cyrillic (0xD0 0x90 ...)
        // would show its continuation bytes 0x80..0xBF here.
        ExpectOnlyBytes(file, ini->bytes, [](uint8_t byte) {
            return byte < 0x80 || IsCyrillic1251(byte) || byte == 0xA9;
        });
    }
}

TEST(TextEncoding, RussianTextsAreTranslated) {
    // Nearly every Russian text with letters in it is written in Cyrillic; the few exceptions
    // are names such as the game's title.
    for (const std::string& english : LanguageFiles()) {
        const std::string file = RussianTwin(english);
        const auto ini = LoadGameIni(file);
        ASSERT_TRUE(ini) << file;
        int withLetters = 0;
        int cyrillic = 0;
        for (const KeyRule& rule : KeysReadFrom(file)) {
            if (rule.kind != ValueKind::Text) continue;
            const std::string value = ini->ini.Find(rule.section, rule.key).value_or("");
            bool letters = false;
            bool russian = false;
            for (const char c : value) {
                const auto byte = static_cast<uint8_t>(c);
                letters = letters || std::isalpha(byte) != 0 || IsCyrillic1251(byte);
                russian = russian || IsCyrillic1251(byte);
            }
            withLetters += letters ? 1 : 0;
            cyrillic += russian ? 1 : 0;
        }
        ASSERT_GT(withLetters, 0) << file;
        EXPECT_GE(cyrillic * 10, withLetters * 9)
            << file << ": " << cyrillic << " of " << withLetters << " texts in Cyrillic";
    }
}

TEST(TextEncoding, EveryDrawnCharacterHasAGlyph) {
    for (const std::string& file : TextFiles()) {
        const auto ini = LoadGameIni(file);
        ASSERT_TRUE(ini) << file;
        for (const KeyRule& rule : KeysReadFrom(file)) {
            if (rule.kind != ValueKind::Text) continue;
            const auto value = ini->ini.Find(rule.section, rule.key);
            if (!value) continue;  // reported by the key tests
            for (const char c : *value) {
                const auto byte = static_cast<uint8_t>(c);
                EXPECT_TRUE(FontHasGlyph(byte))
                    << file << ": [" << rule.section << "] " << rule.key << "=" << *value
                    << " holds 0x" << std::hex << int{byte} << ", which the font lacks";
            }
        }
    }
}

TEST(FontCharacters, HoldTheGlyphTablesCharacters) {
    const std::string chars = FontCharacters();
    EXPECT_EQ(chars.size(), 160u);
    for (const char c : std::string_view("'|\t")) {
        EXPECT_FALSE(FontHasGlyph(static_cast<uint8_t>(c))) << int{c};
    }
    for (const uint8_t byte : {0xC0, 0xFF, 0xA8, 0xB8, 0xA9}) {
        EXPECT_TRUE(FontHasGlyph(byte)) << int{byte};
    }
    for (const uint8_t byte :
         {0x96, 0x97, 0xAB, 0xB9, 0xB2}) {  // dashes, guillemet, No., Ukrainian I
        EXPECT_FALSE(FontHasGlyph(byte)) << int{byte};
    }
}

// Texts that the game continues directly with a number or a name ("Level 3", "Page 2/7",
// "Welcome, Anna!") must keep their trailing blank inside quotes.
TEST(TextTables, ContinuedTextsEndWithAQuotedBlank) {
    const std::pair<const char*, const char*> continued[] = {
        {"panel", "item_1"},   {"panel", "item_2"},   {"panel", "item_3"},
        {"version", "item_9"}, {"bonuses", "item_1"}, {"players", "item_1"}};
    for (const std::string file : {"text.ini", "text_rus.ini"}) {
        const auto ini = LoadGameIni(file);
        ASSERT_TRUE(ini) << file;
        for (const auto& [section, key] : continued) {
            const auto raw = RawValue(ini->ini, section, key);
            ASSERT_TRUE(raw) << file << " [" << section << "] " << key;
            EXPECT_TRUE(raw->size() >= 3 && raw->front() == '"' && raw->ends_with(" \""))
                << file << " [" << section << "] " << key << "=" << *raw;
        }
    }
}

TEST(TextTables, EmptyHighScoreNameFitsItsRow) {
    for (const std::string file : {"text.ini", "text_rus.ini"}) {
        const auto ini = LoadGameIni(file);
        ASSERT_TRUE(ini) << file;
        const auto name = ini->ini.Find("high_scores", "item_1");
        ASSERT_TRUE(name) << file;
        // It is also copied into the score file's name slot and drawn in a row of 12.
        EXPECT_LE(name->size(), 12u) << file;
    }
}

}  // namespace
}  // namespace zl_test
