#include "results/ReadingPool.h"

#if !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/SafeText.h"
#include "results/ReportFiles.h"

namespace zorvin {

namespace {

// What one read asks for: small enough for the bytes to be in the cache still when a line
// end is looked for among them.
constexpr std::size_t kPiece = std::size_t{1} << 16;
// The first look past a batch's bytes for the end of its last line.
constexpr std::size_t kLineRest = std::size_t{1} << 12;

// Records go from a worker to the counting thread packed one after another in one buffer:
// the counting thread then reads a few cache lines in a row for each, rather than the many
// texts of a record made on another core, and the worker writes into its own.

// A record's fields, in the one order that packing and unpacking both follow. The count of
// gap outcomes is -1 for a record without them.
template <typename Record, typename Field>
void eachField(Record& r, Field& field) {
    field(r.finished);
    field(r.gaps);
    field(r.firstTry);
    field(r.secondTry);
    field(r.missed);
    field(r.grade);
    field(r.timeSpentMs);
    field(r.time);
    field(r.pupil);
    field(r.machine);
    field(r.file);
    field(r.title);
    field.gapCount(r.gapOutcomes);
    if (r.gapOutcomes) {
        for (auto& g : *r.gapOutcomes) {
            field(g.gap);
            field(g.outcome);
            field(g.wrong);
            field(g.answer);
        }
    }
}

class Packing {
  public:
    explicit Packing(std::string& into) : into_(into) {}

    template <typename T>
    void operator()(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        into_.append(bytes, sizeof(T));
    }
    void operator()(const std::string& text) {
        (*this)(static_cast<std::uint32_t>(text.size()));
        into_.append(text);
    }
    void operator()(const std::vector<int>& numbers) {
        (*this)(static_cast<std::uint32_t>(numbers.size()));
        for (const int n : numbers) {
            (*this)(n);
        }
    }
    void gapCount(const std::optional<std::vector<RecordedGap>>& gaps) {
        (*this)(static_cast<std::int32_t>(gaps ? gaps->size() : -1));
    }

  private:
    std::string& into_;
};

// Into a record kept from one to the next, whose texts keep their room.
class Unpacking {
  public:
    explicit Unpacking(std::string_view bytes) : at_(bytes.data()) {}

    template <typename T>
    void operator()(T& value) {
        std::memcpy(&value, at_, sizeof(T));
        at_ += sizeof(T);
    }
    void operator()(std::string& text) {
        const auto n = count();
        text.assign(at_, n);
        at_ += n;
    }
    void operator()(std::vector<int>& numbers) {
        numbers.resize(count());
        for (int& n : numbers) {
            (*this)(n);
        }
    }
    void gapCount(std::optional<std::vector<RecordedGap>>& gaps) {
        std::int32_t n = 0;
        (*this)(n);
        if (n < 0) {
            gaps.reset();
            return;
        }
        if (!gaps) {
            gaps.emplace();
        }
        gaps->resize(static_cast<std::size_t>(n));
    }

  private:
    std::uint32_t count() {
        std::uint32_t n = 0;
        (*this)(n);
        return n;
    }

    const char* at_;
};

}  // namespace

struct ReadingPool::Batch {
    // Given: the lines of one file that begin in its bytes from..to (to its end, for the
    // last), read by whoever reads the batch; or a message alone.
    std::string name;  // the file's, escaped
    std::shared_ptr<const ResultsFile> file;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    bool fileStarts = false;
    bool toEnd = false;
    std::string message;
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    // Read: the records packed, and the warnings by line within the batch (0: a message or
    // a failure to read, as it is).
    std::string records;
    std::size_t recordCount = 0;
    std::vector<std::pair<std::int64_t, std::string>> said;
    std::int64_t lines = 0;
    bool readFailed = false;
    std::exception_ptr failed;
    bool outOfMemory = false;  // on its worker, which may have less room than this thread
    bool done = false;

    void clear() {
        name.clear();
        file.reset();
        from = to = 0;
        fileStarts = toEnd = false;
        message.clear();
        forget();
    }

    // What a read of it gave.
    void forget() {
        records.clear();
        recordCount = 0;
        said.clear();
        lines = 0;
        readFailed = false;
        failed = nullptr;
        outOfMemory = false;
        done = false;
    }

    // Up to n bytes from at, with kLineRoom readable after them; fewer at the end of the
    // file, or when reading fails (failure then tells it).
    std::string_view bytesAt(std::uint64_t at, std::size_t n, std::string& failure) {
        if (n + kLineRoom > capacity) {
            capacity = n + kLineRoom;
            bytes.reset(new char[capacity]);
        }
        std::size_t got = 0;
        while (got < n) {
            const long more = file->readAt(at + got, bytes.get() + got, n - got, failure);
            if (more <= 0) {
                break;
            }
            got += static_cast<std::size_t>(more);
        }
        std::memset(bytes.get() + got, ' ', kLineRoom);
        return {bytes.get(), got};
    }

    // On whichever thread; on the one that counts, the records can go to its sink at once.
    void read(const ResultsReader::Sink* counting = nullptr) {
        if (!file) {
            said.emplace_back(0, message);
            return;
        }
        ResultsReader reader(
            [this](std::int64_t line, const std::string& text) { said.emplace_back(line, text); },
            [this, counting](const ResultRecord& r) {
                if (counting != nullptr) {
                    (*counting)(r);
                    return;
                }
                Packing packing(records);
                eachField(r, packing);
                ++recordCount;
            });
        std::string failure;
        // A line begins among the batch's bytes where the byte before it ends one: that byte
        // is read too.
        const std::uint64_t begin = from == 0 ? 0 : from - 1;
        std::uint64_t at = begin;
        // After the batch's bytes, the rest of its last line is looked for a little at a time:
        // it is rarely longer than a record.
        std::size_t rest = kLineRest;
        for (bool first = true;; first = false) {
            // The batch's bytes, then pieces until its last line ends (for the last batch,
            // until the file does).
            std::size_t want = kPiece;
            if (first) {
                want = static_cast<std::size_t>(to - begin);
                if (toEnd) {
                    want = std::max(want, kPiece);
                }
            } else if (!toEnd) {
                want = rest;
                rest = std::min(2 * rest, kPiece);
            }
            std::string_view text = bytesAt(at, want, failure);
            at += text.size();
            const bool fileEnds = text.size() < want;
            bool linesDone = false;
            if (first && from > 0) {
                const std::size_t end = text.find('\n');
                // (What the file has grown by since it was opened is the last batch's.)
                if (end == std::string_view::npos || (!toEnd && begin + end + 1 >= to)) {
                    // Every byte is in a line begun before.
                    fail(failure);
                    break;
                }
                text.remove_prefix(end + 1);
            }
            if (!first && !toEnd) {
                const std::size_t end = text.find('\n');
                if (end != std::string_view::npos) {
                    text = text.substr(0, end + 1);
                    linesDone = true;
                }
            }
            if (first && !toEnd && !fileEnds && !text.empty() && text.back() == '\n') {
                linesDone = true;
            }
            reader.feed(text, true);
            if (linesDone) {
                break;
            }
            if (fileEnds) {
                fail(failure);
                reader.finish();
                break;
            }
        }
        lines = reader.lines();
    }

    // A failure to read, if there was one, told after the lines read before it.
    void fail(const std::string& failure) {
        if (!failure.empty()) {
            said.emplace_back(0, failure);
            readFailed = true;
        }
    }
};

unsigned ReadingPool::workersHere() {
#if defined(__EMSCRIPTEN__)
    return 0;
#else
    // The cores this program may run on (taskset, a container's share), not the machine's.
    unsigned cores = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        cores = static_cast<unsigned>(CPU_COUNT(&allowed));
    }
    // One thread counts what three read; more readers would wait for it.
    return cores <= 1 ? 0 : std::min(cores - 1, 3U);
#endif
}

ReadingPool::ReadingPool(ResultsReader::Sink sink, std::ostream& out, unsigned workers,
                         std::size_t batchBytes)
    : sink_(std::move(sink)), out_(out), workerCount_(workers), batchBytes_(batchBytes) {}

ReadingPool::~ReadingPool() {
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    waiting_.notify_all();
    for (std::thread& t : workers_) {
        t.join();
    }
}

ReadingPool::Batch& ReadingPool::fresh() {
    if (spare_.empty()) {
        filling_ = std::make_unique<Batch>();
    } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    return *filling_;
}

void ReadingPool::say(const std::string& text) {
    fresh().message = text;
    dispatch();
}

bool ReadingPool::readFile(const std::string& path) {
    std::ostringstream trouble;
    auto file = std::make_shared<const ResultsFile>(path, trouble);
    if (!file->ok()) {
        say(trouble.str());
        return false;
    }
    const std::string name = printableText(path);
    const std::uint64_t size = file->size();
    for (std::uint64_t from = 0;; from += batchBytes_) {
        Batch& b = fresh();
        b.name = name;
        b.file = file;
        b.from = from;
        b.to = from + batchBytes_;
        b.fileStarts = from == 0;
        // The last batch reads on to wherever the file ends by then.
        b.toEnd = b.to >= size;
        const bool last = b.toEnd;
        dispatch();
        if (last) {
            return true;
        }
    }
}

void ReadingPool::dispatch() {
    // Without workers, or with less than a batch so far in all: read here.
    if (workers_.empty() &&
        (workerCount_ == 0 || readHere_ + (filling_->to - filling_->from) < batchBytes_ ||
         !startWorkers())) {
        readHere_ += filling_->to - filling_->from;
        // Its records go to the sink as they are read: nothing of a file left out is read.
        if (!leftOut(*filling_)) {
            filling_->read(&sink_);
        }
        filling_->done = true;
        inFlight_.push_back(std::move(filling_));
        handOnOldest();
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        queue_.push_back(filling_.get());
        inFlight_.push_back(std::move(filling_));
    }
    waiting_.notify_one();
    // Enough ahead for every worker to have the next batch waiting when it is done.
    while (inFlight_.size() > 2 * workers_.size()) {
        handOnOldest();
    }
}

bool ReadingPool::leftOut(const Batch& b) const {
    return b.file && !b.fileStarts && fileFailed_;
}

bool ReadingPool::startWorkers() {
    try {
        for (unsigned k = 0; k < workerCount_; ++k) {
            workers_.emplace_back([this] { work(); });
        }
    } catch (const std::system_error&) {
        // Under a limit of threads or memory: with as many as could start, or none.
    }
    if (workers_.empty()) {
        workerCount_ = 0;
    }
    return !workers_.empty();
}

void ReadingPool::handOnOldest() {
    std::unique_ptr<Batch> b;
    {
        std::unique_lock<std::mutex> hold(mutex_);
        readDone_.wait(hold, [this] { return inFlight_.front()->done; });
        b = std::move(inFlight_.front());
        inFlight_.pop_front();
    }
    if (b->failed) {
        std::rethrow_exception(b->failed);
    }
    if (leftOut(*b)) {
        b->clear();
        spare_.push_back(std::move(b));
        return;
    }
    if (b->outOfMemory) {
        // Read again here, where the memory of a program held to little may still do.
        b->forget();
        b->read(&sink_);
    }
    if (b->fileStarts) {
        linesBefore_ = 0;
    }
    Unpacking unpacking(b->records);
    for (std::size_t k = 0; k < b->recordCount; ++k) {
        eachField(record_, unpacking);
        sink_(record_);
    }
    for (const auto& [line, text] : b->said) {
        if (line == 0) {
            out_ << text;
        } else {
            out_ << warningLine(b->name, linesBefore_ + line, text);
        }
    }
    linesBefore_ += b->lines;
    fileFailed_ = b->readFailed;
    readFailed_ = readFailed_ || b->readFailed;
    b->clear();
    spare_.push_back(std::move(b));
}

bool ReadingPool::finish() {
    while (!inFlight_.empty()) {
        handOnOldest();
    }
    return !readFailed_;
}

void ReadingPool::work() {
    for (;;) {
        Batch* b = nullptr;
        {
            std::unique_lock<std::mutex> hold(mutex_);
            waiting_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            b = queue_.front();
            queue_.pop_front();
        }
        try {
            b->read();
        } catch (const std::bad_alloc&) {
            b->outOfMemory = true;
        } catch (...) {
            b->failed = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            b->done = true;
        }
        readDone_.notify_all();
    }
}

}  // namespace zorvin
