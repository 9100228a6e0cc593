#pragma once
// What the teachers' checker found in one file, kept apart from how it is printed, so that a
// caller other than the command line (the web page's load buttons) can show it its own way.

#include <array>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace zorvin {

enum class FindingKind {
    Note,     // how the file was read; nothing wrong with it
    Warning,  // the file loads, but pupils will not see it as its teacher meant
    Error,    // the drill refuses the file
};

struct CheckFinding {
    FindingKind kind = FindingKind::Warning;
    int line = 0;    // from 1; 0: the file as a whole
    int column = 0;  // from 1, for a character; 0: the line as a whole
    std::string message;
};

// A file of stray bytes can hold millions of findings; a teacher reads the first ones, and the
// rest are counted.
inline constexpr std::size_t kMaxListedFindings = 100;

struct FileCheck {
    // How the file was read ("UTF-8, reading order"); empty when it could not be read.
    std::string encoding;
    // The first kMaxListedFindings findings in line order (within a line, those at a column
    // first), the refusal apart.
    std::vector<CheckFinding> findings;
    // How many more of each kind there were (indexed by FindingKind).
    std::array<std::size_t, 3> leftOut{};
    // Why the drill refuses the file, where the reading of its format stopped.
    std::optional<CheckFinding> refusal;
    bool loads = false;
    // What the summary line says after the file name: "loads and shows well: 1 gap, ...".
    std::string verdict;

    // Listed, left out and the refusal alike.
    std::size_t count(FindingKind kind) const;
    // The error on the earliest line (the refusal among them), else the first warning; null when
    // there is neither.
    const CheckFinding* firstReason() const;
};

// Keeps the first kMaxListedFindings of any number of findings, added in any order, and counts
// the rest, in memory bounded by the list.
class FindingList {
  public:
    void add(FindingKind kind, int line, int column, std::string message);
    // Findings known to come after every one added (counted, never listed).
    void countLeftOut(FindingKind kind, std::size_t n);
    // Sorted into check.findings, the rest counted in check.leftOut.
    void moveInto(FileCheck& check);

  private:
    using Key = std::tuple<int, int, std::size_t>;
    struct Entry {
        Key key;
        CheckFinding finding;
    };
    std::vector<Entry> kept_;  // a heap, the last in line order on top
    std::array<std::size_t, 3> leftOut_{};
    std::size_t added_ = 0;
};

// "FILE: encoding: ...", one line per finding ("FILE:LINE[:COLUMN]: kind: message"), a line that
// counts those left out, the refusal, then the summary. shown: the file's name as printed (see
// printableText).
void printFileCheck(const FileCheck& check, const std::string& shown, std::ostream& out);

}  // namespace zorvin
