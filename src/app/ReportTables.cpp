#include "app/ReportTables.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace zorvin {

namespace {

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Harder first: less credit per pupil who reached the gap (a first try counts one, a second
// try half), then more missed, then the gap's place in the passage. Gaps nobody reached last.
bool harder(const GapRow& a, const GapRow& b) {
    if ((a.reached() == 0) != (b.reached() == 0)) {
        return b.reached() == 0;
    }
    const long creditA = 2L * a.firstTry + a.secondTry;
    const long creditB = 2L * b.firstTry + b.secondTry;
    const long left = creditA * b.reached();
    const long right = creditB * a.reached();
    if (left != right) {
        return left < right;
    }
    if (a.missed != b.missed) {
        return a.missed > b.missed;
    }
    return a.gap < b.gap;
}

void countGaps(PassageTable& table) {
    std::map<int, GapRow> rows;
    for (const ResultRecord* r : table.records) {
        if (!r->gapOutcomes) {
            continue;
        }
        ++table.withGapOutcomes;
        for (const RecordedGap& g : *r->gapOutcomes) {
            GapRow& row = rows[g.gap];
            row.gap = g.gap;
            switch (g.outcome) {
                case GapOutcome::FirstTry:
                    ++row.firstTry;
                    break;
                case GapOutcome::SecondTry:
                    ++row.secondTry;
                    break;
                case GapOutcome::Missed:
                    ++row.missed;
                    break;
                case GapOutcome::NotReached:
                    ++row.notReached;
                    break;
            }
            for (int w : g.wrong) {
                if (w >= 2 && w <= 3) {
                    ++row.wrongChosen[static_cast<std::size_t>(w)];
                }
            }
            // Records are in time order: the latest wording of the answer wins.
            row.answer = g.answer;
        }
    }
    for (auto& [gap, row] : rows) {
        table.gaps.push_back(std::move(row));
    }
    std::sort(table.gaps.begin(), table.gaps.end(), harder);
}

}  // namespace

ReportTables buildReportTables(const std::vector<ResultRecord>& records) {
    std::vector<const ResultRecord*> ordered;
    for (const ResultRecord& r : records) {
        ordered.push_back(&r);
    }
    // ISO 8601 times of one time zone sort as text; records without a time keep file order.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const ResultRecord* a, const ResultRecord* b) { return a->time < b->time; });

    std::map<std::string, PupilTable> pupils;
    std::map<std::pair<std::string, std::string>, PassageTable> passages;
    for (const ResultRecord* r : ordered) {
        PupilTable& pupil = pupils[r->pupil];
        pupil.pupil = r->pupil;
        pupil.records.push_back(r);
        const std::string file = baseName(r->file);
        PassageTable& passage = passages[{file, r->title}];
        passage.file = file;
        passage.title = r->title;
        passage.records.push_back(r);
    }
    ReportTables tables;
    for (auto& [name, table] : pupils) {
        tables.pupils.push_back(std::move(table));
    }
    // "dana" beside "Dana", not after every capital. Bytes compare unsigned, as char's sign
    // differs between platforms: Latin names first, then UTF-8 Hebrew ones.
    std::stable_sort(
        tables.pupils.begin(), tables.pupils.end(), [](const PupilTable& a, const PupilTable& b) {
            return std::lexicographical_compare(
                a.pupil.begin(), a.pupil.end(), b.pupil.begin(), b.pupil.end(), [](char x, char y) {
                    return static_cast<unsigned char>(asciiLower(x)) <
                           static_cast<unsigned char>(asciiLower(y));
                });
        });
    for (auto& [key, table] : passages) {
        std::set<std::string> names;
        for (const ResultRecord* r : table.records) {
            names.insert(r->pupil);
        }
        table.pupils = static_cast<int>(names.size());
        countGaps(table);
        tables.passages.push_back(std::move(table));
    }
    return tables;
}

std::vector<int> mostChosenWrong(const GapRow& row) {
    const int most = std::max(row.wrongChosen[2], row.wrongChosen[3]);
    std::vector<int> answers;
    if (most == 0) {
        return answers;
    }
    for (int a = 2; a <= 3; ++a) {
        if (row.wrongChosen[static_cast<std::size_t>(a)] == most) {
            answers.push_back(a);
        }
    }
    return answers;
}

int averageGrade(const std::vector<const ResultRecord*>& records) {
    if (records.empty()) {
        return 0;
    }
    long sum = 0;
    for (const ResultRecord* r : records) {
        sum += r->grade;
    }
    const long n = static_cast<long>(records.size());
    return static_cast<int>((sum * 2 + n) / (2 * n));
}

}  // namespace zorvin
