#pragma once
// The displays the drill runs on, as a table: the name --display gives each, what it can do
// (the display options of the command line and their help follow it) and how to make it for
// a run. A display is added here and nowhere else in the command line.

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace zorvin {

struct CommandLine;
class DisplayRun;

enum class Display { Terminal, Headless, Window };

// Whether a display takes its keys from a script (--keys, with --screen and --events).
enum class Scripting {
    Never,
    Always,     // the script is its only keyboard (standard input when --keys is not given)
    OnRequest,  // when --keys is given: then keys, clock, dumps and events are the script's
};

struct DisplayCapabilities {
    // It may keep F10 for itself (a terminal that opens its own menu on it). The display made
    // for a run tells the core whether it does (Platform::keepsF10); the key hints then name
    // Tab, which stands in for F10.
    bool mayKeepF10 = false;
    // It sounds tones and the bell (--mute silences them; they still take their time).
    bool canBeep = false;
    // It keeps a clock of its own, which every wait advances at once, so that the same files
    // and keys give the same run. The others wait on the computer's clock and pace box
    // animations (--anim-ms).
    bool ownClock = false;
    Scripting scripted = Scripting::Never;
};

// Makes the display for one run, from what the command line asks of it.
using MakeDisplayRun = std::unique_ptr<DisplayRun> (*)(const CommandLine& cl);

struct DisplayEntry {
    Display id;
    std::string_view name;  // as --display spells it
    DisplayCapabilities can;
    // Null where the display is not built into this program.
    MakeDisplayRun make;
};

// Every display, in the order the command line names them.
std::span<const DisplayEntry> displayTable();

// The entry that --display=NAME picks; null for a name no display has.
const DisplayEntry* displayNamed(std::string_view name);

const DisplayEntry& displayEntry(Display id);

// Every display's name, joined by between and, before the last, by last: ", " and " or " for
// a message, "|" and "|" for the usage.
std::string displayNames(std::string_view between, std::string_view last);

// The reason a run on a display that is not built into this program ends, naming the
// displays that are.
std::string notBuiltReason(const DisplayEntry& entry);

}  // namespace zorvin
