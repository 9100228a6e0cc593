#include "results/ReportRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <stdexcept>

namespace zorvin {

namespace {

// A chunk is spilled early when its times alone take this much.
constexpr std::size_t kChunkTimeBytes = std::size_t{16} << 20;
constexpr std::size_t kRunBuffer = std::size_t{64} << 10;
// Rows are taken in their sorted order from all over a chunk: each is asked for this many rows
// ahead, so that the waits for memory overlap instead of coming one after another.
constexpr std::size_t kAhead = 8;

// A row in the spill: its fields as variable-length numbers (seven bits a byte, low bits
// first; signed ones folded so that small negatives stay short), then its time's length and
// bytes. A district's rows are mostly small numbers: a third of the bytes of the fields as
// they lie in memory, and the spill is written and read back once for each order.
constexpr std::size_t kNumbers = 13;
// The most a row's numbers can take, ten bytes each.
constexpr std::size_t kMostNumberBytes = kNumbers * 10;

char* putNumber(char* out, std::uint64_t n) {
    while (n >= 0x80) {
        *out++ = static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    *out++ = static_cast<char>(n);
    return out;
}

std::uint64_t folded(std::int64_t n) {
    return (static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63);
}

std::int64_t unfolded(std::uint64_t n) {
    return static_cast<std::int64_t>(n >> 1) ^ -static_cast<std::int64_t>(n & 1);
}

// The numbers of a row in the spill's order; the time's text, if it is not packed, follows.
void putRow(std::string& out, const ReportRow& r) {
    std::array<char, kMostNumberBytes> bytes{};
    char* at = bytes.data();
    at = putNumber(at, r.seq);
    at = putNumber(at, (r.finished ? 1U : 0U) | (r.timePacked ? 2U : 0U));
    at = putNumber(at, r.timePacked ? r.timeKey : r.time.size());
    at = putNumber(at, folded(r.timeSpentMs));
    at = putNumber(at, r.pupil);
    at = putNumber(at, r.passage);
    at = putNumber(at, r.path);
    at = putNumber(at, r.machine);
    at = putNumber(at, folded(r.gaps));
    at = putNumber(at, folded(r.firstTry));
    at = putNumber(at, folded(r.secondTry));
    at = putNumber(at, folded(r.missed));
    at = putNumber(at, folded(r.grade));
    out.append(bytes.data(), static_cast<std::size_t>(at - bytes.data()));
    if (!r.timePacked) {
        out.append(r.time);
    }
}

constexpr std::string_view kTimeForm = "dddd-dd-ddTdd:dd:dd+dd:dd";

// The text of a time packed by packedTime: two digits at a time from the end, with the zone's
// sign a bit among them (a million rows come back from the spill for each order).
void unpackTime(std::uint64_t key, std::string& time) {
    time.assign(kTimeForm);
    char* t = time.data();
    const auto two = [&](std::size_t at) {
        const auto d = static_cast<unsigned>(key % 100);
        key /= 100;
        t[at] = static_cast<char>('0' + d / 10);
        t[at + 1] = static_cast<char>('0' + d % 10);
    };
    two(23);
    two(20);
    t[19] = key % 2 == 1 ? '-' : '+';
    key /= 2;
    for (const std::size_t at : {17, 14, 11, 8, 5, 2, 0}) {
        two(at);
    }
}

// Rows in order of group, time, then reading order. Records of one time zone carry ISO 8601
// times, which sort as text (and as their numbers, where both have one).
bool before(std::uint32_t groupA, const ReportRow& a, std::uint32_t groupB, const ReportRow& b) {
    if (groupA != groupB) {
        return groupA < groupB;
    }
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
        // A row's numbers are read from the buffer at once: it holds them whole, or the run's
        // end.
        if (buffer_.size() - pos_ < kMostNumberBytes) {
            refill();
        }
        if (pos_ == buffer_.size()) {
            return false;
        }
        std::array<std::uint64_t, kNumbers> n{};
        if (buffer_.size() - pos_ >= kMostNumberBytes) {
            // The numbers are all in the buffer, however long: read without a check at each
            // byte.
            const auto* at = reinterpret_cast<const std::uint8_t*>(buffer_.data()) + pos_;
            const auto* const from = at;
            for (std::uint64_t& number : n) {
                number = takeHeld(at);
            }
            pos_ += static_cast<std::size_t>(at - from);
        } else {
            for (std::uint64_t& number : n) {
                number = take();
            }
        }
        ReportRow& r = row_;
        r.seq = n[0];
        r.finished = (n[1] & 1U) != 0;
        r.timePacked = (n[1] & 2U) != 0;
        r.timeSpentMs = unfolded(n[3]);
        r.pupil = static_cast<std::uint32_t>(n[4]);
        r.passage = static_cast<std::uint32_t>(n[5]);
        r.path = static_cast<std::uint32_t>(n[6]);
        r.machine = static_cast<std::uint32_t>(n[7]);
        r.gaps = static_cast<std::int32_t>(unfolded(n[8]));
        r.firstTry = static_cast<std::int32_t>(unfolded(n[9]));
        r.secondTry = static_cast<std::int32_t>(unfolded(n[10]));
        r.missed = static_cast<std::int32_t>(unfolded(n[11]));
        r.grade = static_cast<std::int32_t>(unfolded(n[12]));
        if (r.timePacked) {
            r.timeKey = n[2];
            unpackTime(r.timeKey, time_);
        } else {
            r.timeKey = 0;
            time_.resize(static_cast<std::size_t>(n[2]));
            for (std::size_t done = 0; done < time_.size();) {
                if (pos_ == buffer_.size()) {
                    refill();
                    if (pos_ == buffer_.size()) {
                        throw std::runtime_error("a spilled row is cut short");
                    }
                }
                const std::size_t count = std::min(time_.size() - done, buffer_.size() - pos_);
                std::memcpy(time_.data() + done, buffer_.data() + pos_, count);
                pos_ += count;
                done += count;
            }
        }
        r.time = time_;
        return true;
    }
    const ReportRow& row() const { return row_; }

  private:
    // The bytes not yet taken moved to the front, and the buffer filled up after them.
    void refill() {
        buffer_.erase(0, pos_);
        pos_ = 0;
        while (buffer_.size() < kRunBuffer && at_ < to_) {
            const std::size_t had = buffer_.size();
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kRunBuffer - had, to_ - at_));
            buffer_.resize(had + want);
            const std::size_t got = spill_.read(at_, buffer_.data() + had, want);
            buffer_.resize(had + got);
            if (got == 0) {
                throw std::runtime_error("the spilled rows cannot be read back");
            }
            at_ += got;
        }
    }

    static std::uint64_t takeHeld(const std::uint8_t*& at) {
        std::uint64_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 63) {
                throw std::runtime_error("a spilled row is cut short");
            }
            const std::uint8_t b = *at++;
            n |= static_cast<std::uint64_t>(b & 0x7FU) << shift;
            if ((b & 0x80U) == 0) {
                return n;
            }
        }
    }

    std::uint64_t take() {
        std::uint64_t n = 0;
        for (int shift = 0;; shift += 7) {
            if (pos_ == buffer_.size() || shift > 63) {
                throw std::runtime_error("a spilled row is cut short");
            }
            const auto b = static_cast<std::uint8_t>(buffer_[pos_++]);
            n |= static_cast<std::uint64_t>(b & 0x7FU) << shift;
            if ((b & 0x80U) == 0) {
                return n;
            }
        }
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

bool packedTime(std::string_view t, std::uint64_t& key) {
    // The places of kTimeForm spelled out: every record's time is packed.
    if (t.size() != kTimeForm.size() || t[4] != '-' || t[7] != '-' || t[10] != 'T' ||
        t[13] != ':' || t[16] != ':' || t[22] != ':' || (t[19] != '+' && t[19] != '-')) {
        return false;
    }
    std::uint64_t n = 0;
    const auto digits = [&](std::size_t at, std::size_t count) {
        for (std::size_t k = at; k < at + count; ++k) {
            if (t[k] < '0' || t[k] > '9') {
                return false;
            }
            n = n * 10 + static_cast<std::uint64_t>(t[k] - '0');
        }
        return true;
    };
    if (!digits(0, 4) || !digits(5, 2) || !digits(8, 2) || !digits(11, 2) || !digits(14, 2) ||
        !digits(17, 2)) {
        return false;
    }
    // '+' sorts before '-' as text.
    n = n * 2 + (t[19] == '-' ? 1 : 0);
    if (!digits(20, 2) || !digits(23, 2)) {
        return false;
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
      chunkRows_(std::min(chunkRows, std::size_t{kUnpacked - 1})) {}

void RowSorter::add(const ReportRow& row) {
    if (chunk_.size() >= chunkRows_ || times_.size() >= kChunkTimeBytes) {
        spillChunk();
    }
    Held held;
    held.row = row;
    held.timeAt = static_cast<std::uint32_t>(times_.size());
    held.timeSize = static_cast<std::uint32_t>(row.time.size());
    times_.append(row.time);
    chunk_.push_back(held);
}

void RowSorter::sortChunk() {
    if (beforeSort_) {
        beforeSort_();
    }
    keys_.clear();
    keys_.reserve(chunk_.size());
    std::uint32_t groups = 0;
    for (std::size_t k = 0; k < chunk_.size(); ++k) {
        Held& h = chunk_[k];
        h.row.time = std::string_view(times_).substr(h.timeAt, h.timeSize);
        h.group = group_(h.row);
        groups = std::max(groups, h.group + 1);
        const auto at = static_cast<std::uint32_t>(k);
        keys_.push_back(h.row.timePacked ? Key{h.row.timeKey, h.group, at}
                                         : Key{0, h.group, at | kUnpacked});
    }
    // The keys alone are moved about, a fraction of the rows' bytes; the order is before's.
    const auto inOrder = [this](const Key& a, const Key& b) {
        if (a.group != b.group) {
            return a.group < b.group;
        }
        if (((a.at | b.at) & kUnpacked) == 0) {
            if (a.timeKey != b.timeKey) {
                return a.timeKey < b.timeKey;
            }
        } else if (rowOf(a).time != rowOf(b).time) {
            return rowOf(a).time < rowOf(b).time;
        }
        return rowOf(a).seq < rowOf(b).seq;
    };
    order_.resize(keys_.size());
    if (groups > keys_.size()) {
        std::copy(keys_.begin(), keys_.end(), order_.begin());
        std::sort(order_.begin(), order_.end(), inOrder);
        return;
    }
    // The rows of each group counted into place first, in reading order; then each group is
    // sorted on its own. A pupil has a few rows in a chunk, mostly in order of time already.
    groupEnds_.assign(groups + 1, 0);
    for (const Key& k : keys_) {
        ++groupEnds_[k.group + 1];
    }
    for (std::uint32_t g = 1; g <= groups; ++g) {
        groupEnds_[g] += groupEnds_[g - 1];
    }
    for (const Key& k : keys_) {
        order_[groupEnds_[k.group]++] = k;
    }
    std::uint32_t from = 0;
    for (std::uint32_t g = 0; g < groups; ++g) {
        const auto first = order_.begin() + from;
        const auto last = order_.begin() + groupEnds_[g];
        if (last - first > 1 && !std::is_sorted(first, last, inOrder)) {
            std::sort(first, last, inOrder);
        }
        from = groupEnds_[g];
    }
}

void RowSorter::comingUp(std::size_t k) const {
    if (k + kAhead < order_.size()) {
        const auto* row =
            reinterpret_cast<const char*>(&chunk_[order_[k + kAhead].at & ~kUnpacked]);
        __builtin_prefetch(row);
        __builtin_prefetch(row + sizeof(Held) - 1);
    }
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
    bytes.reserve(order_.size() * 40);
    for (std::size_t k = 0; k < order_.size(); ++k) {
        comingUp(k);
        putRow(bytes, rowOf(order_[k]));
    }
    spill_->write(bytes);
    runs_.emplace_back(spilled_, spilled_ + bytes.size());
    spilled_ += bytes.size();
    chunk_.clear();
    order_.clear();
    times_.clear();
}

void RowSorter::forEach(const std::function<void(const ReportRow&)>& visit) {
    if (runs_.empty()) {
        sortChunk();
        for (std::size_t k = 0; k < order_.size(); ++k) {
            comingUp(k);
            visit(rowOf(order_[k]));
        }
        chunk_.clear();
        order_.clear();
        times_.clear();
        return;
    }
    spillChunk();
    if (beforeSort_) {
        beforeSort_();
    }
    std::vector<std::unique_ptr<RunCursor>> cursors;
    for (const auto& [from, to] : runs_) {
        cursors.push_back(std::make_unique<RunCursor>(*spill_, from, to));
    }
    // The run whose row comes first on top.
    std::vector<std::uint32_t> groups(cursors.size());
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
