// Tokens of the text encoding: identifiers, numbers, quoted strings, <GUID>s and braces;
// `,` and `;` separate values and are dropped; `#` and `//` start comments to the line's end.

#include <charconv>
#include <cmath>

#include "platform/xfile/parse_error.h"
#include "platform/xfile/tokenizer.h"

namespace xfile {
namespace {

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}
bool IsNameStart(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// A name that has begun may hold digits, '-' and '.', so "Cube-01.a" is one Name and "x-1" is not
// split into a name and a number.
bool IsNameChar(uint8_t c) {
    return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.';
}
// Deliberately wider than the grammar of a number: a run such as "1-2" is taken whole and then
// refused by ReadNumber, instead of being split into two values.
bool IsNumberChar(uint8_t c) {
    return IsDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// Holds a view and a cursor. pos_ never passes s_.size(), so Remaining cannot wrap below zero, and
// line_ grows with each newline consumed, so that Where can name the line in errors.
class TextTokenizer final : public Tokenizer {
public:
    explicit TextTokenizer(std::span<const uint8_t> body) : s_(body) {}

    // The first byte after spaces and comments picks the reader. The number test comes before the
    // punctuation branch because both can begin with '.': ".5" is a Float, while a '.' with no
    // digit after it is Other.
    Token Next() override {
        SkipSpaceAndComments();
        Token t;
        // A fresh Token has kind End, so calling Next again at the end of the input keeps
        // returning End.
        if (pos_ >= s_.size()) return t;
        const uint8_t c = s_[pos_];
        if (c == '{' || c == '}') {
            ++pos_;
            t.kind = c == '{' ? TokenKind::OpenBrace : TokenKind::CloseBrace;
        } else if (c == '"') {
            ReadString(t);
        } else if (c == '<') {
            ReadGuid(t);
        } else if (StartsNumber()) {
            ReadNumber(t);
        } else if (IsNameStart(c)) {
            const size_t start = pos_;
            while (pos_ < s_.size() && IsNameChar(s_[pos_]))
                ++pos_;
            t.text.assign(reinterpret_cast<const char*>(&s_[start]), pos_ - start);
            // Only this exact lower-case spelling is the keyword; "Template" comes out as a Name.
            t.kind = t.text == "template" ? TokenKind::Template : TokenKind::Name;
        } else if (c == '[' || c == ']' || c == '(' || c == ')' || c == '.' || c == '>') {
            ++pos_;
            t.kind = TokenKind::Other;
        } else {
            throw ParseError(Where() + ": unexpected character 0x" + Hex(c));
        }
        return t;
    }

    size_t Remaining() const override { return s_.size() - pos_; }
    std::string Where() const override { return "line " + std::to_string(line_); }

private:
    static std::string Hex(uint8_t c) {
        const char* digits = "0123456789ABCDEF";
        // High half first: 0x2A gives "2A".
        return {digits[c >> 4], digits[c & 15]};
    }

    void SkipSpaceAndComments() {
        while (pos_ < s_.size()) {
            const uint8_t c = s_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v' || c == ',' ||
                       c == ';') {
                ++pos_;
            } else if (c == '#' || (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/')) {
                // Stops on the newline without consuming it, so that the newline branch above
                // counts the line.
                while (pos_ < s_.size() && s_[pos_] != '\n')
                    ++pos_;
            } else {
                // A single '/' also ends up here, and Next then throws on it as an unexpected
                // character.
                break;
            }
        }
    }

    // Looks at up to three bytes without moving pos_. "-.5" needs all three; a sign with no digit
    // behind it is not a number. Positions past the end read as 0, which is not a digit, so a '-'
    // as the last byte is handled without reading outside the body.
    bool StartsNumber() const {
        auto at = [&](size_t i) -> uint8_t { return pos_ + i < s_.size() ? s_[pos_ + i] : 0; };
        const uint8_t c = at(0);
        if (IsDigit(c)) return true;
        if (c == '.') return IsDigit(at(1));
        if (c == '-' || c == '+') return IsDigit(at(1)) || (at(1) == '.' && IsDigit(at(2)));
        return false;
    }

    void ReadNumber(Token& t) {
        const size_t start = pos_;
        while (pos_ < s_.size() && IsNumberChar(s_[pos_]))
            ++pos_;
        const char* first = reinterpret_cast<const char*>(&s_[start]);
        const char* last = reinterpret_cast<const char*>(s_.data()) + pos_;
        // std::from_chars accepts a leading '-' but not a '+', so the plus is stepped over. The
        // error text still shows it, as `shown` is taken from `start`.
        if (*first == '+') ++first;
        const std::string shown(reinterpret_cast<const char*>(&s_[start]), pos_ - start);
        // Digits with at most a leading '-' make an Integer: "-12" does, while "1." and "1e3" are
        // Floats.
        bool whole = true;
        for (const char* p = first; p != last; ++p) {
            if (!(IsDigit(static_cast<uint8_t>(*p)) || (p == first && *p == '-'))) whole = false;
        }
        if (whole) {
            auto [end, ec] = std::from_chars(first, last, t.integer);
            // A whole number outside int64_t, such as 9223372036854775808, is refused here; it
            // does not fall back to a Float.
            if (ec != std::errc() || end != last) {
                throw ParseError(Where() + ": number out of range: " + shown);
            }
            t.kind = TokenKind::Integer;
            // Both fields are filled, so a reader that wants a real number can take `number`
            // whether the file says "1" or "1.0".
            t.number = static_cast<double>(t.integer);
            return;
        }
        auto [end, ec] = std::from_chars(first, last, t.number);
        // The end test catches leftovers: "1.2.3" converts as 1.2 and stops at the second point,
        // short of `last`.
        if (ec != std::errc() || end != last || !std::isfinite(t.number)) {
            throw ParseError(Where() + ": bad number: " + shown);
        }
        t.kind = TokenKind::Float;
    }

    // The bytes between the quotes are kept as they are. There are no escapes, so a backslash is
    // an ordinary character and the next quote ends the string. Line breaks inside are allowed and
    // counted.
    void ReadString(Token& t) {
        const size_t start = ++pos_;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            if (s_[pos_] == '\n') ++line_;
            ++pos_;
        }
        // Must come before the text is copied: once it passes, s_[start] exists even for "", where
        // `start` is the closing quote itself.
        if (pos_ >= s_.size()) throw ParseError(Where() + ": unterminated string");
        t.text.assign(reinterpret_cast<const char*>(&s_[start]), pos_ - start);
        ++pos_;
        t.kind = TokenKind::String;
    }

    // Checks the characters and moves past the '>', but stores no digits: the token says only that
    // a GUID stood here. A line break inside is a bad character, so line_ needs no update.
    void ReadGuid(Token& t) {
        ++pos_;
        while (pos_ < s_.size() && s_[pos_] != '>') {
            const uint8_t c = s_[pos_];
            const bool hex = IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex && c != '-' && c != ' ' && c != '\t') {
                throw ParseError(Where() + ": bad character in a GUID");
            }
            ++pos_;
        }
        if (pos_ >= s_.size()) throw ParseError(Where() + ": unterminated GUID");
        ++pos_;
        t.kind = TokenKind::Guid;
    }

    // A view, not a copy: the bytes given to MakeTextTokenizer must outlive the tokenizer.
    std::span<const uint8_t> s_;
    size_t pos_ = 0;
    int line_ = 1;  // the body starts on the header's line
};

}  // namespace

std::unique_ptr<Tokenizer> MakeTextTokenizer(std::span<const uint8_t> body) {
    return std::make_unique<TextTokenizer>(body);
}

}  // namespace xfile
