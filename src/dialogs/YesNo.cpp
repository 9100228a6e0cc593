#include "dialogs/YesNo.h"

namespace zorvin {

const CharSet& yesKeys() {
    static const CharSet keys{70, 102, 139};
    return keys;
}

const CharSet& noKeys() {
    static const CharSet keys{75, 107, 140};
    return keys;
}

bool askYesNo(Screen&, std::string_view, const CharSet&, const CharSet&) { return false; }

}  // namespace zorvin
