#include "opening/Help.h"

#include <string>

#include "platform/TextFile.h"
#include "screen/Boxes.h"
#include "screen/LineWriter.h"
#include "screen/Meaning.h"
#include "screen/SaveRestore.h"
#include "screen/TextHelpers.h"

namespace zorvin {

namespace {

constexpr int kPictureWidth = 80;
constexpr Attr kTextAttr = 0x1E;  // yellow on blue
constexpr std::size_t kMaxHelpLine = 80;

// Any key press, both codes of an extended key.
void waitForKey(Platform& platform) {
    if (platform.readKey() == 0) {
        platform.readKey();
    }
}

// One help line, centred on its row of the text window. A line wider than the writer's reach
// is set against the right end instead, where Hebrew reading starts, and the writer cuts it
// at the window's left edge.
void writeHelpLine(Screen& screen, int row, const std::string& line) {
    const auto reach = static_cast<std::size_t>(screen.windowWidth() - 2);
    if (line.size() <= reach) {
        writeCentered(screen, row, line, kTextAttr);
    } else {
        writeMarkedRight(screen, 0, row, line, kTextAttr);
    }
}

// Frames and text of the help page, drawn over the screen and kept in helpImage. False when
// the help file cannot be opened; the frames are then drawn but not kept.
bool buildPicture(Screen& screen, Random& random, const std::string& helpFile,
                  std::optional<ScreenBlock>& helpImage) {
    for (int k = 1; k <= 6; ++k) {
        CornerXY tl = cornerXY(k, k);
        CornerXY br = cornerXY(kPictureWidth + 1 - k, Screen::kRows + 1 - k);
        const auto attr = static_cast<Attr>((1 + random.below(6)) * 0x10 + 0x0F);
        drawFrame(screen, tl, br, attr, false);
    }
    CornerXY tl = cornerXY(7, 7);
    CornerXY br = cornerXY(74, 19);
    drawFrame(screen, tl, br, kTextAttr, false);

    TextFile file;
    if (!file.open(helpFile)) {
        return false;
    }
    screen.currentAttr = kTextAttr;
    screen.clearWindow();
    const int rows = screen.windowHeight();
    // Lines past the window's last row are read but not shown.
    for (int row = 1; !file.eof(); ++row) {
        std::string line = file.readLine(kMaxHelpLine);
        trimSpaces(line, true, true);
        if (row <= rows) {
            writeHelpLine(screen, row, line);
        }
    }
    helpImage = saveBlock(screen, cornerXY(1, 1), cornerXY(screen.width(), Screen::kRows));
    return true;
}

void showOnWideScreen(Console console, Random& random, const SupportFiles& support,
                      std::optional<ScreenBlock>& helpImage) {
    Screen& screen = console.screen;
    const ScreenBlock under =
        saveBlock(screen, cornerXY(1, 1), cornerXY(screen.width(), Screen::kRows));
    if (!helpImage && !buildPicture(screen, random, support.helpText, helpImage)) {
        restoreBlock(screen, under);
        return;
    }
    restoreBlock(screen, *helpImage);
    const MeaningScope scope(screen);
    ScreenMeaning& meaning = screen.meaning();
    meaning = {};
    meaning.kind = ScreenKind::Help;
    meaning.text = readingRows(screen, 8, 8, 73, 18);
    waitForKey(console.platform);
    restoreBlock(screen, under);
}

}  // namespace

void showHelp(Console console, Random& random, const SupportFiles& support,
              std::optional<ScreenBlock>& helpImage) {
    Screen& screen = console.screen;
    if (screen.width() >= kPictureWidth) {
        showOnWideScreen(console, random, support, helpImage);
        return;
    }
    // The page does not fit a narrow screen; the mode change clears it, so all of it, with
    // its window, cursor and attribute, is kept aside meanwhile.
    const int width = screen.width();
    ScreenSave saved = saveScreen(screen);
    console.setTextMode(kPictureWidth);
    screen.hideCursor();
    showOnWideScreen(console, random, support, helpImage);
    console.setTextMode(width);
    screen.hideCursor();
    restoreScreen(screen, saved);
}

}  // namespace zorvin
