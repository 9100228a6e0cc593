// Any bytes as a text file: lines never hold a line end, never pass their length limit, the
// reading always comes to its end, and reading again from the start gives the same lines.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextFile.h"

namespace {

void require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the line length limit, as callers use 80 and 255.
    const std::size_t maxLength = data[0] % 2 == 0 ? 80 : static_cast<std::size_t>(data[0]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t textLength = std::min(bytes.size(), bytes.find('\x1A'));

    zorvin::TextFile file;
    file.openFromMemory(bytes, "fuzz");
    std::vector<std::string> lines;
    while (!file.eof()) {
        require(lines.size() <= textLength);
        std::string line = file.readLine(maxLength);
        require(line.size() <= maxLength);
        require(line.find_first_of("\r\n") == std::string::npos);
        require(line.find('\x1A') == std::string::npos);
        lines.push_back(std::move(line));
        require(file.nextLineNumber() == static_cast<int>(lines.size()) + 1);
    }
    // At the end every further line is the empty text.
    require(file.readLine(maxLength).empty());

    file.rewind();
    for (const std::string& line : lines) {
        require(file.readLine(maxLength) == line);
    }
    require(file.eof());
    return 0;
}
