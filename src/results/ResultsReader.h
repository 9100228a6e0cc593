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

// A warning's whole line, naming the file as name (its controls already escaped) and the line.
std::string warningLine(std::string_view name, std::int64_t lineNumber, std::string_view text);

class ResultsReader {
  public:
    using Sink = std::function<void(const ResultRecord&)>;
    // A warning's text, by the number of its line among the lines given.
    using Warn = std::function<void(std::int64_t lineNumber, const std::string& text)>;
    // Warnings name the file as name (shown with its controls escaped) and the line.
    ResultsReader(const std::string& name, std::ostream& warnings, Sink sink);
    ResultsReader(Warn warn, Sink sink);

    // The file's next bytes, cut anywhere. roomAfter: kLineRoom bytes after them may be read
    // (as the report's batches hold them), and the lines among them are read where they lie.
    void feed(std::string_view bytes, bool roomAfter = false);
    // The end of the file: a last line without its line end is read now.
    void finish();
    // The lines given so far.
    std::int64_t lines() const { return lineNumber_; }

  private:
    void line(std::string_view text, bool lastUnended, bool roomAfter);
    // A line longer than any record: skipped with its warning.
    void skipLongLine();

    Warn warn_;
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
