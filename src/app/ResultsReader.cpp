/*
 * Splits the text of a results file into lines and turns those that parse into records, in file
 * order. readResultsFile loads the bytes and hands them to readResults, which numbers the lines,
 * tries every non-blank one as a record and warns about what it cannot use. A bad line does not
 * end the reading.
 */
#include "app/ResultsReader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zorvin {

std::vector<ResultRecord> readResults(std::string_view text, const std::string& name,
                                      std::ostream& warnings) {
    std::vector<ResultRecord> records;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        // Blank lines are counted too, so the number in a warning matches the line in the file.
        ++lineNumber;
        const std::size_t end = text.find('\n', start);
        const bool lastUnended = end == std::string_view::npos;
        std::string_view line =
            text.substr(start, lastUnended ? std::string_view::npos : end - start);
        // For "a\n\nb" start goes 0, 2, 3 and then 4, the text's size, which ends the loop after
        // three lines.
        start = lastUnended ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
        std::string why;
        // A last line without a newline is kept when it parses; being unended matters only for the
        // warning's wording.
        if (auto record = parseJsonLine(line, why)) {
            records.push_back(std::move(*record));
            continue;
        }
        // A record cut off by a power cut has the next machine's record appended right after
        // it on the same line: that one is whole and is kept.
        const std::size_t next = line.find(kRecordStart, 1);
        if (next != std::string_view::npos) {
            std::string laterWhy;
            if (auto record = parseJsonLine(line.substr(next), laterWhy)) {
                warnings << "zorvin: " << where
                         << "warning: a cut-off record before the one on this line is skipped\n";
                records.push_back(std::move(*record));
                continue;
            }
        }
        if (lastUnended) {
            warnings << "zorvin: " << where
                     << "warning: the last record is cut off (its writing was interrupted); "
                        "skipped\n";
        } else {
            warnings << "zorvin: " << where << "warning: " << why << "; line skipped\n";
        }
    }
    return records;
}

bool readResultsFile(const std::string& path, std::vector<ResultRecord>& records,
                     std::ostream& warnings) {
    std::error_code ec;
    // The overload with ec does not throw; a missing path gives false and is reported by the open
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        warnings << "zorvin: " << path << ": cannot read: " << std::strerror(EISDIR) << "\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        warnings << "zorvin: " << path << ": cannot open for reading: " << std::strerror(errno)
                 << "\n";
        return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) {
        warnings << "zorvin: " << path << ": cannot read: " << std::strerror(errno) << "\n";
        return false;
    }
    std::vector<ResultRecord> read = readResults(bytes.str(), path, warnings);
    // Appended, so records from files read earlier stay in front.
    records.insert(records.end(), std::make_move_iterator(read.begin()),
                   std::make_move_iterator(read.end()));
    return true;
}

}  // namespace zorvin
