#pragma once
// The terminal's screen through ncursesw: takes the terminal, draws the cells the damage
// tracker finds changed (through the per-terminal handling of Hebrew), the cursor, the margins
// around a screen smaller than the terminal and the notice of a terminal too small, and gives
// the terminal back. A terminal too small at start may first be asked to grow. Throws
// FatalError when standard input/output is not a usable terminal.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "displays/render/Damage.h"
#include "displays/render/ScreenCells.h"
#include "displays/terminal/CellPainter.h"
#include "displays/terminal/TerminalPlatform.h"
#include "displays/terminal/TerminalQuirks.h"
#include "platform/ScreenView.h"

struct screen;  // curses' SCREEN, kept out of this header with the rest of curses

namespace zorvin {

class TerminalOutput {
  public:
    explicit TerminalOutput(const TerminalOptions& options);
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    void attach(const ScreenView& screen) { screen_ = &screen; }
    void setMode(int columns);
    // Sends what changed on the attached screen since the last call.
    void present();
    // Lays the screen out again for the terminal's size now, and repaints it all.
    void relayout();
    // Takes the terminal back after a stop and repaints.
    void resume();
    void bell();
    // The terminal is too small for the screen, which is not shown.
    bool tooSmall() const { return tooSmall_; }

  private:
    std::string startBytes() const;
    void askToGrow();
    void showNotice();

    BidiFix bidi_;
    bool offerWindow_;
    CellPainter cells_;
    struct screen* term_ = nullptr;
    const ScreenView* screen_ = nullptr;
    int width_ = 80;
    bool cursorShown_ = true;
    // The cursor is kept on a cell (leaveok off), and on which.
    bool cursorPlaced_ = false;
    int placedCol_ = -1;
    int placedRow_ = -1;
    bool tooSmall_ = false;
    render::ScreenCopy copy_;
    // The terminal blinks its cells and shows its cursor itself.
    render::Damage damage_{render::Damage::Draws::CellsOnly};
    // A row put into the terminal's order.
    std::array<Cell, render::kMaxColumns> rowCells_{};
    std::array<CellPoints, render::kMaxColumns> rowPoints_{};
};

}  // namespace zorvin
