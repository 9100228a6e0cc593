#pragma once
// The report's way to the disk: the results files that its paths name, each file's bytes
// read a piece at a time, and a temporary file for the rows of a large report.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "results/ReportRows.h"
#include "results/ResultRecord.h"

namespace zorvin {

// The files to read for paths, in order: a file as named; for a folder, every results file
// (a regular file whose name ends in ".jsonl", in any case) in it and in the folders below it,
// in byte order of their paths so that every run reads them alike. A path that names nothing
// or a folder that cannot be read is told on err (its name escaped) and makes it false.
bool resultsFilesOf(const std::vector<std::string>& paths, std::vector<std::string>& files,
                    std::ostream& err);

// A results file open for reading. Only a regular file, as the descriptor opened (not the
// name) says, is read: a device such as /dev/zero, a pipe or a folder is refused without
// reading.
class ResultsFile {
  public:
    // What keeps path from being read is told on err (its name escaped), and ok() is false.
    ResultsFile(const std::string& path, std::ostream& err);
    ~ResultsFile();
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Its size when it was opened.
    std::uint64_t size() const { return size_; }
    // Up to n bytes from offset into into, from any thread: how many, 0 at the end, or -1
    // when reading fails, with failure the line that tells it.
    long readAt(std::uint64_t offset, char* into, std::size_t n, std::string& failure) const;

  private:
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// A spill in a temporary file of its own (in TMPDIR, else /tmp), gone from the folder as
// soon as it is made and so gone with the program however it ends.
std::unique_ptr<RowSpill> temporaryFileSpill();

}  // namespace zorvin
