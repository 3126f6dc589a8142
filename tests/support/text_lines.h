#pragma once
// The lines of a text file (none when it cannot be read), for comparing summaries line by line.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
