#pragma once
// The report's tables as text for a person and as CSV for a spreadsheet, printed from a
// counter whose counting is done (ReportCounter::finish); its rows are taken as printed.

#include <ostream>

#include "results/ReportCells.h"
#include "results/ReportTables.h"

namespace zorvin {

// "No results recorded." when the counter saw no record.
void printReportText(ReportCounter& counter, std::ostream& out);
void printReportCsv(ReportCounter& counter, std::ostream& out);

}  // namespace zorvin
