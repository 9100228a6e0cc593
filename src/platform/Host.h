#pragma once
// Who runs the program, on which machine, and when: for the results records.

#include <string>

namespace zorvin {

// The name the user logged in with; "unknown" when the system cannot tell.
std::string loginName();
// The machine's host name; "unknown" when the system cannot tell.
std::string machineName();
// The local time now, as "2026-12-22T09:30:05+02:00".
std::string localTimeNow();

}  // namespace zorvin
