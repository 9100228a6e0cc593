#include "dictionary/PanelTexts.h"

#include "text/Cp862.h"

namespace zorvin {

namespace {

// The panel of an 80-column screen.
const PanelTexts kWide{
    ".אצמנ אל ןולימה ץבוק"_cp,
    "הז בלשב ןולימ ןיא  "_cp,
    "      ךישמהל שקמ לכ שקה        "_cp,
    " Esc - ןולימהמ האיצי "_cp,
    " .הלמ תריחבל Enter-ו␀␀↑↓␀␀םיציחב שמתשהל אנ "_cp,
    "ןולימב העיפומ אל הלמה"_cp,
    std::string(72, ' '),
    std::string(46, ' '),
};

// A 40-column panel is 36 cells wide inside its frame. The arrows hint says "use the arrows and
// Enter to choose a word" in a shorter form ("use ↑↓ and Enter ..."), and the two blank runs
// shrink with the panel: the first still covers every cell a looked-up line may take (columns
// 4-35), the second covers the shorter hint with a cell to spare on each side.
const PanelTexts kNarrow{
    kWide.fileMissing,
    kWide.noDictionary,
    kWide.anyKey,
    kWide.escHint,
    " .הלמ תריחבל Enter-ו␀␀↑↓␀␀שמתשה "_cp,
    kWide.notFound,
    std::string(32, ' '),
    std::string(34, ' '),
};

}  // namespace

const PanelTexts& panelTexts(int screenWidth) {
    return screenWidth < 80 ? kNarrow : kWide;
}

}  // namespace zorvin
