#pragma once
// A scratch directory for the files a test writes, removed when the test ends.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace zorvin::test {

class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("zorvin-opening-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes bytes to the named file and gives its full path.
    std::string write(const std::string& name, const std::string& bytes) const {
        const auto p = path_ / name;
        std::ofstream out(p, std::ios::binary);
        out << bytes;
        return p.string();
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace zorvin::test
