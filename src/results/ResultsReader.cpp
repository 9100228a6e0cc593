#include "results/ResultsReader.h"

#include <cstring>

#include "platform/SafeText.h"

namespace zorvin {

namespace {

std::string longLineWarning() {
    return "a line longer than any record (over " + std::to_string(kMaxRecordLine >> 20) +
           " MB); skipped";
}

}  // namespace

std::string warningLine(std::string_view name, std::int64_t lineNumber, std::string_view text) {
    std::string line = "zorvin: ";
    line.append(name);
    line += ':';
    line += std::to_string(lineNumber);
    line += ": warning: ";
    line.append(text);
    line += '\n';
    return line;
}

ResultsReader::ResultsReader(const std::string& name, std::ostream& warnings, Sink sink)
    : ResultsReader(
          [shown = printableText(name), &warnings](std::int64_t lineNumber,
                                                   const std::string& text) {
              warnings << warningLine(shown, lineNumber, text);
          },
          std::move(sink)) {}

ResultsReader::ResultsReader(Warn warn, Sink sink)
    : warn_(std::move(warn)), sink_(std::move(sink)) {}

void ResultsReader::skipLongLine() {
    ++lineNumber_;
    warn_(lineNumber_, longLineWarning());
}

void ResultsReader::feed(std::string_view bytes, bool roomAfter) {
    while (!bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        if (found == nullptr) {
            if (!skippingLong_) {
                if (pending_.size() + bytes.size() > kMaxRecordLine) {
                    skippingLong_ = true;
                    pending_.clear();
                } else {
                    pending_.append(bytes);
                }
            }
            return;
        }
        const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        const std::string_view rest = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        if (skippingLong_ || pending_.size() + rest.size() > kMaxRecordLine) {
            skipLongLine();
            skippingLong_ = false;
            pending_.clear();
            continue;
        }
        if (pending_.empty()) {
            // The line end and whatever follows it are room enough.
            line(rest, false, roomAfter);
        } else {
            pending_.append(rest);
            line(pending_, false, false);
            pending_.clear();
        }
    }
}

void ResultsReader::finish() {
    if (skippingLong_) {
        skipLongLine();
    } else if (!pending_.empty()) {
        const std::string last = std::move(pending_);
        line(last, true, false);
    }
    pending_.clear();
    skippingLong_ = false;
}

void ResultsReader::line(std::string_view text, bool lastUnended, bool roomAfter) {
    ++lineNumber_;
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        return;
    }
    if (parseJsonLine(text, record_, why_, roomAfter)) {
        sink_(record_);
        return;
    }
    const std::string whyWhole = why_;
    // Records cut short by a power cut or a full disk have the next record that was written
    // whole right after them on the same line. Every record begins so, and no text inside one
    // can (its quotes are escaped): the line is read again record by record.
    int kept = 0;
    int cut = 0;
    bool cutFirst = false;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t next = text.find(kRecordStart, from + 1);
        if (next == std::string_view::npos) {
            next = text.size();
        }
        if (from == 0 && next == text.size()) {
            break;
        }
        // The rest of the line lies after a piece of it: its room is the line's.
        if (parseJsonLine(text.substr(from, next - from), record_, why_, roomAfter)) {
            sink_(record_);
            ++kept;
        } else {
            cutFirst = cutFirst || (cut == 0 && kept == 0);
            ++cut;
        }
        from = next;
    }
    if (kept == 0) {
        // A last line that is whole JSON was not cut: its own fault is told.
        if (lastUnended && whyWhole == kNotJson) {
            warn_(lineNumber_, "the last record is cut off (its writing was interrupted); skipped");
        } else {
            warn_(lineNumber_, whyWhole + "; line skipped");
        }
    } else if (kept == 1 && cut == 1 && cutFirst) {
        warn_(lineNumber_, "a cut-off record before the one on this line is skipped");
    } else {
        warn_(lineNumber_, std::to_string(cut) + " cut-off record" + (cut == 1 ? "" : "s") +
                               " on this line skipped, " + std::to_string(kept) + " read");
    }
}

std::vector<ResultRecord> readResults(std::string_view text, const std::string& name,
                                      std::ostream& warnings) {
    std::vector<ResultRecord> records;
    ResultsReader reader(name, warnings, [&](const ResultRecord& r) { records.push_back(r); });
    reader.feed(text);
    reader.finish();
    return records;
}

}  // namespace zorvin
