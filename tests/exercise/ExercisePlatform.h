#pragma once
// A scripted platform for whole exercises. Besides plain key codes the script may name an
// answer (kRight, kWrong2, kWrong3): when that key is read, the answer windows on the screen
// are searched for the answer's text and the key of the window showing it is typed, so a
// script need not know the random order. Every key read keeps a copy of the screen's rows.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/FakePlatform.h"
#include "support/ScreenText.h"

namespace zorvin::test {

inline constexpr int kRight = -1;
inline constexpr int kWrong2 = -2;
inline constexpr int kWrong3 = -3;

class ExercisePlatform : public FakePlatform {
  public:
    // The texts by which answers 1, 2 and 3 are found in their windows.
    std::array<std::string, 4> answerMarks = {"", "RIGHT.", "WRONGA.", "WRONGB."};
    // The clock moves on by this much at every key read, as if the pupil took that long.
    std::uint32_t msPerKey = 0;

    int readKey() override {
        clock += msPerKey;
        if (!keys.empty() && keys.front() < 0) {
            keys.front() = '0' + windowShowing(-keys.front());
        }
        if (screen_ != nullptr) {
            std::vector<std::string> rows;
            for (int r = 1; r <= Screen::kRows; ++r) {
                rows.push_back(rowText(*screen_, r));
            }
            shots.push_back(std::move(rows));
            std::vector<std::string> attrs;
            for (int r = 1; r <= Screen::kRows; ++r) {
                std::string a;
                for (int c = 1; c <= screen_->width(); ++c) {
                    a.push_back(static_cast<char>(screen_->attrAt(c, r)));
                }
                attrs.push_back(std::move(a));
            }
            attrShots.push_back(std::move(attrs));
        }
        return FakePlatform::readKey();
    }

    // The answer window (1..3) whose first row shows answer a; 0 when none does.
    int windowShowing(int a) const {
        for (int i = 1; i <= 3; ++i) {
            const std::string row = rowText(*screen_, 16 + 2 * i);
            if (row.find(answerMarks[static_cast<std::size_t>(a)]) != std::string::npos) {
                return i;
            }
        }
        return 0;
    }

    // The screen's rows as they stood when key read number i (from 0) was made.
    std::vector<std::vector<std::string>> shots;
    // The attributes of the same rows, one byte per cell.
    std::vector<std::vector<std::string>> attrShots;
};

// Whether any key read saw text on screen row `row`.
inline bool anyShotHas(const ExercisePlatform& p, int row, const std::string& text) {
    for (const auto& shot : p.shots) {
        if (shot[static_cast<std::size_t>(row - 1)].find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

inline int shotsWith(const ExercisePlatform& p, int row, const std::string& text) {
    int n = 0;
    for (const auto& shot : p.shots) {
        if (shot[static_cast<std::size_t>(row - 1)].find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

}  // namespace zorvin::test
