#pragma once
// Token streams over the body of a ".x" file (everything after the 16-byte header). The text
// and the binary encodings give the same tokens, so one parser reads both. Separators (`,` `;`)
// and comments are dropped; the members of binary integer and float lists come one token each.
// Every fault throws ParseError.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace xfile {

enum class TokenKind {
    End,         // no more input
    Name,        // identifier: template name, object name or reference name
    String,      // quoted text
    Integer,     // whole number
    Float,       // number with a fraction or exponent (finite)
    Guid,        // <...> in text, a GUID record in binary
    OpenBrace,   // {
    CloseBrace,  // }
    Template,    // the "template" keyword
    Other,       // punctuation and type keywords that only template declarations hold
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;     // Name, String
    int64_t integer = 0;  // Integer
    double number = 0.0;  // Integer and Float
};

class Tokenizer {
public:
    virtual ~Tokenizer() = default;
    virtual Token Next() = 0;
    // Input bytes not yet read: an upper bound on the numbers still to come, used to cap counts.
    virtual size_t Remaining() const = 0;
    // Position for error texts ("line 12", "offset 300").
    virtual std::string Where() const = 0;
};

std::unique_ptr<Tokenizer> MakeTextTokenizer(std::span<const uint8_t> body);
std::unique_ptr<Tokenizer> MakeBinaryTokenizer(std::span<const uint8_t> body, int floatBits);

}  // namespace xfile
