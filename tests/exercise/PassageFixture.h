#pragma once
// Builds a loaded passage straight into a Program, without a file: text lines as stored,
// gaps with their three answers and feedback, and the closing text.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"

namespace zorvin::test {

class PassageBuilder {
  public:
    // The title decides the width as the loader does: more than 40 characters give 80.
    PassageBuilder& title(std::string t) {
        title_ = std::move(t);
        return *this;
    }
    // One text line exactly as stored (the loader keeps a right-aligned file line as its
    // characters from the first non-blank one).
    PassageBuilder& line(std::string stored) {
        lines_.push_back(std::move(stored));
        return *this;
    }
    PassageBuilder& lines(const std::vector<std::string>& stored) {
        for (const auto& l : stored) {
            lines_.push_back(l);
        }
        return *this;
    }
    // Answers as stored (ending with "."), the right one first; feedback texts may be empty
    // for absent ones.
    PassageBuilder& gap(std::string right, std::string wrong2, std::string wrong3,
                        std::string feedback2 = {}, std::string feedback3 = {}) {
        gaps_.push_back({std::move(right), std::move(wrong2), std::move(wrong3),
                         std::move(feedback2), std::move(feedback3)});
        return *this;
    }
    PassageBuilder& closing(std::string text) {
        closing_ = std::move(text);
        return *this;
    }

    // Fills program's catalogue entry 1 and its loaded passage; the end line "^^^" is added
    // after the text lines.
    void into(Program& program) const {
        program.chosen.catalogue.passageCount = 1;
        program.chosen.catalogue.passageTitles[1] = newHeapText(title_);
        program.chosen.catalogue.passagePaths[1] = newHeapText("/nonexistent/FIXTURE.TXT");
        program.chosen.selectedPassage = 1;
        Passage& p = program.chosen.passage;
        p = Passage{};
        p.screenWidth = title_.size() > 40 ? 80 : 40;
        p.passageLines[0] = newHeapText(title_);
        int n = 0;
        for (const auto& l : lines_) {
            p.passageLines[static_cast<std::size_t>(++n)] = newHeapText(l);
        }
        p.passageLines[static_cast<std::size_t>(++n)] = newHeapText("^^^");
        p.lineCount = n;
        p.passageLines[static_cast<std::size_t>(n + 1)] = newHeapText(closing_);
        p.questionCount = static_cast<int>(gaps_.size());
        for (std::size_t q = 0; q < gaps_.size(); ++q) {
            auto& answers = p.answerTexts[q + 1];
            auto& feedback = p.feedbackTexts[q + 1];
            answers[1] = newHeapText(gaps_[q].right);
            answers[2] = newHeapText(gaps_[q].wrong2);
            answers[3] = newHeapText(gaps_[q].wrong3);
            if (!gaps_[q].feedback2.empty()) {
                feedback[2] = newHeapText(gaps_[q].feedback2);
            }
            if (!gaps_[q].feedback3.empty()) {
                feedback[3] = newHeapText(gaps_[q].feedback3);
            }
        }
    }

  private:
    struct Gap {
        std::string right, wrong2, wrong3, feedback2, feedback3;
    };
    std::string title_ = std::string(45, 'T');
    std::vector<std::string> lines_;
    std::vector<Gap> gaps_;
    std::string closing_;
};

inline std::string wideTitle() {
    return std::string(45, 'T');
}
inline std::string narrowTitle() {
    return "Narrow passage";
}

}  // namespace zorvin::test
