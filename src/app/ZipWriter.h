#pragma once
// A zip archive made in memory through libzip, the same bytes for the same entries on every
// run: entries in the order given, one fixed time stamp (1980-01-01 00:00, the format's
// first day, which no time zone moves), fixed file modes, deflate at one level.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zorvin {

struct ZipEntry {
    std::string name;  // "/"-separated, relative, UTF-8
    std::string data;
};

class ZipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Whether this build can write zip archives (it has libzip).
bool canWriteZip();

// The archive's bytes. Throws ZipError when libzip refuses (two entries of one name, say).
std::vector<std::uint8_t> zipArchive(const std::vector<ZipEntry>& entries);

}  // namespace zorvin
