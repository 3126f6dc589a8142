// Tokens of the binary encoding: little-endian 16-bit token codes, some followed by a record
// (name, string, integer, GUID, integer list, float list).

#include <cmath>
#include <cstring>

#include "platform/xfile/parse_error.h"
#include "platform/xfile/tokenizer.h"

namespace xfile {
namespace {

// The values are the codes as they stand in the input. kTokenOpenParen to kTokenDot and kTokenWord
// to kTokenArray serve only as the ends of two ranges in Next().
enum : uint16_t {
    kTokenName = 1,
    kTokenString = 2,
    kTokenInteger = 3,
    kTokenGuid = 5,
    kTokenIntegerList = 6,
    kTokenFloatList = 7,
    kTokenOpenBrace = 10,
    kTokenCloseBrace = 11,
    kTokenOpenParen = 12,
    kTokenDot = 18,
    kTokenComma = 19,
    kTokenSemicolon = 20,
    kTokenTemplate = 31,
    kTokenWord = 40,
    kTokenArray = 52,
};

// One list record becomes several tokens, so the reader keeps its place between calls in two
// fields: pos_ in the bytes and listLeft_ in the list that is open.
class BinaryTokenizer final : public Tokenizer {
public:
    // The bytes are viewed, not copied, so they must outlive the tokenizer. Any floatBits other
    // than 64 means 4-byte floats.
    BinaryTokenizer(std::span<const uint8_t> body, int floatBits)
        : s_(body), floatSize_(floatBits == 64 ? 8 : 4) {}

    Token Next() override {
        Token t;
        // An open list comes first, because pos_ then stands at a bare member and not at a token
        // code. For a list of 3, the call that reads the header returns the first member and
        // leaves listLeft_ at 2 for the next two calls.
        if (listLeft_ > 0) {
            --listLeft_;
            ReadListMember(t);
            return t;
        }
        while (pos_ < s_.size()) {
            // Read16 moves pos_, so the start of the code is kept for the error text.
            const size_t at = pos_;
            const uint16_t code = Read16();
            switch (code) {
                case kTokenName:
                case kTokenString: {
                    const uint32_t count = Read32();
                    Need(count, "text");
                    t.text.assign(reinterpret_cast<const char*>(&s_[pos_]), count);
                    pos_ += count;
                    if (code == kTokenName) {
                        t.kind = TokenKind::Name;
                    } else {
                        // The terminator is a ',' or ';' token, written as 16 or 32 bits.
                        if (Peek16() == kTokenComma || Peek16() == kTokenSemicolon) pos_ += 2;
                        // The upper half of a 32-bit terminator is zero. The bytes 14 00 00 00 are
                        // skipped as 20 and then 0; left in place, the 0 would be refused as an
                        // unknown code.
                        if (s_.size() - pos_ >= 2 && Peek16() == 0) pos_ += 2;
                        t.kind = TokenKind::String;
                    }
                    return t;
                }
                case kTokenInteger:
                    t.kind = TokenKind::Integer;
                    t.integer = Read32();
                    // The value is given as a double too, since the parser's ReadFloat takes whole
                    // numbers through this field.
                    t.number = static_cast<double>(t.integer);
                    return t;
                case kTokenGuid:
                    Need(16, "GUID");
                    pos_ += 16;
                    t.kind = TokenKind::Guid;
                    return t;
                case kTokenIntegerList:
                case kTokenFloatList: {
                    const uint32_t count = Read32();
                    listIsFloat_ = code == kTokenFloatList;
                    // The whole list is checked once, before its first member is returned. The
                    // product is made in 64 bits, so a large count times 8 cannot wrap round and
                    // pass.
                    Need(static_cast<uint64_t>(count) * (listIsFloat_ ? floatSize_ : 4), "list");
                    // An empty list has no member to return, and count - 1 would wrap to
                    // 4294967295.
                    if (count == 0) continue;
                    listLeft_ = count - 1;
                    ReadListMember(t);
                    return t;
                }
                case kTokenOpenBrace:
                    t.kind = TokenKind::OpenBrace;
                    return t;
                case kTokenCloseBrace:
                    t.kind = TokenKind::CloseBrace;
                    return t;
                case kTokenComma:
                case kTokenSemicolon:
                    continue;
                case kTokenTemplate:
                    t.kind = TokenKind::Template;
                    return t;
                default:
                    // Codes 12 to 18 and 40 to 52 carry no record, so the code alone is the whole
                    // token. The parser passes over them when it skips a body.
                    if ((code >= kTokenOpenParen && code <= kTokenDot) ||
                        (code >= kTokenWord && code <= kTokenArray)) {
                        t.kind = TokenKind::Other;
                        return t;
                    }
                    throw ParseError("offset " + std::to_string(at) + ": unknown binary token " +
                                     std::to_string(code));
            }
        }
        return t;
    }

    size_t Remaining() const override { return s_.size() - pos_; }
    std::string Where() const override { return "offset " + std::to_string(pos_); }

private:
    void Need(uint64_t bytes, const char* what) const {
        // pos_ does not go past the end, so the subtraction cannot wrap, whereas pos_ + bytes
        // could.
        if (bytes > s_.size() - pos_) throw ParseError(Where() + ": truncated " + what);
    }
    uint16_t Peek16() const {
        // 0xFFFF is no token code, so tests for a terminator simply fail near the end of the
        // input.
        if (s_.size() - pos_ < 2) return 0xFFFF;
        return static_cast<uint16_t>(s_[pos_] | s_[pos_ + 1] << 8);
    }
    uint16_t Read16() {
        // Next() only knows that one byte is left; a lone last byte is caught here.
        Need(2, "token");
        const uint16_t v = Peek16();
        pos_ += 2;
        return v;
    }
    uint32_t Read32() {
        Need(4, "record");
        uint32_t v = 0;
        // The last byte goes in first, which makes the result independent of the host's byte
        // order: 01 02 00 00 gives 513.
        for (int i = 3; i >= 0; --i)
            v = v << 8 | s_[pos_ + i];
        pos_ += 4;
        return v;
    }

    void ReadListMember(Token& t) {
        if (!listIsFloat_) {
            t.kind = TokenKind::Integer;
            t.integer = Read32();
            t.number = static_cast<double>(t.integer);
            return;
        }
        Need(floatSize_, "float");
        if (floatSize_ == 8) {
            uint64_t bits = 0;
            for (int i = 7; i >= 0; --i)
                bits = bits << 8 | s_[pos_ + i];
            std::memcpy(&t.number, &bits, 8);
        } else {
            const uint32_t bits = Read32();
            // Read32 has already moved past the float. Stepping back lets the shared advance below
            // serve both widths.
            pos_ -= 4;
            float f;
            std::memcpy(&f, &bits, 4);
            t.number = f;
        }
        pos_ += floatSize_;
        // NaN and infinity stop here. A finite 64-bit value too large for a float passes, and the
        // parser's ReadFloat refuses it.
        if (!std::isfinite(t.number)) {
            throw ParseError("offset " + std::to_string(pos_ - floatSize_) +
                             ": float is not a finite number");
        }
        t.kind = TokenKind::Float;
    }

    std::span<const uint8_t> s_;
    size_t floatSize_;
    // Stays at or below s_.size(); the bounds checks subtract it and rely on that.
    size_t pos_ = 0;
    uint32_t listLeft_ = 0;
    bool listIsFloat_ = false;
};

}  // namespace

std::unique_ptr<Tokenizer> MakeBinaryTokenizer(std::span<const uint8_t> body, int floatBits) {
    return std::make_unique<BinaryTokenizer>(body, floatBits);
}

}  // namespace xfile
