/*
 * Gathers findings in a bounded heap and prints them. FindingList::add keeps the entries with the
 * smallest keys and counts the others by kind; moveInto hands both to a FileCheck, which
 * printFileCheck writes out. Counters are indexed by the numeric value of FindingKind, so its
 * enumerators must stay within 0 to 2 while the arrays hold three.
 */
#include "passage/CheckFindings.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>

#include "passage/CheckReport.h"
#include "platform/SafeText.h"

namespace zorvin {

namespace {

std::size_t index(FindingKind kind) {
    return static_cast<std::size_t>(kind);
}

std::string_view kindName(FindingKind kind) {
    switch (kind) {
        case FindingKind::Note:
            return "note";
        case FindingKind::Error:
            return "error";
        case FindingKind::Warning:
            break;
    }
    return "warning";
}

void printFinding(const CheckFinding& f, const std::string& shown, std::ostream& out) {
    out << shown;
    if (f.line > 0) {
        out << ':' << f.line;
        if (f.column > 0) {
            out << ':' << f.column;
        }
    }
    // A message may quote a name or a text from the file: no byte of it reaches the terminal
    // raw.
    out << ": " << kindName(f.kind) << ": " << printableText(f.message) << '\n';
}

// "3 errors, 1 warning".
std::string kindsOf(const std::array<std::size_t, 3>& counts) {
    std::string text;
    for (const FindingKind kind : {FindingKind::Error, FindingKind::Warning, FindingKind::Note}) {
        if (counts[index(kind)] > 0) {
            text += (text.empty() ? "" : ", ") + plural(counts[index(kind)], kindName(kind));
        }
    }
    return text;
}

}  // namespace

// The refusal is held apart from findings, so adding it here does not count it twice.
std::size_t FileCheck::count(FindingKind kind) const {
    const auto listed = std::count_if(findings.begin(), findings.end(),
                                      [&](const CheckFinding& f) { return f.kind == kind; });
    return static_cast<std::size_t>(listed) + leftOut[index(kind)] +
           (refusal && refusal->kind == kind ? 1 : 0);
}

// Relies on findings being in line order, as moveInto leaves them, so the first match is also the
// earliest. The pointer refers into this FileCheck and is good only while the object lives
// unchanged.
const CheckFinding* FileCheck::firstReason() const {
    const auto firstOf = [&](FindingKind kind) -> const CheckFinding* {
        const auto found = std::find_if(findings.begin(), findings.end(),
                                        [&](const CheckFinding& f) { return f.kind == kind; });
        return found == findings.end() ? nullptr : &*found;
    };
    const CheckFinding* error = firstOf(FindingKind::Error);
    if (refusal && (!error || refusal->line < error->line)) {
        return &*refusal;
    }
    return error ? error : firstOf(FindingKind::Warning);
}

void FindingList::add(FindingKind kind, int line, int column, std::string message) {
    const auto later = [](const Entry& a, const Entry& b) { return a.key < b.key; };
    Entry entry{{line, column > 0 ? column : INT_MAX, added_++},
                {kind, line, column, std::move(message)}};
    if (kept_.size() == kMaxListedFindings) {
        // The heap's front is the latest entry kept. A new one that is not earlier than it is
        // counted and dropped, which keeps the list at its limit.
        if (!later(entry, kept_.front())) {
            ++leftOut_[index(kind)];
            return;
        }
        // pop_heap moves the latest entry to the back, where its kind must be read before pop_back
        // destroys it.
        std::pop_heap(kept_.begin(), kept_.end(), later);
        ++leftOut_[index(kept_.back().finding.kind)];
        kept_.pop_back();
    }
    kept_.push_back(std::move(entry));
    std::push_heap(kept_.begin(), kept_.end(), later);
}

void FindingList::countLeftOut(FindingKind kind, std::size_t n) {
    leftOut_[index(kind)] += n;
}

void FindingList::moveInto(FileCheck& check) {
    // Sorting by key gives up no order still needed, as kept_ is emptied below. Findings and
    // counts are added to what check already holds, not written over it.
    std::sort(kept_.begin(), kept_.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (Entry& e : kept_) {
        check.findings.push_back(std::move(e.finding));
    }
    for (std::size_t k = 0; k < leftOut_.size(); ++k) {
        check.leftOut[k] += leftOut_[k];
    }
    kept_.clear();
    leftOut_ = {};
}

void printFileCheck(const FileCheck& check, const std::string& shown, std::ostream& out) {
    if (!check.encoding.empty()) {
        out << shown << ": encoding: " << check.encoding << '\n';
    }
    for (const CheckFinding& f : check.findings) {
        printFinding(f, shown, out);
    }
    std::size_t leftOut = 0;
    for (const std::size_t n : check.leftOut) {
        leftOut += n;
    }
    if (leftOut > 0) {
        out << shown << ": note: " << leftOut << " more " << (leftOut == 1 ? "finding" : "findings")
            << " (" << kindsOf(check.leftOut) << ") not listed; the checker lists the first "
            << kMaxListedFindings << " of a file\n";
    }
    if (check.refusal) {
        printFinding(*check.refusal, shown, out);
    }
    out << shown << ": " << check.verdict << '\n';
}

}  // namespace zorvin
