// The page's package tool, an entry point of its own beside the drill's: the manifest of a
// learning-platform package made in the page, the native program's own for the passages the
// page has put into its folder /work, so that a package saved from the page and one written
// by zorvin --scorm describe the same passages alike. Answers {"code": 0 or 1, "out": the
// manifest, "err": why not}; valid until the next call.

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ScormManifest.h"
#include "app/ScormPackage.h"

namespace {

std::string manifestAnswer;

const char* reply(int code, const std::string& out, const std::string& err) {
    const nlohmann::json j = {{"code", code}, {"out", out}, {"err", err}};
    manifestAnswer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return manifestAnswer.c_str();
}

}  // namespace

extern "C" {

// choices: {"passages": [file names in /work, in the package's order], "name": the package's
// name for several passages, "title", "identifier" (empty: the default), "mastery": 0-100 or
// null}.
EMSCRIPTEN_KEEPALIVE const char* zorvin_package_manifest(const char* choices) {
    try {
        const auto j = nlohmann::json::parse(choices);
        zorvin::PackageChoices chosen;
        chosen.title = j.value("title", "");
        chosen.identifier = j.value("identifier", "");
        if (j.contains("mastery") && j["mastery"].is_number_integer()) {
            chosen.masteryScore = j["mastery"].get<int>();
        }
        std::vector<zorvin::PackageEntry> entries;
        for (const auto& name : j.at("passages")) {
            entries.push_back(zorvin::packageEntryOf("/work/" + name.get<std::string>()));
        }
        const zorvin::PackageManifest manifest =
            zorvin::packageManifest(std::move(entries), chosen, j.value("name", ""));
        return reply(0, zorvin::manifestXml(manifest), "");
    } catch (const std::exception& e) {
        return reply(1, "", e.what());
    }
}
}
