/*
 * Holds the one table of displays and answers questions about it: lookup by name or by id, the
 * names joined for messages, and the reason when a display is not built in. The lookups hand out
 * pointers and references into the constant table, which stay valid for the whole run and are not
 * the caller's to free.
 */
#include "app/Displays.h"

#include <vector>

#include "app/DisplayRun.h"

namespace zorvin {

namespace {

#ifdef ZORVIN_HAVE_TERMINAL
constexpr MakeDisplayRun kMakeTerminal = makeTerminalRun;
#else
// The entry stays in the table with a null maker, so its name is still recognised and
// notBuiltReason can answer for it. Check make before calling it.
constexpr MakeDisplayRun kMakeTerminal = nullptr;
#endif
#ifdef ZORVIN_HAVE_WINDOW
constexpr MakeDisplayRun kMakeWindow = makeWindowRun;
#else
constexpr MakeDisplayRun kMakeWindow = nullptr;
#endif

// Each display's capabilities: F10 may be kept, beeps, own clock, scripted.
constexpr DisplayEntry kDisplays[] = {
    {Display::Terminal, "terminal", {true, true, false, Scripting::Never}, kMakeTerminal},
    {Display::Headless, "headless", {false, false, true, Scripting::Always}, makeHeadlessRun},
    {Display::Window, "window", {false, true, false, Scripting::OnRequest}, kMakeWindow},
};

// With ", " and " or ", three parts give "a, b or c", two give "a or b", one stands alone and none
// gives an empty string.
std::string joined(const std::vector<std::string>& parts, std::string_view between,
                   std::string_view last) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += i + 1 == parts.size() ? last : between;
        }
        out += parts[i];
    }
    return out;
}

}  // namespace

std::span<const DisplayEntry> displayTable() {
    return kDisplays;
}

// The match is exact, case included: "Terminal" finds nothing.
const DisplayEntry* displayNamed(std::string_view name) {
    for (const DisplayEntry& entry : kDisplays) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

const DisplayEntry& displayEntry(Display id) {
    for (const DisplayEntry& entry : kDisplays) {
        if (entry.id == id) {
            return entry;
        }
    }
    // Every value of Display has its entry (a test holds the table to it).
    return kDisplays[0];
}

std::string displayNames(std::string_view between, std::string_view last) {
    std::vector<std::string> names;
    for (const DisplayEntry& entry : kDisplays) {
        names.emplace_back(entry.name);
    }
    return joined(names, between, last);
}

std::string notBuiltReason(const DisplayEntry& entry) {
    std::vector<std::string> others;
    // Headless has a maker in every build, so the list is empty only if entry is headless itself
    // and nothing else is built.
    for (const DisplayEntry& other : kDisplays) {
        if (other.make != nullptr && other.id != entry.id) {
            others.push_back("--display=" + std::string(other.name));
        }
    }
    return "the " + std::string(entry.name) + " display is not built into this program; use " +
           joined(others, ", ", " or ");
}

}  // namespace zorvin
