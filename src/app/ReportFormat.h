#pragma once
// The report's tables as text for a person and as CSV for a spreadsheet.

#include <ostream>

#include "app/ReportTables.h"

namespace zorvin {

void printReportText(const ReportTables& tables, std::ostream& out);
void printReportCsv(const ReportTables& tables, std::ostream& out);

// Texts of the records go to a terminal or a spreadsheet: control characters (which could
// move a terminal's cursor or change its state) become U+FFFD, as do bytes that are not UTF-8.
std::string printable(const std::string& text);

}  // namespace zorvin
