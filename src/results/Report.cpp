/*
 * Makes one report out of many results files: the paths are turned into a list of files, a
 * ReadingPool reads those and feeds their records to a single ReportCounter, and the counted
 * tables are printed. A file or folder that cannot be read changes the exit code, but the others
 * are still counted and printed.
 */
#include "results/Report.h"

#include <new>
#include <stdexcept>

#include "platform/Errors.h"
#include "results/ReadingPool.h"
#include "results/ReportFiles.h"
#include "results/ReportFormat.h"
#include "results/ReportTables.h"

namespace zorvin {

int runReport(const std::vector<std::string>& paths, bool csv, std::ostream& out,
              std::ostream& err) {
    try {
        ReportCounter counter(csv ? RowOrders::PupilsOnly : RowOrders::PupilsAndPassages,
                              temporaryFileSpill);
        std::vector<std::string> files;
        int code = resultsFilesOf(paths, files, err) ? exitcode::kOk : exitcode::kFatal;
        // Declared after counter, so it is destroyed first and its threads are joined while the
        // counter still exists.
        ReadingPool pool([&](const ResultRecord& r) { counter.add(r); }, err,
                         ReadingPool::workersHere());
        for (const std::string& path : files) {
            if (!pool.readFile(path)) {
                code = exitcode::kFatal;
            }
        }
        if (!pool.finish()) {
            code = exitcode::kFatal;
        }
        // Only after pool.finish(): until then batches may still hold records that have not been
        // counted.
        counter.finish();
        if (csv) {
            printReportCsv(counter, out);
        } else {
            printReportText(counter, out);
        }
        out << std::flush;
        return code;
    } catch (const std::bad_alloc&) {
        out << std::flush;
        err << "zorvin: out of memory\n";
        return exitcode::kOutOfMemory;
    } catch (const std::runtime_error& e) {
        out << std::flush;
        err << "zorvin: " << e.what() << "\n";
        return exitcode::kFatal;
    }
}

}  // namespace zorvin
