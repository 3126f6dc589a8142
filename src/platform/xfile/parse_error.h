#pragma once
// The reader's internal failure signal. Thrown inside the ".x" reader only and turned into an
// error text at its entry points; it never leaves them.

#include <stdexcept>
#include <string>

namespace xfile {

class ParseError : public std::runtime_error {
public:
    explicit ParseError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace xfile
