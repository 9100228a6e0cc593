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
    // Given: whole lines of one file (at its end, its last line also without a line end), in
    // bytes with kLineRoom more after them, so that every line is read where it lies.
    std::string name;  // the file's, escaped
    bool fileStarts = false;
    bool fileEnds = false;
    int longLines = 0;  // lines before the bytes too long for any record, seen whole
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::size_t capacity = 0;
    std::string trouble;  // why the file cannot be read, after its lines; or a message alone
    // Read: the records packed, and the warnings by line within the batch (0: trouble as it
    // is).
    std::string records;
    std::size_t recordCount = 0;
    std::vector<std::pair<std::int64_t, std::string>> said;
    std::int64_t lines = 0;
    std::exception_ptr failed;
    bool outOfMemory = false;  // on its worker, which may have less room than this thread
    bool done = false;

    void clear() {
        name.clear();
        fileStarts = fileEnds = false;
        longLines = 0;
        size = 0;
        trouble.clear();
        records.clear();
        recordCount = 0;
        said.clear();
        lines = 0;
        failed = nullptr;
        outOfMemory = false;
        done = false;
    }

    // Room for n bytes more, and kLineRoom after them.
    char* room(std::size_t n) {
        if (size + n + kLineRoom > capacity) {
            const std::size_t grown = std::max(2 * capacity, size + n + kLineRoom);
            auto more = std::make_unique<char[]>(grown);
            if (size > 0) {
                std::memcpy(more.get(), bytes.get(), size);
            }
            bytes = std::move(more);
            capacity = grown;
        }
        return bytes.get() + size;
    }

    void append(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        size += text.size();
    }

    // On whichever thread; on the one that counts, the records can go to its sink at once.
    void read(const ResultsReader::Sink* counting = nullptr) {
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
        for (int k = 0; k < longLines; ++k) {
            reader.skipLongLine();
        }
        if (size > 0) {
            std::memset(bytes.get() + size, ' ', kLineRoom);
            reader.feed(std::string_view(bytes.get(), size), true);
        }
        if (!trouble.empty()) {
            said.emplace_back(0, trouble);
        }
        if (fileEnds) {
            reader.finish();
        }
        lines = reader.lines();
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
    fresh().trouble = text;
    dispatch();
}

bool ReadingPool::readFile(const std::string& path) {
    std::ostringstream trouble;
    ResultsFile file(path, trouble);
    if (!file.ok()) {
        say(trouble.str());
        return false;
    }
    const std::string name = printableText(path);
    std::string carry;  // the start of a line the batch before ended in
    bool starts = true;
    int longLines = 0;
    bool ok = true;
    for (;;) {
        Batch& b = fresh();
        b.name = name;
        b.fileStarts = starts;
        b.longLines = longLines;
        b.append(carry);
        carry.clear();
        std::size_t cut = 0;
        bool ends = false;
        while (cut == 0 && !ends) {
            const long n = file.read(b.room(kPiece), kPiece);
            if (n <= 0) {
                if (n < 0) {
                    b.trouble = trouble.str();
                    ok = false;
                }
                ends = true;
                break;
            }
            b.size += static_cast<std::size_t>(n);
            if (b.size < batchBytes_) {
                continue;
            }
            const std::size_t last = std::string_view(b.bytes.get(), b.size).rfind('\n');
            if (last != std::string_view::npos) {
                cut = last + 1;
            } else if (b.size > kMaxRecordLine) {
                break;
            }
        }
        if (ends) {
            b.fileEnds = true;
            dispatch();
            return ok;
        }
        if (cut > 0) {
            carry.assign(b.bytes.get() + cut, b.size - cut);
            b.size = cut;
            dispatch();
            starts = false;
            longLines = 0;
            continue;
        }
        // No line end in more than a record's length: the batch holds the start of one line
        // too long to be a record. It is passed over to its end, and the next batch begins
        // with it skipped.
        ++longLines;
        b.size = 0;
        for (;;) {
            const long n = file.read(b.room(kPiece), kPiece);
            if (n <= 0) {
                if (n < 0) {
                    b.trouble = trouble.str();
                    ok = false;
                }
                b.longLines = longLines;
                b.fileEnds = true;
                dispatch();
                return ok;
            }
            const auto* end = static_cast<const char*>(
                std::memchr(b.bytes.get(), '\n', static_cast<std::size_t>(n)));
            if (end != nullptr) {
                carry.assign(end + 1, static_cast<std::size_t>(b.bytes.get() + n - end - 1));
                break;
            }
        }
        // The batch's first flags go to the next one.
        filling_->clear();
        spare_.push_back(std::move(filling_));
    }
}

void ReadingPool::dispatch() {
    // Without workers, or with less than a batch so far in all: read here.
    if (workers_.empty() &&
        (workerCount_ == 0 || readHere_ + filling_->size < batchBytes_ || !startWorkers())) {
        readHere_ += filling_->size;
        filling_->read(&sink_);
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
    if (b->outOfMemory) {
        // Read again here, where the memory of a program held to little may still do.
        b->said.clear();
        b->records.clear();
        b->recordCount = 0;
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
    b->clear();
    spare_.push_back(std::move(b));
}

void ReadingPool::finish() {
    while (!inFlight_.empty()) {
        handOnOldest();
    }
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
