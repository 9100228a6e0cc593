#pragma once
// The report's figures from a set of results records: the exercises of each pupil, of each
// passage, and for each passage how its gaps went, hardest first.

#include <array>
#include <string>
#include <vector>

#include "app/ResultRecord.h"

namespace zorvin {

struct PupilTable {
    std::string pupil;
    std::vector<const ResultRecord*> records;  // in time order
};

struct GapRow {
    int gap = 0;
    int firstTry = 0;
    int secondTry = 0;
    int missed = 0;
    int notReached = 0;
    // How often wrong answer 2 and 3 (by their number in the passage file) were chosen.
    std::array<int, 4> wrongChosen{};
    std::string answer;  // from the latest record that has the gap

    int reached() const { return firstTry + secondTry + missed; }
};

struct PassageTable {
    std::string file;  // the passage file's name, without its directory
    std::string title;
    std::vector<const ResultRecord*> records;  // in time order
    int pupils = 0;
    // Records that hold gap outcomes; the others count in the totals only.
    int withGapOutcomes = 0;
    std::vector<GapRow> gaps;  // hardest first
};

struct ReportTables {
    std::vector<PupilTable> pupils;      // by name
    std::vector<PassageTable> passages;  // by file name, then title
};

// records must outlive the tables, which point into it.
ReportTables buildReportTables(const std::vector<ResultRecord>& records);

// The wrong answers (by number) chosen most often in a row, and how often; empty when none was.
std::vector<int> mostChosenWrong(const GapRow& row);

// Average grade of records, rounded to the nearest whole percent.
int averageGrade(const std::vector<const ResultRecord*>& records);

}  // namespace zorvin
