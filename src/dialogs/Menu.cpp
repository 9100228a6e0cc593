#include "dialogs/Menu.h"

namespace zorvin {

int runMenu(Screen&, int, int, int, int, int, Attr, Attr, Attr,
            const std::vector<std::string_view>&, std::string_view, std::string_view) {
    return 0;
}

}  // namespace zorvin
