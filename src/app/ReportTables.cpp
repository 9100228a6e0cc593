/*
 * Counts results records into totals for each pupil and passage in one pass, and passes each
 * record on as a small row to be sorted. ReportCounter::add gives each pupil, path, machine and
 * passage a number in order of first sight; those numbers index arrays that grow side by side and
 * must stay in step. Once all records are added, finish works out the order of pupils and passages
 * and the list of gaps. The two forEachBy methods then give the rows in order.
 */
#include "app/ReportTables.h"

#include <algorithm>

#include "app/ReportCells.h"
#include "model/PassageModel.h"

namespace zorvin {

namespace {

// Changes only A to Z, so the bytes of UTF-8 letters outside ASCII pass through whole.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The width of a number in characters, a minus sign included: 0 gives 1, 100 gives 3 and -12 gives
// 3.
int digits(std::int64_t n) {
    if (n < 0) {
        return static_cast<int>(std::to_string(n).size());
    }
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// Harder first: less credit per pupil who reached the gap (a first try counts one, a second
// try half), then more missed, then the gap's place in the passage. Gaps nobody reached last.
bool harder(const GapRow& a, const GapRow& b) {
    // Exactly one of the two was reached; a is harder when b is the one nobody reached.
    if ((a.reached() == 0) != (b.reached() == 0)) {
        return b.reached() == 0;
    }
    const long creditA = 2L * a.firstTry + a.secondTry;
    const long creditB = 2L * b.firstTry + b.secondTry;
    // Credit per pupil is compared by cross-multiplying, which needs no division and finds equal
    // shares exactly equal. Gap a with 3 first tries and 1 miss has 6 over 4, gap b with 1 first
    // and 2 second tries has 4 over 3: 18 against 16, so b is harder. If nobody reached either,
    // both sides are 0 and the gap number decides.
    const long left = creditA * b.reached();
    const long right = creditB * a.reached();
    if (left != right) {
        return left < right;
    }
    if (a.missed != b.missed) {
        return a.missed > b.missed;
    }
    return a.gap < b.gap;
}

// Records of one time zone carry ISO 8601 times, which sort as text; ties keep reading order.
bool earlier(const ReportRow& a, const ReportRow& b) {
    if (a.time != b.time) {
        return a.time < b.time;
    }
    return a.seq < b.seq;
}

}  // namespace

// Keeps running maxima, so the widest value of each column is known without going through the rows
// again.
void RowMeasure::add(const ReportRow& row, int whenWidth) {
    when = std::max(when, whenWidth);
    anyLeft = anyLeft || !row.finished;
    gaps = std::max(gaps, digits(row.gaps));
    firstTry = std::max(firstTry, digits(row.firstTry));
    secondTry = std::max(secondTry, digits(row.secondTry));
    missed = std::max(missed, digits(row.missed));
    grade = std::max(grade, digits(row.grade));
    // The longer a time spent, the wider its text.
    timeSpentMs = std::max(timeSpentMs, row.timeSpentMs);
}

// The number is the text's index in texts, so it leads back to the text. The size passed in is
// used only if the text is new; added then tells the caller to extend its own arrays by one.
std::uint32_t ReportCounter::Texts::number(const std::string& text, bool& added) {
    const auto [it, isNew] = numbers.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
    added = isNew;
    if (isNew) {
        texts.push_back(text);
    }
    return it->second;
}

std::size_t ReportCounter::PairHash::operator()(
    const std::pair<std::string, std::string>& p) const {
    const std::size_t a = std::hash<std::string>()(p.first);
    // Mixing in shifts and a constant makes the order of the pair count. A plain xor would give a
    // pair and its swapped twin the same hash, and 0 to every pair of equal texts.
    return a ^ (std::hash<std::string>()(p.second) + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
}

ReportCounter::ReportCounter(RowOrders orders, std::function<std::unique_ptr<RowSpill>()> makeSpill,
                             std::size_t chunkRows) {
    if (!makeSpill) {
        makeSpill = memorySpill;
    }
    // The orderings given to the sorters capture this and look names up in the counter's arrays,
    // so the counter must stay at its address while the sorters live.
    byPupil_ = std::make_unique<RowSorter>(
        [this](const ReportRow& a, const ReportRow& b) {
            // Pupil numbers follow first sight, not the alphabet, so they only tell whether two
            // rows share a pupil; the names decide the order.
            if (a.pupil != b.pupil) {
                return pupilBefore(a.pupil, b.pupil);
            }
            return earlier(a, b);
        },
        makeSpill, chunkRows);
    if (orders == RowOrders::PupilsAndPassages) {
        byPassage_ = std::make_unique<RowSorter>(
            [this](const ReportRow& a, const ReportRow& b) {
                if (a.passage != b.passage) {
                    return passageBefore(a.passage, b.passage);
                }
                return earlier(a, b);
            },
            makeSpill, chunkRows);
    }
}

// "dana" beside "Dana", not after every capital; names alike but for capitals in byte order.
// Bytes compare unsigned (as std::string does), as char's sign differs between platforms:
// Latin names first, then UTF-8 Hebrew ones.
bool ReportCounter::pupilBefore(std::uint32_t a, std::uint32_t b) const {
    // The lowered keys were made once, when the pupil was first seen. Two different numbers never
    // tie in the end, as each exact name has one number.
    const int lowered = pupilKeys_[a].compare(pupilKeys_[b]);
    if (lowered != 0) {
        return lowered < 0;
    }
    return pupils_[a].pupil < pupils_[b].pupil;
}

bool ReportCounter::passageBefore(std::uint32_t a, std::uint32_t b) const {
    const PassageTable& x = passages_[a];
    const PassageTable& y = passages_[b];
    return std::tie(x.file, x.title) < std::tie(y.file, y.title);
}

void ReportCounter::add(const ResultRecord& r) {
    ReportRow row;
    // The reading number settles ties between rows of the same time, which keeps the order the
    // same from run to run.
    row.seq = seq_++;
    row.timeSpentMs = r.timeSpentMs;
    row.gaps = r.gaps;
    row.firstTry = r.firstTry;
    row.secondTry = r.secondTry;
    row.missed = r.missed;
    row.grade = r.grade;
    row.finished = r.finished;
    row.time = r.time;

    bool added = false;
    row.pupil = pupilNames_.number(r.pupil, added);
    // The three arrays each gain an entry here, so a pupil's number is a valid index into all of
    // them.
    if (added) {
        PupilTable table;
        table.pupil = r.pupil;
        pupils_.push_back(std::move(table));
        std::string key = r.pupil;
        std::transform(key.begin(), key.end(), key.begin(), asciiLower);
        pupilKeys_.push_back(std::move(key));
        pupilWidths_.push_back(cellWidth(r.pupil));
    }
    row.path = paths_.number(r.file, added);
    row.machine = machines_.number(r.machine, added);

    // A passage is known by its file name without the directory and by its title: a/x.txt and
    // b/x.txt with one title count as the same passage, while row.path keeps them apart.
    auto key = std::make_pair(baseName(r.file), r.title);
    // The map takes a copy of key, which is why its strings can be moved into the table below.
    const auto [it, isNew] =
        passageNumbers_.try_emplace(key, static_cast<std::uint32_t>(passages_.size()));
    row.passage = it->second;
    if (isNew) {
        PassageTable table;
        table.file = std::move(key.first);
        table.title = std::move(key.second);
        passageWidths_.emplace_back(cellWidth(table.file), cellWidth(table.title));
        passages_.push_back(std::move(table));
        passagePupils_.emplace_back();
        gapsByNumber_.emplace_back();
    }

    const int whenWidth = cellWidth(whenText(r.time));
    // The reference is taken only after new pupils are pushed, as growing the vector could leave
    // it dangling.
    PupilTable& pupil = pupils_[row.pupil];
    ++pupil.exercises;
    pupil.gradeSum += r.grade;
    pupil.measure.add(row, whenWidth);
    pupil.measure.passage = std::max(pupil.measure.passage, passageWidths_[row.passage].first);
    pupil.measure.title = std::max(pupil.measure.title, passageWidths_[row.passage].second);

    PassageTable& passage = passages_[row.passage];
    ++passage.exercises;
    passage.gradeSum += r.grade;
    passage.measure.add(row, whenWidth);
    passage.measure.pupil = std::max(passage.measure.pupil, pupilWidths_[row.pupil]);
    // Repeats by the same pupil add nothing, so the size of this set is the count of pupils that
    // finish stores.
    passagePupils_[row.passage].insert(row.pupil);
    countGaps(passage, r);

    byPupil_->add(row);
    if (byPassage_) {
        byPassage_->add(row);
    }
}

void ReportCounter::countGaps(PassageTable& passage, const ResultRecord& r) {
    if (!r.gapOutcomes) {
        return;
    }
    ++passage.withGapOutcomes;
    // The passage's number is worked out from its address, so the argument must be an element of
    // passages_ itself and not a copy.
    std::vector<GapRow>& rows = gapsByNumber_[&passage - passages_.data()];
    for (const RecordedGap& g : *r.gapOutcomes) {
        // Gap numbers were checked against the record's gaps, at most kMaxGaps.
        const auto n = static_cast<std::size_t>(std::clamp(g.gap, 0, kMaxGaps));
        if (rows.size() <= n) {
            rows.resize(n + 1);
        }
        GapRow& row = rows[n];
        // Rows are indexed by gap number, and growing the list leaves blank rows for numbers not
        // yet seen. A gap of 0 marks such a row, and finish leaves those out.
        const bool first = row.gap == 0;
        row.gap = g.gap;
        switch (g.outcome) {
            case GapOutcome::FirstTry:
                ++row.firstTry;
                break;
            case GapOutcome::SecondTry:
                ++row.secondTry;
                break;
            case GapOutcome::Missed:
                ++row.missed;
                break;
            case GapOutcome::NotReached:
                ++row.notReached;
                break;
        }
        for (int w : g.wrong) {
            // Only answers 2 and 3 are counted, each in the slot of its own number; other values
            // are passed over and slots 0 and 1 stay at zero.
            if (w >= 2 && w <= 3) {
                ++row.wrongChosen[static_cast<std::size_t>(w)];
            }
        }
        // The latest wording of the answer wins; of records of one time, the last read.
        if (first || r.time >= row.answerTime) {
            row.answer = g.answer;
            row.answerTime = r.time;
        }
    }
}

// Rebuilds its lists from the counts without changing those, so it can be called again after
// further records. The tables stay where they are and only lists of numbers are sorted, since rows
// and the side arrays refer to tables by number.
void ReportCounter::finish() {
    pupilOrder_.clear();
    for (std::uint32_t n = 0; n < pupils_.size(); ++n) {
        pupilOrder_.push_back(n);
    }
    std::sort(pupilOrder_.begin(), pupilOrder_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return pupilBefore(a, b); });
    passageOrder_.clear();
    for (std::uint32_t n = 0; n < passages_.size(); ++n) {
        passageOrder_.push_back(n);
        PassageTable& passage = passages_[n];
        passage.pupils = static_cast<int>(passagePupils_[n].size());
        passage.gaps.clear();
        for (const GapRow& row : gapsByNumber_[n]) {
            if (row.gap != 0) {
                passage.gaps.push_back(row);
            }
        }
        std::sort(passage.gaps.begin(), passage.gaps.end(), harder);
    }
    std::sort(passageOrder_.begin(), passageOrder_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return passageBefore(a, b); });
}

void ReportCounter::forEachByPupil(const std::function<void(const ReportRow&)>& visit) {
    byPupil_->forEach(visit);
}

void ReportCounter::forEachByPassage(const std::function<void(const ReportRow&)>& visit) {
    // There is no passage sorter unless the constructor was asked for both orders; without it
    // nothing is visited.
    if (byPassage_) {
        byPassage_->forEach(visit);
    }
}

// A tie gives both answers: counts of 4 and 4 return 2 and 3, counts of 4 and 1 return only 2.
std::vector<int> mostChosenWrong(const GapRow& row) {
    const int most = std::max(row.wrongChosen[2], row.wrongChosen[3]);
    std::vector<int> answers;
    if (most == 0) {
        return answers;
    }
    for (int a = 2; a <= 3; ++a) {
        if (row.wrongChosen[static_cast<std::size_t>(a)] == most) {
            answers.push_back(a);
        }
    }
    return answers;
}

int averageGrade(long gradeSum, int exercises) {
    if (exercises <= 0) {
        return 0;
    }
    const long n = exercises;
    // Adding half the divisor before dividing rounds halves up for sums that are not negative: 165
    // over 2 exercises is (330 + 2) / 4 = 83, where plain division would give 82.
    return static_cast<int>((gradeSum * 2 + n) / (2 * n));
}

}  // namespace zorvin
