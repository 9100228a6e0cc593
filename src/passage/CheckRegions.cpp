#include "passage/CheckRegions.h"

#include <string>
#include <string_view>
#include <utility>

#include "model/ScreenLayout.h"
#include "screen/MarkedText.h"

namespace zorvin {

namespace {

std::string num(int n) {
    return std::to_string(n);
}

// The digits stored right before position pos (from 1) of line.
std::string digitsBefore(std::string_view line, int pos) {
    auto start = static_cast<std::size_t>(pos - 1);
    const std::size_t end = start;
    while (start > 0 && isDigit(line[start - 1])) {
        --start;
    }
    return std::string(line.substr(start, end - start));
}

// One region while it is read: from its tag to the next "[]" in reading order, as the pane
// colours it (a further tag before that "[]" does not end it).
class Regions {
  public:
    Regions(const Passage& p, std::vector<PassageNote>& notes) : p_(p), notes_(notes) {
        const PaneCorners pane = layoutFor(p.screenWidth).panes();
        paneRows_ = cornerRow(pane.textPaneBR) - cornerRow(pane.textPaneTL) + 1;
    }

    void run() {
        // The end line is never drawn.
        for (int n = 1; n < p_.lineCount; ++n) {
            const std::string_view line = p_.line(n);
            walkMarked(line, Markup::Passage, [&](const MarkedPiece& piece) {
                using Kind = MarkedPiece::Kind;
                if (piece.kind == Kind::Tag) {
                    tag(n, digitsBefore(line, piece.pos));
                } else if (piece.kind == Kind::Closer && open_) {
                    finish(n, true);
                } else if (piece.kind == Kind::WordEnd && open_) {
                    words_.emplace_back(n, digitsBefore(line, piece.pos));
                }
            });
        }
        if (open_) {
            finish(p_.lineCount - 1, false);
        }
    }

  private:
    void tag(int n, std::string digits) {
        if (!open_) {
            open_ = true;
            gap_ = std::move(digits);
            start_ = n;
            words_.clear();
            passed_.clear();
        } else if (passed_.empty()) {
            passed_ = "; it has no \"[]\" before the tag [" + digits + "] on line " + num(n + 1);
        }
    }

    std::string wordInRegion(const std::string& number, const std::string& region,
                             const std::string& cause) const {
        return "the dictionary word" + (number.empty() ? "" : " number " + number) +
               " here stands inside " + region + " (from line " + num(start_ + 1) +
               "), the words that the gap hides until it is answered: pupils cannot look it up "
               "while they work on the gap" +
               cause;
    }

    // Lines are text lines; a text line n is file line n + 1.
    void finish(int end, bool closed) {
        open_ = false;
        const std::string region = "the region of gap " + gap_;
        const std::string cause = !passed_.empty() ? passed_
                                  : closed
                                      ? std::string()
                                      : "; no \"[]\" ends it, so it runs on to the end of the text";
        // A region ended where its teacher meant it may hold a dictionary word: the word is
        // shown, and can be looked up, once the gap is answered. One that a missing "[]" runs on
        // takes in words its teacher meant to be read.
        const bool runsOn = !passed_.empty() || !closed;
        for (const auto& [line, number] : runsOn ? words_ : decltype(words_){}) {
            notes_.push_back({line + 1, wordInRegion(number, region, cause)});
        }
        const int rows = end - start_ + 1;
        if (rows > paneRows_) {
            notes_.push_back({start_ + 1, region + " runs over " + num(rows) +
                                              " lines, from line " + num(start_ + 1) + " to line " +
                                              num(end + 1) + ", and the passage pane shows " +
                                              num(paneRows_) + cause});
        }
    }

    const Passage& p_;
    std::vector<PassageNote>& notes_;
    int paneRows_ = 0;
    bool open_ = false;
    std::string gap_;
    int start_ = 0;
    std::vector<std::pair<int, std::string>> words_;
    std::string passed_;
};

}  // namespace

void regionWarnings(const Passage& passage, std::vector<PassageNote>& notes) {
    Regions(passage, notes).run();
}

}  // namespace zorvin
