/*
 * Converts between a SettingsRecord and the bytes of the two settings layouts. Both layouts start
 * with the same 8 header bytes, followed by fixed-size profile records whose integers are
 * little-endian. The encoder appends fields one after another, and the decoder reads them back in
 * the same order, so a change to one must be made in the other. Decoding works out each record's
 * offset from its index and also finds the last record in use. The older layout is only read, and
 * the packs it lacks are then filled in.
 */
#include "menus/settings_file.h"

#include <algorithm>
#include <cstring>

namespace {

// The sizes must add up to the file sizes in the header: 8 + 7 * 88 = 624, and 8 + 7 * 64 = 456.
// The older record is 24 bytes shorter because it lacks three integers for each of two packs.
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kRecordBytes = 88;
constexpr std::size_t kOldRecordBytes = 64;

// Little-endian reads that give 0 past the end of the bytes.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, std::size_t pos) : m_Bytes(bytes), m_Pos(pos) {}
    // The position advances past the end too, and the comma expression then yields 0. An integer
    // cut off by the end of the data keeps the low bytes that were present.
    uint8_t Byte() { return m_Pos < m_Bytes.size() ? m_Bytes[m_Pos++] : (m_Pos++, 0); }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // Fills the first 20 characters only and writes no terminator; the caller must add it.
    void Name(std::array<char, kProfileNameBytes>& name) {
        for (int i = 0; i < kStoredNameBytes; ++i)
            name[static_cast<std::size_t>(i)] = static_cast<char>(Byte());
    }

private:
    std::span<const uint8_t> m_Bytes;
    std::size_t m_Pos;
};

// The unsigned cast makes the shifts well defined for negative values; Reader::Int reverses it.
void PutInt(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void DecodeHeader(Reader& in, SettingsRecord& s) {
    // Only bit 0 counts for the two flags, so a stored 2 reads as false.
    s.windowed = (in.Byte() & 1) != 0;
    s.modeIndex = in.Byte();
    s.want32Bit = (in.Byte() & 1) != 0;
    s.keySlider = in.Byte();
    s.mouseSlider = in.Byte();
    s.musicVolume = in.Byte();
    s.soundVolume = in.Byte();
    s.currentProfile = in.Byte();
}

}  // namespace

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
    // Keeps the low byte, so -1 is written as 255.
    out.push_back(static_cast<uint8_t>(s.currentProfile & 0xFF));
    for (const CProfile& p : s.profiles) {
        PutInt(out, p.savedLevel);
        PutInt(out, p.savedPack);
        PutInt(out, p.savedScore);
        PutInt(out, p.savedLives);
        for (int32_t f : p.packFinished)
            PutInt(out, f);
        for (int pack = 0; pack < kPackCount; ++pack) {
            PutInt(out, p.currentLevel[static_cast<std::size_t>(pack)]);
            PutInt(out, p.bestLevel[static_cast<std::size_t>(pack)]);
        }
        PutInt(out, p.savedSuperCharge);
        // A name of 20 or more characters is cut here and stored without a terminator.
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
        // Each record gets a reader at its computed offset, so record 2 starts at 8 + 2 * 88 =
        // 184.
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
        // Index 20 is the first character after the stored ones, so even a full 20-byte name ends
        // properly.
        p.name[kStoredNameBytes] = '\0';
        // A record counts as used once any pack has a current level. The highest such record wins:
        // with levels in records 0 and 2 the result is 2, even if record 1 is empty. Without a
        // match the caller's value stays.
        if (std::any_of(p.currentLevel.begin(), p.currentLevel.end(),
                        [](int32_t l) { return l != 0; })) {
            s.lastProfile = r;
        }
    }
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
    // This has to wait until the loop above has settled lastProfile. A best level of 1 makes the
    // first level of the added packs playable in the menu, where 0 would show it as locked. The
    // second bound protects the array from a too large lastProfile passed in by the caller.
    for (int r = 0; r <= s.lastProfile && r < MAX_PROFILES; ++r) {
        CProfile& p = s.profiles[static_cast<std::size_t>(r)];
        for (int pack = 2; pack < kPackCount; ++pack) {
            p.currentLevel[static_cast<std::size_t>(pack)] = 1;
            p.bestLevel[static_cast<std::size_t>(pack)] = 1;
            p.packFinished[static_cast<std::size_t>(pack)] = 0;
        }
    }
}
