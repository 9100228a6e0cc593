/*
 * Gathers the records of all the results files into one list, goes on past a file that cannot be
 * read, and prints the tables of the rest.
 */
#include "app/Report.h"

#include "app/ReportFormat.h"
#include "app/ReportTables.h"
#include "app/ResultsReader.h"
#include "platform/Errors.h"

namespace zorvin {

int runReport(const std::vector<std::string>& paths, bool csv, std::ostream& out,
              std::ostream& err) {
    std::vector<ResultRecord> records;
    int code = exitcode::kOk;
    for (const std::string& path : paths) {
        if (!readResultsFile(path, records, err)) {
            code = exitcode::kFatal;
        }
    }
    const ReportTables tables = buildReportTables(records);
    if (csv) {
        // CSV output has its header rows even when there are no records; the sentence below is for
        // the text form alone.
        printReportCsv(tables, out);
    } else if (records.empty()) {
        out << "No results recorded.\n";
    } else {
        printReportText(tables, out);
    }
    out << std::flush;
    return code;
}

}  // namespace zorvin
