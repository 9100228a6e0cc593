#pragma once
// Records handed from the thread that reads the files to the one that counts them, a batch at
// a time: reading and parsing take about as long as counting and sorting, and the two then
// overlap. The records come out in the order they went in. Where no thread can be started
// (the web page, a process at its limit of threads) the records are counted as they are put.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "app/ResultRecord.h"

namespace zorvin {

class RecordPipe {
  public:
    // take is called on a thread of the pipe's own for every record put in, in order.
    explicit RecordPipe(std::function<void(const ResultRecord&)> take);
    ~RecordPipe();
    RecordPipe(const RecordPipe&) = delete;
    RecordPipe& operator=(const RecordPipe&) = delete;

    void put(const ResultRecord& record);
    // Every record put in has been taken; what take threw is thrown here.
    void finish();

  private:
    static constexpr std::size_t kBatch = 512;
    struct Batch {
        std::vector<ResultRecord> records;  // kept, so that their texts keep their room
        std::size_t size = 0;
    };
    void hand(Batch batch);
    void run();

    std::function<void(const ResultRecord&)> take_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Batch> full_;  // in order
    std::vector<Batch> empty_;
    Batch filling_;
    bool together_ = false;  // no thread of its own: take is called by put
    bool closed_ = false;
    bool abandoned_ = false;  // gone without finish: the rest is not counted
    bool finished_ = false;
    std::exception_ptr error_;
    std::thread counter_;
};

}  // namespace zorvin
