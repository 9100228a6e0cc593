#pragma once
// Reading results files back for the report, fed a piece of a file at a time so that a file
// of any size is read in little memory. A line that is not a record (a record cut off by a
// power cut or a full disk while it was written, say) is skipped with a warning; whole records
// that a cut one left on its line are still read; nothing in a file stops the reading.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "results/ResultRecord.h"

namespace zorvin {

// No record is anywhere near this long; a longer line is skipped, not held.
inline constexpr std::size_t kMaxRecordLine = std::size_t{1} << 20;

class ResultsReader {
  public:
    using Sink = std::function<void(const ResultRecord&)>;
    // Warnings name the file as name (shown with its controls escaped) and the line.
    ResultsReader(const std::string& name, std::ostream& warnings, Sink sink);

    // The file's next bytes, cut anywhere. roomAfter: kLineRoom bytes after them may be read
    // (as readResultsBytes gives them), and the lines among them are read where they lie.
    void feed(std::string_view bytes, bool roomAfter = false);
    // The end of the file: a last line without its line end is read now.
    void finish();

  private:
    void line(std::string_view text, bool lastUnended, bool roomAfter);
    void warn(std::int64_t lineNumber, const std::string& text);

    std::string name_;
    std::ostream& warnings_;
    Sink sink_;
    std::string pending_;
    bool skippingLong_ = false;
    std::int64_t lineNumber_ = 0;
    ResultRecord record_;
    std::string why_;
};

// The records of a whole file's text, in file order.
std::vector<ResultRecord> readResults(std::string_view text, const std::string& name,
                                      std::ostream& warnings);

}  // namespace zorvin
