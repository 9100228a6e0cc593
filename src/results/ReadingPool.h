#pragma once
// Reading results files on other cores while one thread counts their records: a district's
// millions of lines are read and parsed several at a time. Each file is cut into batches of
// its bytes; whichever worker is free reads a batch's lines (those that begin among its
// bytes, the last read on to its end), and the batches are handed on whole and in the order
// of the file, so that the records counted and the warnings written are those of reading one
// line after another. Input smaller than a batch is read on the calling thread without
// starting a worker.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "results/ResultsReader.h"

namespace zorvin {

class ReadingPool {
  public:
    // Records go to sink and warnings to out, both on the thread that reads the files.
    // workers: 0 reads everything on that thread.
    ReadingPool(ResultsReader::Sink sink, std::ostream& out, unsigned workers,
                std::size_t batchBytes = std::size_t{1} << 16);
    ~ReadingPool();
    ReadingPool(const ReadingPool&) = delete;
    ReadingPool& operator=(const ReadingPool&) = delete;

    // The records of the results file at path, as ResultsReader reads them; false when it
    // cannot be opened (told on out, after the warnings of the files before).
    bool readFile(const std::string& path);
    // Every file given so far read and handed on: false when one could not be read to its
    // end (told on out after the warnings of its lines before). What a worker threw is thrown
    // here.
    bool finish();

    // The workers worth starting on this machine: none on a single core or without threads.
    static unsigned workersHere();

  private:
    struct Batch;
    Batch& fresh();
    void say(const std::string& text);
    void dispatch();
    // Once reading a file failed, the rest of it is left out, as when it is read from one end
    // to the other.
    bool leftOut(const Batch& b) const;
    // The workers started; false when none could be.
    bool startWorkers();
    void handOnOldest();
    void work();

    ResultsReader::Sink sink_;
    std::ostream& out_;
    unsigned workerCount_;
    std::size_t batchBytes_;
    std::unique_ptr<Batch> filling_;
    std::vector<std::unique_ptr<Batch>> spare_;
    std::vector<std::thread> workers_;
    std::int64_t linesBefore_ = 0;  // in the file of the batch handed on last
    std::size_t readHere_ = 0;      // bytes read on this thread before any worker started
    bool fileFailed_ = false;       // reading the file of the batch handed on last
    bool readFailed_ = false;
    ResultRecord record_;  // each record handed on, in turn

    std::mutex mutex_;
    std::condition_variable waiting_;  // for work, or to stop
    std::condition_variable readDone_;
    std::deque<Batch*> queue_;                     // not yet taken by a worker
    std::deque<std::unique_ptr<Batch>> inFlight_;  // in the order they were read
    bool stopping_ = false;
};

}  // namespace zorvin
