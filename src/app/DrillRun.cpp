/*
 * Opens the display, builds the program object on it, hands over the setup and runs the drill, all
 * inside one guarded call.
 */
#include "app/DrillRun.h"

#include "app/Run.h"
#include "app/Startup.h"
#include "model/Program.h"

namespace zorvin {

int runDrill(const DrillSetup& setup, const std::function<Platform&()>& open, std::string& report,
             std::unique_ptr<Program>* keep) {
    return runGuarded(
        [&] {
            std::unique_ptr<Program> local;
            // A reference, so with keep the object sits in the caller's pointer from the start and
            // outlives a run that ends by an exception.
            std::unique_ptr<Program>& program = keep != nullptr ? *keep : local;
            Platform& platform = open();
            program = std::make_unique<Program>(platform);
            program->support = setup.support;
            if (setup.note) {
                program->note = setup.note;
            }
            if (setup.exerciseEnded) {
                program->exerciseEnded = setup.exerciseEnded;
            }
            runProgram(*program, setup.directory);
        },
        report);
}

}  // namespace zorvin
