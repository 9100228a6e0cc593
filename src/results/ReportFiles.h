#pragma once
// The report's way to the disk: the results files that its paths name, each file's bytes
// handed on a piece at a time, and a temporary file for the rows of a large report.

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

// The bytes of the regular file at path to take, a large piece at a time, each with kLineRoom
// readable bytes after it (see ResultsReader::feed). Anything else (a
// device such as /dev/zero, a pipe, a folder) is refused without reading: false, with the
// reason on err.
bool readResultsBytes(const std::string& path, const std::function<void(std::string_view)>& take,
                      std::ostream& err);

// A spill in a temporary file of its own (in TMPDIR, else /tmp), gone from the folder as
// soon as it is made and so gone with the program however it ends.
std::unique_ptr<RowSpill> temporaryFileSpill();

}  // namespace zorvin
