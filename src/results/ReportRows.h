#pragma once
// The report's rows, one per exercise, put in the order the tables print them however many
// there are: a chunk of them is sorted in memory, and when more come the sorted chunks wait in
// a spill (a file for the command line) to be merged at the end. Memory stays that of a chunk
// and of one buffer per chunk spilled.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvin {

struct ReportRow {
    std::uint64_t seq = 0;  // the record's place in the files, which breaks ties of time
    std::int64_t timeSpentMs = 0;
    std::uint32_t pupil = 0;    // by the counter's numbers of its texts
    std::uint32_t passage = 0;  // file name and title
    std::uint32_t path = 0;
    std::uint32_t machine = 0;
    std::int32_t gaps = 0;
    std::int32_t firstTry = 0;
    std::int32_t secondTry = 0;
    std::int32_t missed = 0;
    std::int32_t grade = 0;
    bool finished = false;
    // A time of the form "2026-12-22T09:30:05+02:00" also as a number that sorts as the text
    // does among times of that form (see packedTime).
    bool timePacked = false;
    std::uint64_t timeKey = 0;
    std::string_view time;  // valid while the row is looked at
};

// time of the form "YYYY-MM-DDTHH:MM:SS+HH:MM" (or "-HH:MM") as a number whose order is the
// order of such texts; false for a time of any other form.
bool packedTime(std::string_view time, std::uint64_t& key);

// Bytes written one after another and read back from any place.
class RowSpill {
  public:
    virtual ~RowSpill() = default;
    // Throws std::runtime_error with the reason when the bytes cannot be kept.
    virtual void write(std::string_view bytes) = 0;
    // Up to n bytes from offset into into; how many were read.
    virtual std::size_t read(std::uint64_t offset, char* into, std::size_t n) = 0;
};

// A spill in memory: for the page, and for tests of the merging.
std::unique_ptr<RowSpill> memorySpill();

class RowSorter {
  public:
    // Rows are put in order of their group's place (group gives it: the place of the row's
    // pupil or passage in print order), then of time, then of seq. beforeSort is called
    // before rows are sorted or merged, for the places to be brought up to date. makeSpill is
    // called when the first chunk is full.
    using Group = std::function<std::uint32_t(const ReportRow&)>;
    RowSorter(Group group, std::function<void()> beforeSort,
              std::function<std::unique_ptr<RowSpill>()> makeSpill,
              std::size_t chunkRows = std::size_t{1} << 16);

    void add(const ReportRow& row);

    // Every row added, in order, once; the sorter is empty after.
    void forEach(const std::function<void(const ReportRow&)>& visit);

    std::size_t runs() const { return runs_.size(); }

  private:
    struct Held {
        ReportRow row;
        std::uint32_t group = 0;
        std::uint32_t timeAt = 0;  // in times_
        std::uint32_t timeSize = 0;
    };
    // A row's place in the chunk with what it is sorted by.
    struct Key {
        std::uint64_t timeKey = 0;  // 0 where the time is not packed
        std::uint32_t group = 0;
        std::uint32_t at = 0;  // the row's place, and kUnpacked where its time is not packed
    };
    static constexpr std::uint32_t kUnpacked = std::uint32_t{1} << 31;
    const ReportRow& rowOf(const Key& k) const { return chunk_[k.at & ~kUnpacked].row; }
    // Puts order_ in the order of the chunk's rows.
    void sortChunk();
    void spillChunk();
    // Asks for the row a few places after the kth of order_ to be brought near.
    void comingUp(std::size_t k) const;

    Group group_;
    std::function<void()> beforeSort_;
    std::function<std::unique_ptr<RowSpill>()> makeSpill_;
    std::size_t chunkRows_;
    std::vector<Held> chunk_;
    std::vector<Key> keys_;  // in reading order
    std::vector<Key> order_;
    std::vector<std::uint32_t> groupEnds_;
    std::string times_;
    std::unique_ptr<RowSpill> spill_;
    std::uint64_t spilled_ = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs_;  // from, to in the spill
};

}  // namespace zorvin
