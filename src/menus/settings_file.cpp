/*
 * Turns a SettingsRecord into the bytes of the settings file and back, and also reads an older
 * layout with two packs. Both layouts begin with the same eight setting bytes, followed by seven
 * profile records of fixed size. The encoder and the decoder must go through the fields in the
 * same order, since nothing in the bytes names them. Decoding finds the last record in use from
 * the level numbers and then puts all values into range.
 */
#include "menus/settings_file.h"

#include <algorithm>
#include <cstring>

#include "menus/high_scores.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
// 17 integers of 4 bytes and a 20-byte name make 88; the header and seven records make 8 + 7 * 88
// = 624 bytes.
constexpr std::size_t kRecordBytes = 88;
// Two packs fewer leave 11 integers: 44 + 20 = 64 bytes, and 8 + 7 * 64 = 456 for the file.
constexpr std::size_t kOldRecordBytes = 64;

// Little-endian reads that give 0 past the end of the bytes.
class Reader {
public:
    // Only a view is held, so the bytes must outlive the reader. The start may lie past the end,
    // as for the later records of a short file.
    Reader(std::span<const uint8_t> bytes, std::size_t pos) : m_Bytes(bytes), m_Pos(pos) {}
    uint8_t Byte() { return m_Pos < m_Bytes.size() ? m_Bytes[m_Pos++] : (m_Pos++, 0); }
    // The value is built unsigned, so a set top bit is no problem; four bytes of 0xFF give -1.
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Fills the first 20 characters only; the caller sets the terminating zero.
    void Name(std::array<char, kProfileNameBytes>& name) {
        for (int i = 0; i < kStoredNameBytes; ++i)
            name[static_cast<std::size_t>(i)] = static_cast<char>(Byte());
    }

private:
    std::span<const uint8_t> m_Bytes;
    std::size_t m_Pos;
};

// The lowest byte goes first: 258 is written as 2, 1, 0, 0.
void PutInt(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void DecodeHeader(Reader& in, SettingsRecord& s) {
    // Only the lowest bit of a flag byte counts, so 3 reads as true and 2 as false.
    s.windowed = (in.Byte() & 1) != 0;
    s.modeIndex = in.Byte();
    s.want32Bit = (in.Byte() & 1) != 0;
    s.keySlider = in.Byte();
    s.mouseSlider = in.Byte();
    s.musicVolume = in.Byte();
    s.soundVolume = in.Byte();
    s.currentProfile = in.Byte();
}

// A level number: 0 stays 0 (none), anything else lies in 1..255 (the game's level byte), so
// a record keeps whether it is in use.
int32_t ClampLevel(int32_t level) {
    // For example 300 becomes 255 and -5 becomes 1.
    return level == 0 ? 0 : std::clamp(level, 1, kMaxStoredLevel);
}

// Every value the file gave is put into the range the game computes with, so that no later
// arithmetic overflows and no index runs outside its table.
void ClampValues(SettingsRecord& s) {
    // These are unsigned bytes, so only the upper limit needs a check.
    for (uint8_t* percent : {&s.keySlider, &s.mouseSlider, &s.musicVolume, &s.soundVolume})
        *percent = std::min<uint8_t>(*percent, 100);
    // The file can hold any 32-bit value, so negative ones are handled too. The score alone is
    // compared as unsigned: a stored -1 ends at kMaxScore, not at 0.
    for (CProfile& p : s.profiles) {
        for (int32_t& level : p.currentLevel)
            level = ClampLevel(level);
        for (int32_t& level : p.bestLevel)
            level = ClampLevel(level);
        p.savedLevel = std::clamp(p.savedLevel, 0, kMaxStoredLevel);
        p.savedPack = std::clamp(p.savedPack, 0, kPackCount - 1);
        p.savedLives = std::clamp(p.savedLives, 0, 255);
        for (int32_t& finished : p.packFinished)
            finished = finished != 0 ? 1 : 0;
        p.savedSuperCharge = std::clamp(p.savedSuperCharge, 0, 3);
        // The score is an unsigned number in the game; it stays below the high-score table's
        // marker words.
        p.savedScore =
            static_cast<int32_t>(std::min(static_cast<uint32_t>(p.savedScore), kMaxScore));
    }
    // A profile byte that names no record in use (255 for none) means that no profile is
    // chosen: the creation screen opens as on a first start.
    if (s.currentProfile < 0 || s.currentProfile > s.lastProfile) s.currentProfile = -1;
}

}  // namespace

// The number of records in use is not written; the decoder works it out again from the levels.
std::vector<uint8_t> EncodeSettings(const SettingsRecord& s) {
    std::vector<uint8_t> out;
    out.reserve(kSettingsFileSize);
    out.push_back(s.windowed ? 1 : 0);
    out.push_back(s.modeIndex);
    out.push_back(s.want32Bit ? 1 : 0);
    out.push_back(s.keySlider);
    out.push_back(s.mouseSlider);
    out.push_back(s.musicVolume);
    out.push_back(s.soundVolume);
    // No profile, -1, is stored as 255. On reading, 255 lies above any last record the file can
    // give, so it becomes -1 again.
    out.push_back(static_cast<uint8_t>(s.currentProfile & 0xFF));
    for (const CProfile& p : s.profiles) {
        PutInt(out, p.savedLevel);
        PutInt(out, p.savedPack);
        PutInt(out, p.savedScore);
        PutInt(out, p.savedLives);
        for (int32_t f : p.packFinished)
            PutInt(out, f);
        // The two level numbers alternate pack by pack, and the decoder relies on it.
        for (int pack = 0; pack < kPackCount; ++pack) {
            PutInt(out, p.currentLevel[static_cast<std::size_t>(pack)]);
            PutInt(out, p.bestLevel[static_cast<std::size_t>(pack)]);
        }
        PutInt(out, p.savedSuperCharge);
        // The name takes 20 bytes whatever its length; anything longer is cut.
        for (int i = 0; i < kStoredNameBytes; ++i)
            out.push_back(static_cast<uint8_t>(p.name[static_cast<std::size_t>(i)]));
    }
    return out;
}

void DecodeSettings(std::span<const uint8_t> bytes, SettingsRecord& s) {
    Reader header(bytes, 0);
    DecodeHeader(header, s);
    for (int r = 0; r < MAX_PROFILES; ++r) {
        CProfile& p = s.profiles[static_cast<std::size_t>(r)];
        // Each record is read from its own offset: record 2 starts at 8 + 2 * 88 = 184.
        Reader in(bytes, kHeaderBytes + kRecordBytes * static_cast<std::size_t>(r));
        p.savedLevel = in.Int();
        p.savedPack = in.Int();
        p.savedScore = in.Int();
        p.savedLives = in.Int();
        for (int32_t& f : p.packFinished)
            f = in.Int();
        for (int pack = 0; pack < kPackCount; ++pack) {
            p.currentLevel[static_cast<std::size_t>(pack)] = in.Int();
            p.bestLevel[static_cast<std::size_t>(pack)] = in.Int();
        }
        p.savedSuperCharge = in.Int();
        in.Name(p.name);
        // A name that fills all 20 bytes has no zero of its own, and the array may still hold
        // older text behind it.
        p.name[kStoredNameBytes] = '\0';
        // One non-zero current level marks the record as used. Records are visited in rising
        // order, so the last hit stays; with no hit lastProfile is unchanged.
        if (std::any_of(p.currentLevel.begin(), p.currentLevel.end(),
                        [](int32_t l) { return l != 0; })) {
            s.lastProfile = r;
        }
    }
    // This has to follow the loop, because the current profile is checked against the final
    // lastProfile.
    ClampValues(s);
}

void DecodeOldSettings(std::span<const uint8_t> bytes, SettingsRecord& s) {
    Reader header(bytes, 0);
    DecodeHeader(header, s);
    for (int r = 0; r < MAX_PROFILES; ++r) {
        CProfile& p = s.profiles[static_cast<std::size_t>(r)];
        Reader in(bytes, kHeaderBytes + kOldRecordBytes * static_cast<std::size_t>(r));
        p.savedLevel = in.Int();
        p.savedPack = in.Int();
        p.savedScore = in.Int();
        p.savedLives = in.Int();
        // This layout has two finished flags where the current one has four.
        p.packFinished[0] = in.Int();
        p.packFinished[1] = in.Int();
        for (int pack = 0; pack < 2; ++pack) {
            p.currentLevel[static_cast<std::size_t>(pack)] = in.Int();
            p.bestLevel[static_cast<std::size_t>(pack)] = in.Int();
        }
        p.savedSuperCharge = in.Int();
        in.Name(p.name);
        p.name[kStoredNameBytes] = '\0';
        if (p.currentLevel[0] != 0 || p.currentLevel[1] != 0) s.lastProfile = r;
    }
    // Level 0 would mean none, so the two packs that the old file lacks start at 1. Records after
    // the last one in use are left alone, and a lastProfile of -1 skips the loop.
    for (int r = 0; r <= s.lastProfile && r < MAX_PROFILES; ++r) {
        CProfile& p = s.profiles[static_cast<std::size_t>(r)];
        for (int pack = 2; pack < kPackCount; ++pack) {
            p.currentLevel[static_cast<std::size_t>(pack)] = 1;
            p.bestLevel[static_cast<std::size_t>(pack)] = 1;
            p.packFinished[static_cast<std::size_t>(pack)] = 0;
        }
    }
    ClampValues(s);
}
