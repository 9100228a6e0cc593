#include "dialogs/MessageBox.h"

namespace zorvin {

void showMessage(Screen&, std::string_view, std::string_view, Attr) {}

}  // namespace zorvin
