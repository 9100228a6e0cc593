#pragma once
// The fixed texts of the exercise screen, the question loop and the results board, in
// stored (visual) order.

#include <string>
#include <string_view>

#include "text/Cp862.h"

namespace zorvin::texts {

inline constexpr std::string_view titleLabel() {
    return " :עטקה םש"_cp;
}
inline constexpr std::string_view keyHints() {
    return "F1 - הרזע     F10 - ןולימ       Esc - שקה םויסל"_cp;
}
// For terminals that keep F10 for their own menu: the stand-in key that always works.
inline constexpr std::string_view keyHintsTab() {
    return "F1 - הרזע     Tab - ןולימ       Esc - שקה םויסל"_cp;
}
inline constexpr std::string_view textPaneFooter() {
    return "  עטקב ףדפדל ↑↓ םיציחב שמתשה  "_cp;
}
inline constexpr std::string_view questionPaneFooter() {
    return "  (3-1) םיאתמה הבושתה רפסמ תא שקה   "_cp;
}
inline constexpr std::string_view praise1() {
    return "ןיוצמ"_cp;
}
inline constexpr std::string_view praise2() {
    return "הפי"_cp;
}
inline constexpr std::string_view wrong1() {
    return "תועט"_cp;
}
inline constexpr std::string_view wrong2() {
    return "ןוכנ אל"_cp;
}
inline constexpr std::string_view alreadyChosen() {
    return ".וז תורשפאב תרחב רבכ"_cp;
}
inline constexpr std::string_view leavePrompt() {
    return "(ל/כ) ?תאצל הצור התא םאה"_cp;
}
inline constexpr std::string_view endLine1() {
    return "******   עטקה ףוס  ******"_cp;
}
inline constexpr std::string_view endLine2() {
    return "ךישמהל ידכ שקמ לכ שקה"_cp;
}
inline constexpr std::string_view boardTitle() {
    return "תואצות חול"_cp;
}
inline constexpr std::string_view boardFooter() {
    return " ךשמהל שקמ לכ שקה "_cp;
}
inline constexpr std::string_view firstTryLabel() {
    return "   :הנושארה םעפב ןוכנ תמלשהש םיטפשמה 'סמ"_cp;
}
inline constexpr std::string_view secondTryLabel() {
    return "   :  הינשה םעפב ןוכנ תמלשהש םיטפשמה 'סמ"_cp;
}
inline constexpr std::string_view failedLabel() {
    return "   :         םילשהל תעדי אלש םיטפשמה 'סמ"_cp;
}
inline constexpr std::string_view gradeLabel() {
    return "%  :                                ךנויצ"_cp;
}
inline constexpr std::string_view reviewPrompt() {
    return "(ל/כ) ?בוש עטקב ןייעל ךנוצרב םאה"_cp;
}
inline constexpr std::string_view reviewHint() {
    return " עטקב ףדפדל ↑↓ םיציחב שמתשה  "_cp;
}
// The count of gaps: the label with its double-quote mark.
inline constexpr std::string_view totalLabel() {
    return "  :                   המלשהל םיטפשמ כ\"הס"_cp;
}

}  // namespace zorvin::texts
