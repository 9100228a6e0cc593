// The headless display for a run: its script files opened before the run's checks, so that
// the events file has the run's exit even when the run ends before the first screen.

#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/DisplayRun.h"
#include "displays/headless/HeadlessPlatform.h"
#include "displays/headless/ScriptFiles.h"

namespace zorvin {

namespace {

class HeadlessRun final : public DisplayRun {
  public:
    explicit HeadlessRun(const CommandLine& cl)
        : paths_{cl.keysPath, cl.screenPath, cl.eventsPath} {}

    std::string prepare() override {
        if (const Outcome opened = files_.open(paths_, true); !opened) {
            return opened.message();
        }
        platform_.emplace(*files_.keys, *files_.screen, files_.events, files_.keysName,
                          files_.screenName, files_.eventsName);
        return {};
    }
    Platform& open() override { return *platform_; }
    std::string end(int code) override { return platform_ ? platform_->finish(code) : ""; }

  private:
    ScriptPaths paths_;
    ScriptFiles files_;
    std::optional<HeadlessPlatform> platform_;
};

}  // namespace

std::unique_ptr<DisplayRun> makeHeadlessRun(const CommandLine& cl) {
    return std::make_unique<HeadlessRun>(cl);
}

}  // namespace zorvin
