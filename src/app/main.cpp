/*
 * Prepares the process, runs the program on the arguments without its own name, and turns
 * exhausted memory into an exit code.
 */
#include <new>
#include <string>
#include <vector>

#include "app/Run.h"
#include "platform/Errors.h"
#include "platform/ProcessSetup.h"

int main(int argc, char** argv) {
    zorvin::prepareProcess();
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return zorvin::runZorvin(args);
    } catch (const std::bad_alloc&) {
        return zorvin::exitcode::kOutOfMemory;
    }
}
