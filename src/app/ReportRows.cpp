/*
 * Sorts report rows by group, time and reading order, one bounded chunk at a time. Rows added
 * gather in a chunk; a full one is sorted and appended to the spill as a run, a byte range kept in
 * runs_. If nothing was spilled, forEach sorts the chunk and visits it directly; otherwise it
 * spills the last chunk too and merges the runs, with one RunCursor for each. Both ways order rows
 * through before(). putRow and RunCursor::next write and read the same layout, so they must change
 * together.
 */
#include "app/ReportRows.h"

#include <algorithm>
#include <cstring>
#include <queue>
#include <stdexcept>

namespace zorvin {

namespace {

// A chunk is spilled early when its times alone take this much.
constexpr std::size_t kChunkTimeBytes = std::size_t{16} << 20;
// Each run being merged holds a buffer of up to this size, so ten runs need up to 640 KiB.
constexpr std::size_t kRunBuffer = std::size_t{64} << 10;

// A row in the spill: its fixed fields as they lie in memory (the spill lives only as long as
// the process), then its time's length and bytes.
struct Fixed {
    std::uint64_t seq;
    std::uint64_t timeKey;
    std::int64_t timeSpentMs;
    std::uint32_t pupil, passage, path, machine;
    std::int32_t gaps, firstTry, secondTry, missed, grade;
    // The two flags add up: a finished row with a packed time holds 3.
    std::uint32_t finished;  // 1: finished, 2: time packed
    std::uint32_t timeSize;
};

void putRow(std::string& out, const ReportRow& r) {
    const Fixed f{r.seq,
                  r.timeKey,
                  r.timeSpentMs,
                  r.pupil,
                  r.passage,
                  r.path,
                  r.machine,
                  r.gaps,
                  r.firstTry,
                  r.secondTry,
                  r.missed,
                  r.grade,
                  (r.finished ? 1U : 0U) | (r.timePacked ? 2U : 0U),
                  r.timePacked ? 0U : static_cast<std::uint32_t>(r.time.size())};
    out.append(reinterpret_cast<const char*>(&f), sizeof f);
    // A time kept as a number is made again from it.
    if (!r.timePacked) {
        out.append(r.time);
    }
}

// Each 'd' stands for a digit and '+' for either sign; other characters must match as they are.
// The 18 digits and the sign give at most 2 * 10^18 values, which fits 64 bits.
constexpr std::string_view kTimeForm = "dddd-dd-ddTdd:dd:dd+dd:dd";

// The text of a time packed by packedTime.
void unpackTime(std::uint64_t key, std::string& time) {
    time.assign(kTimeForm);
    // Works from the last character back, because the last digit packed is the lowest in the key:
    // key % 10 gives a digit and key % 2 the sign. 404810121416180200 becomes
    // 2024-05-06T07:08:09+02:00.
    for (std::size_t k = kTimeForm.size(); k-- > 0;) {
        if (kTimeForm[k] == 'd') {
            time[k] = static_cast<char>('0' + key % 10);
            key /= 10;
        } else if (kTimeForm[k] == '+') {
            time[k] = key % 2 == 1 ? '-' : '+';
            key /= 2;
        }
    }
}

// Rows in order of group, time, then reading order. Records of one time zone carry ISO 8601
// times, which sort as text (and as their numbers, where both have one).
bool before(std::uint32_t groupA, const ReportRow& a, std::uint32_t groupB, const ReportRow& b) {
    if (groupA != groupB) {
        return groupA < groupB;
    }
    // The keys decide only when both rows have one. A row whose time did not fit the form has no
    // usable key, so a mixed pair is compared as text.
    if (a.timePacked && b.timePacked) {
        if (a.timeKey != b.timeKey) {
            return a.timeKey < b.timeKey;
        }
    } else if (a.time != b.time) {
        return a.time < b.time;
    }
    return a.seq < b.seq;
}

class MemorySpill : public RowSpill {
  public:
    void write(std::string_view bytes) override { bytes_.append(bytes); }
    std::size_t read(std::uint64_t offset, char* into, std::size_t n) override {
        if (offset >= bytes_.size()) {
            return 0;
        }
        // The minimum is taken in 64 bits and only then narrowed, so a large remainder is not cut
        // off where size_t is smaller.
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(n, bytes_.size() - offset));
        std::memcpy(into, bytes_.data() + offset, count);
        return count;
    }

  private:
    std::string bytes_;
};

// One sorted run of the spill, read a buffer at a time.
class RunCursor {
  public:
    RunCursor(RowSpill& spill, std::uint64_t from, std::uint64_t to)
        : spill_(spill), at_(from), to_(to) {}

    // The next row into row(); false at the run's end.
    bool next() {
        Fixed f{};
        if (!take(reinterpret_cast<char*>(&f), sizeof f)) {
            return false;
        }
        if ((f.finished & 2U) != 0) {
            unpackTime(f.timeKey, time_);
        } else {
            time_.resize(f.timeSize);
            if (!take(time_.data(), f.timeSize)) {
                throw std::runtime_error("a spilled row is cut short");
            }
        }
        // The row's time is a view into time_, which the next call overwrites; a caller that keeps
        // the row longer must copy the text.
        row_ = ReportRow{f.seq,
                         f.timeSpentMs,
                         f.pupil,
                         f.passage,
                         f.path,
                         f.machine,
                         f.gaps,
                         f.firstTry,
                         f.secondTry,
                         f.missed,
                         f.grade,
                         (f.finished & 1U) != 0,
                         (f.finished & 2U) != 0,
                         f.timeKey,
                         std::string_view(time_)};
        return true;
    }
    const ReportRow& row() const { return row_; }

  private:
    bool take(char* into, std::size_t n) {
        // Rows are not aligned to the buffer, so one may begin in one buffer and end in the next;
        // the loop copies it in pieces.
        while (n > 0) {
            if (pos_ == buffer_.size()) {
                if (at_ >= to_) {
                    return false;
                }
                buffer_.resize(
                    static_cast<std::size_t>(std::min<std::uint64_t>(kRunBuffer, to_ - at_)));
                const std::size_t got = spill_.read(at_, buffer_.data(), buffer_.size());
                if (got == 0) {
                    throw std::runtime_error("the spilled rows cannot be read back");
                }
                // A spill may return fewer bytes than asked. The buffer shrinks to what came and
                // at_ moves on by as much, so the next read continues there.
                buffer_.resize(got);
                at_ += got;
                pos_ = 0;
            }
            const std::size_t count = std::min(n, buffer_.size() - pos_);
            std::memcpy(into, buffer_.data() + pos_, count);
            pos_ += count;
            into += count;
            n -= count;
        }
        return true;
    }

    RowSpill& spill_;
    std::uint64_t at_;
    std::uint64_t to_;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::string time_;
    ReportRow row_;
};

}  // namespace

// Packs a time of the exact form into a number that sorts as its text does; key is left alone on
// false. 2024-05-06T07:08:09+02:00 gives 20240506070809, doubled for the sign with 0 added for
// '+', then the digits 0200: 404810121416180200.
bool packedTime(std::string_view t, std::uint64_t& key) {
    constexpr std::string_view kForm = kTimeForm;
    if (t.size() != kForm.size()) {
        return false;
    }
    std::uint64_t n = 0;
    for (std::size_t k = 0; k < kForm.size(); ++k) {
        const char c = t[k];
        if (kForm[k] == 'd') {
            if (c < '0' || c > '9') {
                return false;
            }
            n = n * 10 + static_cast<std::uint64_t>(c - '0');
        } else if (kForm[k] == '+') {
            // '+' sorts before '-' as text.
            if (c != '+' && c != '-') {
                return false;
            }
            n = n * 2 + (c == '-' ? 1 : 0);
        } else if (c != kForm[k]) {
            return false;
        }
    }
    key = n;
    return true;
}

std::unique_ptr<RowSpill> memorySpill() {
    return std::make_unique<MemorySpill>();
}

RowSorter::RowSorter(Group group, std::function<void()> beforeSort,
                     std::function<std::unique_ptr<RowSpill>()> makeSpill, std::size_t chunkRows)
    : group_(std::move(group)),
      beforeSort_(std::move(beforeSort)),
      makeSpill_(std::move(makeSpill)),
      chunkRows_(chunkRows) {}

void RowSorter::add(const ReportRow& row) {
    // Checked before the row goes in, so with chunkRows 3 the fourth row spills the first three.
    // The times can pass their limit by one row's text at most.
    if (chunk_.size() >= chunkRows_ || times_.size() >= kChunkTimeBytes) {
        spillChunk();
    }
    Held held;
    held.row = row;
    // The text is remembered by its place, not by a view, because times_ may move its storage as
    // it grows.
    held.timeAt = static_cast<std::uint32_t>(times_.size());
    held.timeSize = static_cast<std::uint32_t>(row.time.size());
    times_.append(row.time);
    chunk_.push_back(held);
}

void RowSorter::sortChunk() {
    if (beforeSort_) {
        beforeSort_();
    }
    // No text is appended from here until the chunk is emptied, so views into times_ now hold. The
    // group is asked once a row here rather than at each comparison.
    for (Held& h : chunk_) {
        h.row.time = std::string_view(times_).substr(h.timeAt, h.timeSize);
        h.group = group_(h.row);
    }
    std::sort(chunk_.begin(), chunk_.end(),
              [](const Held& a, const Held& b) { return before(a.group, a.row, b.group, b.row); });
}

void RowSorter::spillChunk() {
    if (chunk_.empty()) {
        return;
    }
    sortChunk();
    if (!spill_) {
        spill_ = makeSpill_();
    }
    std::string bytes;
    for (const Held& h : chunk_) {
        putRow(bytes, h.row);
    }
    spill_->write(bytes);
    // A run is the half-open range from its first byte to the one after its last, so each run
    // starts where the one before ended.
    runs_.emplace_back(spilled_, spilled_ + bytes.size());
    spilled_ += bytes.size();
    chunk_.clear();
    times_.clear();
}

// Hands over each row once and leaves the sorter empty, so a second call with no rows added
// between visits nothing. The row passed to visit holds a view of its time that is good only
// during that call.
void RowSorter::forEach(const std::function<void(const ReportRow&)>& visit) {
    if (runs_.empty()) {
        sortChunk();
        for (const Held& h : chunk_) {
            visit(h.row);
        }
        chunk_.clear();
        times_.clear();
        return;
    }
    spillChunk();
    // The spill does not hold groups, so they are asked again for the rows read back. Groups must
    // still stand in the same order among themselves as when the runs were sorted, or the merge
    // would come out of order.
    if (beforeSort_) {
        beforeSort_();
    }
    std::vector<std::unique_ptr<RunCursor>> cursors;
    for (const auto& [from, to] : runs_) {
        cursors.push_back(std::make_unique<RunCursor>(*spill_, from, to));
    }
    // The run whose row comes first on top.
    std::vector<std::uint32_t> groups(cursors.size());
    // The queue keeps its greatest element on top, so the comparison is turned round to bring the
    // earliest row there.
    auto later = [&](std::size_t a, std::size_t b) {
        return before(groups[b], cursors[b]->row(), groups[a], cursors[a]->row());
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> heap(later);
    for (std::size_t k = 0; k < cursors.size(); ++k) {
        if (cursors[k]->next()) {
            groups[k] = group_(cursors[k]->row());
            heap.push(k);
        }
    }
    while (!heap.empty()) {
        const std::size_t k = heap.top();
        // The run leaves the heap before its cursor moves on: the comparison reads the cursor's
        // current row, and changing that inside the heap would break its order.
        heap.pop();
        visit(cursors[k]->row());
        if (cursors[k]->next()) {
            groups[k] = group_(cursors[k]->row());
            heap.push(k);
        }
    }
    runs_.clear();
    spill_.reset();
    spilled_ = 0;
}

}  // namespace zorvin
