#pragma once
// Running a shell command from a test (its paths are the test's own) and reading what it
// printed: the tools a test checks the program's files with (xmllint, python3's zipfile).

#include <array>
#include <cstdio>
#include <string>

namespace zorvin::test {

struct ShellOutput {
    std::string text;  // standard output
    int status = -1;   // as pclose gives it
};

inline ShellOutput runShell(const std::string& command) {
    ShellOutput out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.text.append(buffer.data(), n);
    }
    out.status = ::pclose(pipe);
    return out;
}

}  // namespace zorvin::test
