/*
 * Passes records in batches from the thread that calls put and finish to a counting thread. put
 * fills filling_, hand queues it in full_, and run empties it through take_ and gives it back by
 * empty_ for the next use. mutex_ guards the queues and the closing flags, and one condition
 * variable serves both the wait for room and the wait for work, hence notify_all. When a thread is
 * used, finish must be called for the last, partly filled batch to be counted.
 */
#include "app/RecordPipe.h"

#include <system_error>
#include <utility>

namespace zorvin {

namespace {

// Batches on their way at most: the reader waits when the counter is this far behind.
constexpr std::size_t kWaiting = 4;

}  // namespace

RecordPipe::RecordPipe(std::function<void(const ResultRecord&)> take) : take_(std::move(take)) {
#ifdef __EMSCRIPTEN__
    together_ = true;
#else
    try {
        counter_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        together_ = true;
    }
#endif
}

RecordPipe::~RecordPipe() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        // A batch being counted is still completed, but run takes no other; after finish there is
        // no thread left to join.
        abandoned_ = true;
    }
    changed_.notify_all();
    if (counter_.joinable()) {
        counter_.join();
    }
}

void RecordPipe::put(const ResultRecord& record) {
    if (together_) {
        take_(record);
        return;
    }
    // A batch that came back has size 0 and all its records, so they are written over and none is
    // added.
    if (filling_.size == filling_.records.size()) {
        if (filling_.size >= kBatch) {
            hand(std::move(filling_));
            filling_ = Batch{};
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!empty_.empty()) {
                filling_ = std::move(empty_.back());
                empty_.pop_back();
            }
        }
        if (filling_.size == filling_.records.size()) {
            filling_.records.emplace_back();
        }
    }
    filling_.records[filling_.size++] = record;
}

void RecordPipe::hand(Batch batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return full_.size() < kWaiting || error_; });
    if (error_) {
        return;
    }
    full_.push_back(std::move(batch));
    lock.unlock();
    changed_.notify_all();
}

void RecordPipe::finish() {
    if (together_) {
        return;
    }
    if (filling_.size > 0) {
        hand(std::move(filling_));
        filling_ = Batch{};
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Set only once the last batch is queued, as run ends at an empty queue when closed_ is set.
    closed_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return finished_; });
    lock.unlock();
    counter_.join();
    if (error_) {
        std::rethrow_exception(error_);
    }
}

void RecordPipe::run() {
    for (;;) {
        Batch batch;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !full_.empty() || closed_; });
            if (full_.empty() || abandoned_) {
                finished_ = true;
                changed_.notify_all();
                return;
            }
            batch = std::move(full_.front());
            full_.erase(full_.begin());
        }
        changed_.notify_all();
        try {
            // Only this thread writes error_, so it can read it here without the lock. After an
            // error the later batches are taken and dropped.
            if (!error_) {
                for (std::size_t k = 0; k < batch.size; ++k) {
                    take_(batch.records[k]);
                }
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex_);
            error_ = std::current_exception();
        }
        batch.size = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            empty_.push_back(std::move(batch));
        }
        changed_.notify_all();
    }
}

}  // namespace zorvin
