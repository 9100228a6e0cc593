#include "passage/Check.h"

namespace zorvin {

int runCheck(const std::vector<std::string>&, std::ostream&) { return 0; }

}  // namespace zorvin
