#pragma once
// Reading results files back for the report. A line that is not a record (a record cut off by a
// power cut while it was written, say) is skipped with a warning; nothing in a file stops the
// reading.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/ResultRecord.h"

namespace zorvin {

// The records of a file's text, in file order; warnings name the file as name and the line.
std::vector<ResultRecord> readResults(std::string_view text, const std::string& name,
                                      std::ostream& warnings);

// As readResults over the file at path; false (with the reason on warnings) when it cannot be
// read.
bool readResultsFile(const std::string& path, std::vector<ResultRecord>& records,
                     std::ostream& warnings);

}  // namespace zorvin
