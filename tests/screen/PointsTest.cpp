// Hebrew points on the cell screen: a letter carries them in its cell; writing the cell drops
// them; they move with the cell when the screen scrolls or a saved area comes back; the line
// writer puts a stored text's points on its letters, which alone take cells and count.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/TextFile.h"
#include "screen/LineWriter.h"
#include "screen/MarkedText.h"
#include "screen/SaveRestore.h"
#include "screen/Screen.h"
#include "text/Points.h"

namespace zorvin {
namespace {

constexpr char kBet = '\x81';
constexpr char kShin = '\x99';
const CellPoints kQamats{{0xB8}};
const CellPoints kShinQamats{{0xC1, 0xB8}};

// A stored letter followed by its points.
std::string pointed(char letter, const CellPoints& points) {
    std::string s(1, letter);
    for (int k = 0; k < points.count(); ++k) {
        s += kPointLead;
        s += static_cast<char>(points.bytes[static_cast<std::size_t>(k)]);
    }
    return s;
}

Screen& fresh(Screen& s) {
    s.setTextMode(80);
    return s;
}

TEST(CellPoints, WritingACellDropsItsPointsAndEveryWayOfMovingCellsKeepsThem) {
    Screen s;
    fresh(s);
    s.setCell(5, 3, kBet, 0x1F);
    s.setPoints(5, 3, kQamats);
    EXPECT_EQ(s.points(4, 2), kQamats);  // the view counts from 0

    // Every write of the character drops the points; the attribute alone keeps them.
    s.setAttr(5, 3, 0x4F);
    EXPECT_EQ(s.pointsAt(5, 3), kQamats);
    for (auto write :
         {+[](Screen& t) { t.setChar(5, 3, 'x'); },
          +[](Screen& t) { t.setByte((2 * 80 + 4) * 2, 'x'); },
          +[](Screen& t) {
              const std::uint8_t two[2] = {'x', 0x07};
              t.writeBytes((2 * 80 + 4) * 2, two, 2);
          },
          +[](Screen& t) {
              t.gotoXY(5, 3);
              t.writeChar('x');
          },
          +[](Screen& t) { t.clearWindow(); }, +[](Screen& t) { t.setTextMode(40); }}) {
        Screen t;
        fresh(t);
        t.setCell(5, 3, kBet, 0x1F);
        t.setPoints(5, 3, kQamats);
        write(t);
        EXPECT_TRUE(t.pointsAt(5, 3).empty());
    }

    // Lines inserted and deleted carry the points with their cells.
    s.gotoXY(1, 1);
    s.insertLine();
    EXPECT_EQ(s.pointsAt(5, 4), kQamats);
    EXPECT_TRUE(s.pointsAt(5, 3).empty());
    s.gotoXY(1, 2);
    s.deleteLine();
    EXPECT_EQ(s.pointsAt(5, 3), kQamats);
}

TEST(CellPoints, SavedAreasBringThePointsBack) {
    const auto overwrite = [](Screen& s) {
        s.setTextMode(80);
        s.setCell(5, 3, kShin, 0x1F);
        s.setPoints(5, 3, kShinQamats);
    };
    Screen s;
    overwrite(s);
    ScreenSave whole = saveScreen(s);
    const ScreenBlock block = saveBlock(s, cornerXY(4, 2), cornerXY(8, 4));
    const RowsBlock rows = saveRows(s, 3, 1);

    const auto scrawl = [](Screen& t) {
        t.setWindow(1, 1, 80, 25);
        t.currentAttr = 0x07;
        t.clearWindow();
    };
    scrawl(s);
    restoreScreen(s, whole);
    EXPECT_EQ(s.pointsAt(5, 3), kShinQamats);
    scrawl(s);
    restoreBlock(s, block);
    EXPECT_EQ(s.pointsAt(5, 3), kShinQamats);
    scrawl(s);
    restoreRows(s, rows, 3, 1);
    EXPECT_EQ(s.pointsAt(5, 3), kShinQamats);
    // Restored over a cell that had points, an unpointed save leaves none.
    Screen plain;
    plain.setTextMode(80);
    const RowsBlock none = saveRows(plain, 3, 1);
    restoreRows(s, none, 3, 1);
    EXPECT_TRUE(s.pointsAt(5, 3).empty());
}

TEST(PointedText, LettersTakeTheCellsAndCountTheirPointsNot) {
    const std::string word = pointed(kShin, kShinQamats) + pointed(kBet, kQamats) + "x";
    EXPECT_EQ(charCount(word), 3u);
    EXPECT_EQ(markedWidth(word, Markup::Writer), 3);
    EXPECT_EQ(markedWidth("{" + word + "12}", Markup::Writer), 3);
    struct Cut {
        std::size_t letters;
        std::size_t bytes;
    };
    // A cut after a letter takes its points with it.
    for (const Cut c : {Cut{0, 0}, Cut{1, 5}, Cut{2, 8}, Cut{3, 9}, Cut{4, 9}}) {
        EXPECT_EQ(bytesOfChars(word, c.letters), c.bytes) << c.letters;
    }

    Screen s;
    fresh(s);
    // Right-aligned from column 1: "x" on column 77, the bet left of it in emphasis, the shin
    // left of that.
    writeMarkedRight(s, 1, 2, pointed(kShin, kShinQamats) + "|" + pointed(kBet, kQamats) + "~x",
                     0x1F);
    EXPECT_EQ(s.charAt(75, 2), static_cast<std::uint8_t>(kShin));
    EXPECT_EQ(s.pointsAt(75, 2), kShinQamats);
    EXPECT_EQ(s.pointsAt(76, 2), kQamats);
    EXPECT_EQ(s.attrAt(76, 2), 0x1C);
    EXPECT_TRUE(s.pointsAt(77, 2).empty());
    EXPECT_EQ(s.charAt(74, 2), ' ');

    // Centred by its letters: where the same letters unpointed stand.
    Screen a;
    Screen b;
    fresh(a);
    fresh(b);
    writeCentered(a, 5, word, 0x1F);
    writeCentered(b, 5, std::string{kShin, kBet, 'x'}, 0x1F);
    for (int col = 1; col <= 80; ++col) {
        EXPECT_EQ(a.charAt(col, 5), b.charAt(col, 5)) << col;
    }
}

TEST(PointedText, ALineCutAtItsLengthKeepsTheLastLettersPoints) {
    TextFile file;
    const std::string line = pointed(kShin, kShinQamats) + pointed(kBet, kQamats) + "ab";
    file.openFromMemory(line + "\r\n" + std::string(1, kPointLead) + "\xB8z\r\n", "t", true);
    EXPECT_EQ(file.readLine(2), pointed(kShin, kShinQamats) + pointed(kBet, kQamats));
    // Points with no letter before them on the line are left out.
    EXPECT_EQ(file.readLine(80), "z");
    // Without the pointed reading, code 26 ends the text as ever.
    TextFile plain;
    plain.openFromMemory(line, "t");
    EXPECT_EQ(plain.readLine(80), std::string(1, kShin));
}

}  // namespace
}  // namespace zorvin
