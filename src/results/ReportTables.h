#pragma once
// The report's figures, counted as the records are read: the exercises of each pupil, of each
// passage, and for each passage how its gaps went, hardest first. Only sums are kept; the
// rows of the exercises wait in two sorters, one in pupil order and one in passage order.
// Memory grows with the pupils, passages and gaps, not with the records.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "results/ReportRows.h"
#include "results/ResultRecord.h"

namespace zorvin {

// The widest of each kind of cell of a table's rows, in terminal cells or as the largest
// figure (a wider figure is a larger one).
struct RowMeasure {
    int when = 0;
    int passage = 0;
    int title = 0;
    int pupil = 0;
    bool anyLeft = false;
    int gaps = 0;
    int firstTry = 0;
    int secondTry = 0;
    int missed = 0;
    int grade = 0;
    std::int64_t timeSpentMs = 0;

    void add(const ReportRow& row, int whenWidth);
};

struct PupilTable {
    std::string pupil;
    int exercises = 0;
    long gradeSum = 0;
    RowMeasure measure;
};

struct GapRow {
    int gap = 0;
    int firstTry = 0;
    int secondTry = 0;
    int missed = 0;
    int notReached = 0;
    // How often wrong answer 2 and 3 (by their number in the passage file) were chosen.
    std::array<int, 4> wrongChosen{};
    std::string answer;      // from the latest record that has the gap
    std::string answerTime;  // that record's time

    int reached() const { return firstTry + secondTry + missed; }
};

struct PassageTable {
    std::string file;  // the passage file's name, without its directory
    std::string title;
    int exercises = 0;
    long gradeSum = 0;
    int pupils = 0;
    // Records that hold gap outcomes; the others count in the totals only.
    int withGapOutcomes = 0;
    std::vector<GapRow> gaps;  // hardest first, once counting is done
    RowMeasure measure;
};

// Which orders of the rows the report prints: the CSV only the pupils'.
enum class RowOrders { PupilsOnly, PupilsAndPassages };

class ReportCounter {
  public:
    // makeSpill gives a place for rows beyond a chunk (see RowSorter); a memory spill when
    // none is given.
    explicit ReportCounter(RowOrders orders = RowOrders::PupilsAndPassages,
                           std::function<std::unique_ptr<RowSpill>()> makeSpill = {},
                           std::size_t chunkRows = std::size_t{1} << 16);

    void add(const ResultRecord& record);

    // Ends the counting: the tables get their order and the gaps theirs.
    void finish();

    std::uint64_t records() const { return seq_; }
    // By number, as the rows name them; pupilOrder() and passageOrder() give the print order.
    const std::vector<PupilTable>& pupils() const { return pupils_; }
    const std::vector<PassageTable>& passages() const { return passages_; }
    const std::vector<std::uint32_t>& pupilOrder() const { return pupilOrder_; }
    const std::vector<std::uint32_t>& passageOrder() const { return passageOrder_; }
    const std::string& path(std::uint32_t n) const { return paths_.texts[n]; }
    const std::string& machine(std::uint32_t n) const { return machines_.texts[n]; }
    // Cells taken by a passage's file name and title, and by a pupil's name.
    int fileWidth(std::uint32_t passage) const { return passageWidths_[passage].first; }
    int titleWidth(std::uint32_t passage) const { return passageWidths_[passage].second; }
    int pupilWidth(std::uint32_t pupil) const { return pupilWidths_[pupil]; }

    // The rows once, in pupil order (by name, then time) or passage order (by file name and
    // title, then time); records of the same time in the order they were read.
    void forEachByPupil(const std::function<void(const ReportRow&)>& visit);
    void forEachByPassage(const std::function<void(const ReportRow&)>& visit);

  private:
    // Texts by number. The last one asked for is remembered: a machine's file holds one
    // machine's records, often one pupil's or one passage's one after another.
    // (A table of open addressing: a district's tens of thousands of names are looked up a
    // million times, and each step of a chained table's lookup is a miss of the cache.)
    struct Texts {
        std::vector<std::string> texts;
        std::vector<std::uint64_t> slots;  // a text's hash above, its number + 1 below; 0: free
        std::uint32_t last = 0;
        std::uint32_t number(const std::string& text, bool& added);
        void grow();
    };
    void countGaps(PassageTable& passage, const ResultRecord& record);
    bool pupilBefore(std::uint32_t a, std::uint32_t b) const;
    bool passageBefore(std::uint32_t a, std::uint32_t b) const;
    // Places of the pupils and passages so far in print order, for the sorters to compare.
    void rankPupils();
    void rankPassages();

    std::uint64_t seq_ = 0;
    Texts pupilNames_;
    Texts paths_;
    Texts machines_;
    Texts titles_;
    Texts fileNames_;
    std::vector<std::uint32_t> fileNameOfPath_;
    std::unordered_map<std::uint64_t, std::uint32_t> passageNumbers_;  // file name, title
    std::vector<std::uint32_t> pupilRank_;
    std::vector<std::uint32_t> passageRank_;
    std::vector<PupilTable> pupils_;
    std::vector<std::string> pupilKeys_;  // the names with ASCII capitals lowered
    std::vector<int> pupilWidths_;
    std::vector<PassageTable> passages_;
    std::vector<std::pair<int, int>> passageWidths_;
    // For each passage a bit for each pupil who did it: small enough to stay in the cache.
    std::vector<std::vector<std::uint64_t>> pupilsOfPassage_;
    std::vector<std::vector<GapRow>> gapsByNumber_;  // per passage, gap n at n
    std::vector<std::uint32_t> pupilOrder_;
    std::vector<std::uint32_t> passageOrder_;
    std::unique_ptr<RowSorter> byPupil_;
    std::unique_ptr<RowSorter> byPassage_;
};

// The wrong answers (by number) chosen most often in a row; empty when none was.
std::vector<int> mostChosenWrong(const GapRow& row);

// The average grade of exercises, rounded to the nearest whole percent (halves up).
int averageGrade(long gradeSum, int exercises);

}  // namespace zorvin
