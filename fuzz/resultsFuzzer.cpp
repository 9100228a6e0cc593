// Any bytes as a results file: the report reads what records it can, warns about the rest, and
// prints its tables with no control character of the file reaching the terminal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/ReportFormat.h"
#include "app/ReportTables.h"
#include "app/ResultsReader.h"

namespace {

void require(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool noControl(const std::string& text, bool csv) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool lineEnd = c == '\n' || (csv && c == '\r');
        if ((b < 0x20 && !lineEnd) || b == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::ostringstream warnings;
    const std::vector<zorvin::ResultRecord> records =
        zorvin::readResults(bytes, "fuzz.jsonl", warnings);
    const zorvin::ReportTables tables = zorvin::buildReportTables(records);
    std::size_t counted = 0;
    for (const auto& pupil : tables.pupils) {
        counted += pupil.records.size();
    }
    require(counted == records.size());
    for (const auto& passage : tables.passages) {
        require(passage.withGapOutcomes <= static_cast<int>(passage.records.size()));
    }
    std::ostringstream text;
    zorvin::printReportText(tables, text);
    require(noControl(text.str(), false));
    std::ostringstream csv;
    zorvin::printReportCsv(tables, csv);
    require(noControl(csv.str(), true));
    return 0;
}
