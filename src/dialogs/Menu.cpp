#include "dialogs/Menu.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "dialogs/YesNo.h"
#include "platform/KeyCodes.h"
#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/Meaning.h"
#include "text/Cp862.h"

namespace zorvin {

namespace {

constexpr int kExtendedKey = 0;
constexpr std::uint8_t kMarkAbove = 24;  // ↑
constexpr std::uint8_t kMarkBelow = 25;  // ↓
constexpr std::uint8_t kBlank = ' ';
// Frame row, blank row, the list, blank row, frame row.
constexpr int kRowsAroundList = 4;

std::uint16_t windowWord(int col, int row) {
    return static_cast<std::uint16_t>(((row - 1) << 8) | (col - 1));
}

class Menu {
  public:
    Menu(Console console, int left, int top, int right, int bottom, int itemCount, Attr boxAttr,
         Attr itemAttr, Attr barAttr, const std::vector<std::string_view>& items)
        : console_(console),
          screen_(console.screen),
          boxAttr_(boxAttr),
          itemAttr_(itemAttr),
          barAttr_(barAttr),
          items_(items) {
        // The box is kept on the screen whatever the caller asks: at least one list row
        // below the top, and never past the last row or column.
        left_ = std::clamp(left, 1, screen_.width());
        right_ = std::clamp(right, left_, screen_.width());
        top_ = std::clamp(top, 1, Screen::kRows - kRowsAroundList);
        count_ = std::clamp(itemCount, 0, static_cast<int>(items.size()));
        visible_ = std::min(count_, Screen::kRows - top_ - kRowsAroundList + 1);
        bottom_ = std::min(std::max(bottom, top_ + visible_ + kRowsAroundList - 1), Screen::kRows);
    }

    void open(std::string_view title, std::string_view footer) {
        openBox(console_, cornerXY(left_, top_), cornerXY(right_, bottom_), boxAttr_,
                {title, Align::Right, boxAttr_}, {footer, Align::Centre, boxAttr_});
        screen_.windowTopLeft = static_cast<std::uint16_t>(screen_.windowTopLeft + 0x0101);
        for (int row = 1; row <= visible_; ++row) {
            writeMarkedRight(screen_, 2, row, item(row), itemAttr_);
        }
        drawScrollMarks();
        if (count_ > 0) {
            showBar(barAttr_);
        }
        ScreenMeaning& meaning = screen_.meaning();
        meaning = {};
        meaning.kind = ScreenKind::Menu;
        meaning.title = readingOf(screen_, title);
        tellChoices();
    }

    int run() {
        for (;;) {
            const int key = console_.platform.readKey();
            if (key == kExtendedKey) {
                const int scan = console_.platform.readKey();
                if (count_ == 0) {
                    continue;
                }
                if (scan == keys::kUp) {
                    moveTo(current_ == 1 ? count_ : current_ - 1);
                } else if (scan == keys::kDown) {
                    moveTo(current_ == count_ ? 1 : current_ + 1);
                }
            } else if (key == keys::kEnter) {
                if (count_ > 0) {
                    return current_;
                }
            } else if (key == keys::kEsc) {
                if (askYesNo(console_, menuEndPrompt(), yesKeys(), noKeys())) {
                    return 0;
                }
            }
        }
    }

  private:
    std::string_view item(int n) const { return items_[static_cast<std::size_t>(n - 1)]; }
    int lastShown() const { return first_ + visible_ - 1; }
    // Screen row of the list row that shows the current item.
    int barRow() const { return top_ + 1 + (current_ - first_ + 1); }

    // Only the attributes change: the characters under the bar stay as they were drawn.
    void showBar(Attr attr) {
        const int row = barRow();
        for (int col = left_ + 1; col <= right_ - 2; ++col) {
            screen_.setAttr(col, row, attr);
        }
    }

    void moveTo(int next) {
        showBar(itemAttr_);
        current_ = next;
        if (current_ < first_ || current_ > lastShown()) {
            first_ = current_ < first_ ? current_ : current_ - visible_ + 1;
            redrawList();
        }
        showBar(barAttr_);
        tellChoices();
    }

    // Every item with the keys that choose it from the current one, and its row when shown.
    void tellChoices() {
        ScreenMeaning& meaning = screen_.meaning();
        meaning.choices.clear();
        for (int n = 1; n <= count_; ++n) {
            Choice choice = makeChoice(n, readingOf(screen_, item(n)), kNoPlace, {});
            if (n >= first_ && n <= lastShown()) {
                const int row = top_ + 1 + (n - first_ + 1);
                choice.place = placeOf(left_ + 1, row, right_ - 2, row);
            }
            const int scan = n > current_ ? keys::kDown : keys::kUp;
            for (int step = 0; step < std::abs(n - current_); ++step) {
                choice.keys.push_back(kExtendedKey);
                choice.keys.push_back(scan);
            }
            choice.keys.push_back(keys::kEnter);
            meaning.choices.push_back(std::move(choice));
        }
        meaning.highlighted = count_ > 0 ? current_ : 0;
        // Where the highlighted item's text begins as it is read, from the right.
        meaning.focusCol = right_ - 6;
        meaning.focusRow = count_ > 0 ? barRow() - 1 : -1;
    }

    // Redraws the shown part of the list after a scroll. The list window is set for the
    // drawing only: the window the menu leaves behind (possibly the prompt's) stays current.
    void redrawList() {
        const std::uint16_t savedTopLeft = screen_.windowTopLeft;
        const std::uint16_t savedBottomRight = screen_.windowBottomRight;
        screen_.windowTopLeft = windowWord(left_ + 2, top_ + 2);
        screen_.windowBottomRight = windowWord(right_ - 1, bottom_ - 1);
        for (int row = 1; row <= visible_; ++row) {
            for (int col = left_ + 1; col <= right_ - 1; ++col) {
                screen_.setCell(col, top_ + 1 + row, kBlank, boxAttr_);
            }
            writeMarkedRight(screen_, 2, row, item(first_ + row - 1), itemAttr_);
        }
        screen_.windowTopLeft = savedTopLeft;
        screen_.windowBottomRight = savedBottomRight;
        drawScrollMarks();
    }

    // On the blank rows above and below the list, in line with the items' right ends.
    void drawScrollMarks() {
        if (visible_ >= count_) {
            return;
        }
        const int col = right_ - 5;
        screen_.setCell(col, top_ + 1, first_ > 1 ? kMarkAbove : kBlank, boxAttr_);
        screen_.setCell(col, bottom_ - 1, lastShown() < count_ ? kMarkBelow : kBlank, boxAttr_);
    }

    Console console_;
    Screen& screen_;
    int left_ = 1;
    int top_ = 1;
    int right_ = 1;
    int bottom_ = 1;
    int count_ = 0;
    int visible_ = 0;
    int first_ = 1;
    int current_ = 1;
    Attr boxAttr_;
    Attr itemAttr_;
    Attr barAttr_;
    const std::vector<std::string_view>& items_;
};

}  // namespace

std::string_view menuEndPrompt() {
    return "(ל/כ)? םייסל הצור התא םאה"_cp;
}

int runMenu(Console console, CornerXY tl, CornerXY br, const std::vector<std::string_view>& items,
            int itemCount, const MenuStyle& style) {
    Menu menu(console, cornerCol(tl), cornerRow(tl), cornerCol(br), cornerRow(br), itemCount,
              style.boxAttr, style.itemAttr, style.barAttr, items);
    menu.open(style.title, style.footer);
    return menu.run();
}

}  // namespace zorvin
