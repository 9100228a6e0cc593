/*
 * Turns records into per-pupil and per-passage totals, and passes one row per record to sorters
 * that later give the rows back in print order. add() first replaces the texts by numbers, which
 * index several vectors grown in step, then updates the sums and widths, and hands on the row
 * last. The sorters share this state: they call back into the rank functions, which place the
 * pupils and passages seen so far. finish() is needed before the print orders and the gap lists
 * are read; the rows come out through the forEach calls, which work from the ranks instead.
 */
#include "results/ReportTables.h"

#include <algorithm>

#include "model/PassageModel.h"
#include "results/ReportCells.h"

namespace zorvin {

namespace {

// Bytes outside A to Z pass unchanged, so a UTF-8 name keeps its length and its multi-byte
// characters.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "texts/a.txt" gives "a.txt"; a path without a slash is returned whole, and one ending in a slash
// gives an empty name.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The sign counts as a place: -5 gives 2, while 0 gives 1 and 100 gives 3.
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
    // When just one of the two was reached, that one goes first. Two unreached gaps fall through:
    // both products below are 0, as are their misses, so the gap number decides.
    if ((a.reached() == 0) != (b.reached() == 0)) {
        return b.reached() == 0;
    }
    // Credit is doubled to keep half points whole, and the two ratios are compared by
    // cross-multiplying, with no division. With 1 first try, 1 second and 2 missed, a has credit 3
    // of 4 reached; with 2 first tries and 1 missed, b has 4 of 3. Then 3 * 3 = 9 is less than 4 *
    // 4 = 16, so a is harder.
    const long creditA = 2L * a.firstTry + a.secondTry;
    const long creditB = 2L * b.firstTry + b.secondTry;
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

// Printable ASCII takes one cell a byte, so whenWidth can use the byte count. Empty text passes
// too and gives width 0.
bool plainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 0x20 && b < 0x7F;
    });
}

// Cells of whenText(time), without making it for the usual times.
int whenWidth(std::string_view time) {
    if (plainAscii(time)) {
        return time.size() >= 16 && time[10] == 'T' ? 16 : static_cast<int>(time.size());
    }
    return cellWidth(whenText(time));
}

}  // namespace

// Widens the measure by one row. The row holds texts as numbers, so the widths of passage, title
// and pupil are not set here; ReportCounter::add raises those itself.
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

// Gives equal texts the same number, counting up from 0 in order of first appearance, and sets
// added when the text is new. Callers rely on this to push one entry to their own vectors for each
// new number.
std::uint32_t ReportCounter::Texts::number(const std::string& text, bool& added) {
    added = false;
    if (!texts.empty() && texts[last] == text) {
        return last;
    }
    // Kept at most half full, so the probing below meets a free slot and ends. With 64 slots the
    // 32nd text still fits (32 * 2 = 64); the 33rd makes the table grow to 128.
    if ((texts.size() + 1) * 2 > slots.size()) {
        grow();
    }
    const std::uint64_t hash = std::hash<std::string>()(text);
    const std::uint64_t tag = hash >> 32;
    // The slot count is a power of two, so the mask does the work of a remainder, also when the
    // probe wraps from the last slot to the first.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = slots[i];
        if (slot == 0) {
            texts.push_back(text);
            last = static_cast<std::uint32_t>(texts.size() - 1);
            // Storing the number plus 1 keeps a used slot from being 0: text 0 with a tag of 0 is
            // stored as 1.
            slots[i] = (tag << 32) | (last + 1);
            added = true;
            return last;
        }
        const auto n = static_cast<std::uint32_t>((slot & 0xFFFFFFFFU) - 1);
        // The tag rules out most other texts without touching their strings; equal tags can still
        // belong to different texts, so the full comparison decides.
        if ((slot >> 32) == tag && texts[n] == text) {
            last = n;
            return n;
        }
    }
}

// Doubles the table, from 64 slots at first, and places each text anew, since its slot depends on
// the mask. The texts differ from one another, so a free slot is all that is looked for. Numbers
// stay as they were, and so does last.
void ReportCounter::Texts::grow() {
    slots.assign(std::max<std::size_t>(64, slots.size() * 2), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t n = 0; n < texts.size(); ++n) {
        const std::uint64_t hash = std::hash<std::string>()(texts[n]);
        std::size_t i = hash & mask;
        while (slots[i] != 0) {
            i = (i + 1) & mask;
        }
        slots[i] = ((hash >> 32) << 32) | (n + 1);
    }
}

// The sorters' callbacks hold this, so the counter must stay at its address while they are in use.
// Both sorters get makeSpill, which therefore has to give a separate spill at each call.
ReportCounter::ReportCounter(RowOrders orders, std::function<std::unique_ptr<RowSpill>()> makeSpill,
                             std::size_t chunkRows) {
    if (!makeSpill) {
        makeSpill = memorySpill;
    }
    byPupil_ =
        std::make_unique<RowSorter>([this](const ReportRow& r) { return pupilRank_[r.pupil]; },
                                    [this] { rankPupils(); }, makeSpill, chunkRows);
    if (orders == RowOrders::PupilsAndPassages) {
        byPassage_ = std::make_unique<RowSorter>(
            [this](const ReportRow& r) { return passageRank_[r.passage]; },
            [this] { rankPassages(); }, makeSpill, chunkRows);
    }
}

// Pupils are added but not removed, so equal sizes mean the ranks are up to date. New names may
// shift the ranks but leave the order among earlier pupils as it was, so chunks sorted under older
// ranks can still be merged.
void ReportCounter::rankPupils() {
    if (pupilRank_.size() == pupils_.size()) {
        return;
    }
    std::vector<std::uint32_t> order(pupils_.size());
    for (std::uint32_t n = 0; n < order.size(); ++n) {
        order[n] = n;
    }
    std::sort(order.begin(), order.end(),
              [this](std::uint32_t a, std::uint32_t b) { return pupilBefore(a, b); });
    pupilRank_.resize(order.size());
    // Turns the order around, from pupil at a place to place of a pupil: order {2, 0, 1} gives
    // pupil 2 rank 0, pupil 0 rank 1 and pupil 1 rank 2.
    for (std::uint32_t place = 0; place < order.size(); ++place) {
        pupilRank_[order[place]] = place;
    }
}

// Works as rankPupils does, and the same reasoning lets earlier chunks stand when passages are
// added.
void ReportCounter::rankPassages() {
    if (passageRank_.size() == passages_.size()) {
        return;
    }
    std::vector<std::uint32_t> order(passages_.size());
    for (std::uint32_t n = 0; n < order.size(); ++n) {
        order[n] = n;
    }
    std::sort(order.begin(), order.end(),
              [this](std::uint32_t a, std::uint32_t b) { return passageBefore(a, b); });
    passageRank_.resize(order.size());
    for (std::uint32_t place = 0; place < order.size(); ++place) {
        passageRank_[order[place]] = place;
    }
}

// "dana" beside "Dana", not after every capital; names alike but for capitals in byte order.
// Bytes compare unsigned (as std::string does), as char's sign differs between platforms:
// Latin names first, then UTF-8 Hebrew ones.
bool ReportCounter::pupilBefore(std::uint32_t a, std::uint32_t b) const {
    const int lowered = pupilKeys_[a].compare(pupilKeys_[b]);
    if (lowered != 0) {
        return lowered < 0;
    }
    // "Dana" and "dana" share the key "dana"; here "Dana" comes first, as D is the smaller byte.
    // Two numbers mean two different names, so there are no ties.
    return pupils_[a].pupil < pupils_[b].pupil;
}

bool ReportCounter::passageBefore(std::uint32_t a, std::uint32_t b) const {
    const PassageTable& x = passages_[a];
    const PassageTable& y = passages_[b];
    return std::tie(x.file, x.title) < std::tie(y.file, y.title);
}

void ReportCounter::add(const ResultRecord& r) {
    ReportRow row;
    // Counts from 0 in reading order, so seq_ is also the number of records added.
    row.seq = seq_++;
    row.timeSpentMs = r.timeSpentMs;
    row.gaps = r.gaps;
    row.firstTry = r.firstTry;
    row.secondTry = r.secondTry;
    row.missed = r.missed;
    row.grade = r.grade;
    row.finished = r.finished;
    // A view of the record's text, not a copy: the row may not be used after r is gone.
    row.time = r.time;

    bool added = false;
    // pupils_, pupilKeys_ and pupilWidths_ grow together here, so a pupil's number indexes all
    // three.
    row.pupil = pupilNames_.number(r.pupil, added);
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
    if (added) {
        bool ignored = false;
        // Paths in different directories can share a file name number: "a/x.txt" and "b/x.txt"
        // with the same title are counted as one passage.
        fileNameOfPath_.push_back(fileNames_.number(baseName(r.file), ignored));
    }
    row.machine = machines_.number(r.machine, added);
    row.timePacked = packedTime(r.time, row.timeKey);

    const std::uint32_t title = titles_.number(r.title, added);
    // File name number in the upper half, title number in the lower, so each pair has a key of its
    // own.
    const std::uint64_t key = (std::uint64_t{fileNameOfPath_[row.path]} << 32) | title;
    // The number offered is the next free index of passages_; for a known key it is dropped and
    // the stored one kept.
    const auto [it, isNew] =
        passageNumbers_.try_emplace(key, static_cast<std::uint32_t>(passages_.size()));
    row.passage = it->second;
    if (isNew) {
        PassageTable table;
        table.file = fileNames_.texts[fileNameOfPath_[row.path]];
        table.title = r.title;
        passageWidths_.emplace_back(cellWidth(table.file), cellWidth(table.title));
        passages_.push_back(std::move(table));
        gapsByNumber_.emplace_back();
        pupilsOfPassage_.emplace_back();
    }

    const int whenCells = whenWidth(r.time);
    // References into pupils_ and passages_ are taken after the pushes above, which may move the
    // elements.
    PupilTable& pupil = pupils_[row.pupil];
    ++pupil.exercises;
    pupil.gradeSum += r.grade;
    pupil.measure.add(row, whenCells);
    pupil.measure.passage = std::max(pupil.measure.passage, passageWidths_[row.passage].first);
    pupil.measure.title = std::max(pupil.measure.title, passageWidths_[row.passage].second);

    PassageTable& passage = passages_[row.passage];
    ++passage.exercises;
    passage.gradeSum += r.grade;
    passage.measure.add(row, whenCells);
    std::vector<std::uint64_t>& seen = pupilsOfPassage_[row.passage];
    // One bit per pupil number: pupil 70 is bit 6 of word 1. A pupil's second exercise finds the
    // bit set and leaves the count alone.
    const std::size_t word = row.pupil / 64;
    const std::uint64_t bit = std::uint64_t{1} << (row.pupil % 64);
    if (seen.size() <= word) {
        seen.resize(word + 1);
    }
    if ((seen[word] & bit) == 0) {
        seen[word] |= bit;
        ++passage.pupils;
        // The widest name of the passage's pupils.
        passage.measure.pupil = std::max(passage.measure.pupil, pupilWidths_[row.pupil]);
    }
    countGaps(passage, r);

    // Comes after the tables are filled: a sorter may rank and sort at this point, and needs this
    // row's pupil and passage to be there.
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
    // passages_ itself, not a copy.
    std::vector<GapRow>& rows = gapsByNumber_[&passage - passages_.data()];
    for (const RecordedGap& g : *r.gapOutcomes) {
        // Gap numbers were checked against the record's gaps, at most kMaxGaps.
        const auto n = static_cast<std::size_t>(std::clamp(g.gap, 0, kMaxGaps));
        if (rows.size() <= n) {
            rows.resize(n + 1);
        }
        GapRow& row = rows[n];
        // Must be read before the gap number is stored, as 0 marks an entry no record has filled.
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

// Rebuilds the orders and gap lists from the running counts, which are left intact, so it can be
// called again after more records.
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
        passage.gaps.clear();
        for (const GapRow& row : gapsByNumber_[n]) {
            // Drops index 0 and the gaps no record mentions: outcomes for gaps 1 and 3 fill a
            // vector of four, of which two are copied.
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

// Visits nothing when the counter was made for PupilsOnly, as there is no passage sorter then.
void ReportCounter::forEachByPassage(const std::function<void(const ReportRow&)>& visit) {
    if (byPassage_) {
        byPassage_->forEach(visit);
    }
}

// A tie gives both answers in rising order: three choices each of 2 and 3 return {2, 3}.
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
    // Adding half the divisor before the whole-number division does the rounding: a sum of 5 over
    // 2 exercises gives (10 + 2) / 4 = 3. No exercises give 0 above, which avoids dividing by
    // zero.
    return static_cast<int>((gradeSum * 2 + n) / (2 * n));
}

}  // namespace zorvin
