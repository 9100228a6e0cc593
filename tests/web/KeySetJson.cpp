// Writes the program's set of named keys as JSON on standard output, for the page's keyboard
// table to be compared with: [{"name", "extended", "code", "token"}, ...].

#include <iostream>

#include "platform/KeySet.h"

int main() {
    std::cout << "[";
    const char* comma = "";
    for (const zorvin::keys::NamedKey& key : zorvin::keys::kKeySet) {
        // The set's names and tokens are plain ASCII without quotes or backslashes.
        std::cout << comma << "\n  {\"name\": \"" << key.name
                  << "\", \"extended\": " << (key.extended ? "true" : "false")
                  << ", \"code\": " << key.code << ", \"token\": \"" << key.token << "\"}";
        comma = ",";
    }
    std::cout << "\n]\n";
    return std::cout.good() ? 0 : 1;
}
