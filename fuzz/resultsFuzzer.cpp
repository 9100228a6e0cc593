// Any bytes as a results file, cut into pieces anywhere: the report reads what records it can,
// warns about the rest, and prints its tables with no control character of the file reaching
// the terminal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "results/ReportFormat.h"
#include "results/ReportTables.h"
#include "results/ResultsReader.h"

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
    for (const bool csv : {false, true}) {
        std::ostringstream warnings;
        // Small chunks, so that the merging of spilled rows is fuzzed too.
        zorvin::ReportCounter counter(
            csv ? zorvin::RowOrders::PupilsOnly : zorvin::RowOrders::PupilsAndPassages,
            zorvin::memorySpill, 3);
        std::uint64_t read = 0;
        zorvin::ResultsReader reader("fuzz.jsonl", warnings, [&](const zorvin::ResultRecord& r) {
            ++read;
            counter.add(r);
        });
        const std::size_t half = size / 2;
        reader.feed(bytes.substr(0, half));
        reader.feed(bytes.substr(half));
        reader.finish();
        counter.finish();
        require(counter.records() == read);
        std::uint64_t rows = 0;
        for (const auto& passage : counter.passages()) {
            require(passage.withGapOutcomes <= passage.exercises);
            rows += static_cast<std::uint64_t>(passage.exercises);
        }
        require(rows == read);
        std::ostringstream out;
        if (csv) {
            zorvin::printReportCsv(counter, out);
        } else {
            zorvin::printReportText(counter, out);
        }
        require(noControl(out.str(), csv));
    }
    return 0;
}
