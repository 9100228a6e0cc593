// The page's checker: the teachers' checker of the native program, run on the bytes of a file
// that the page hands over (one chosen with the load buttons, or a built-in one), with its
// findings given back as JSON for the page to show. The files are written into a folder of
// their own in the module's memory file system and stay there, so that a passage checked after
// its dictionary finds the dictionary beside it, as on disk.

#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "passage/Check.h"
#include "platform/SafeText.h"

namespace {

constexpr const char* kFolder = "/check";
// A file of stray bytes can give a finding for every byte; the page needs the first ones, and
// the first error, not a report of many megabytes.
constexpr std::size_t kMaxFindings = 200;
// The text last handed to the page; valid until the next call.
std::string answer;

void appendJson(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

struct Finding {
    std::string kind;  // "encoding", "note", "warning" or "error"
    int line = 0;      // 0: the file as a whole
    int column = 0;    // 0: the line as a whole
    std::string message;
};

struct Findings {
    std::vector<Finding> items;
    // Findings left out of items beyond kMaxFindings.
    std::size_t more = 0;
    bool anyError = false;
    // The checker's summary: "loads and shows well: ...", "cannot be used: ...".
    std::string verdict;

    void add(Finding item) {
        const bool firstError = item.kind == "error" && !anyError;
        anyError = anyError || item.kind == "error";
        if (items.size() < kMaxFindings || firstError) {
            items.push_back(std::move(item));
        } else {
            ++more;
        }
    }
};

// Leading decimal digits of text, taken off it; 0 when there are none.
int takeNumber(std::string_view& text) {
    int n = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 100000000; ++i) {
        n = n * 10 + (text[i] - '0');
    }
    text.remove_prefix(i);
    return n;
}

// One line of the report with the file's name and its ":" taken off: ":LINE:COL: KIND: TEXT",
// ":LINE: KIND: TEXT", " KIND: TEXT" or " VERDICT".
void readLine(std::string_view rest, Findings& f) {
    Finding item;
    if (!rest.empty() && rest.front() != ' ') {
        item.line = takeNumber(rest);
        if (rest.size() > 1 && rest[0] == ':' && rest[1] != ' ') {
            rest.remove_prefix(1);
            item.column = takeNumber(rest);
        }
        if (!rest.empty() && rest.front() == ':') {
            rest.remove_prefix(1);
        }
    }
    if (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    const std::size_t colon = rest.find(": ");
    const std::string_view kind = rest.substr(0, colon);
    if (colon != std::string_view::npos &&
        (kind == "encoding" || kind == "note" || kind == "warning" || kind == "error")) {
        item.kind = kind;
        item.message = rest.substr(colon + 2);
        f.add(std::move(item));
    } else {
        f.verdict = rest;
    }
}

// The checker's report read line by line as it is written, keeping only what the page gets,
// so that a report of many megabytes is never held.
class ReportReader : public std::streambuf {
  public:
    // shown: the file's name as the report prints it.
    explicit ReportReader(const std::string& shown) : prefix_(shown + ":") {}

    Findings take() {
        endLine();
        return std::move(findings_);
    }

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            put(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) {
            put(s[i]);
        }
        return n;
    }

  private:
    // No line of the report comes near this; a longer one is cut.
    static constexpr std::size_t kMaxLine = 4096;

    void put(char c) {
        if (c == '\n') {
            endLine();
        } else if (line_.size() < kMaxLine) {
            line_ += c;
        }
    }
    void endLine() {
        const std::string_view line = line_;
        if (line.substr(0, prefix_.size()) == prefix_) {
            readLine(line.substr(prefix_.size()), findings_);
        } else if (!line.empty()) {
            findings_.add({"note", 0, 0, line_});
        }
        line_.clear();
    }

    std::string prefix_;
    std::string line_;
    Findings findings_;
};

std::string toJson(const std::string& name, bool usable, const Findings& f) {
    std::string out = "{\"name\":";
    appendJson(out, name);
    out += ",\"usable\":";
    out += usable ? "true" : "false";
    out += ",\"verdict\":";
    appendJson(out, f.verdict);
    out += ",\"more\":" + std::to_string(f.more);
    out += ",\"findings\":[";
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        const Finding& item = f.items[i];
        out += i > 0 ? ",{\"kind\":" : "{\"kind\":";
        appendJson(out, item.kind);
        out += ",\"line\":" + std::to_string(item.line);
        out += ",\"column\":" + std::to_string(item.column);
        out += ",\"message\":";
        appendJson(out, item.message);
        out += '}';
    }
    out += "]}";
    return out;
}

std::string refused(const std::string& name, const std::string& why) {
    Findings f;
    f.add({"error", 0, 0, why});
    f.verdict = "cannot be used: " + why;
    return toJson(name, false, f);
}

// A name that the folder can hold as one file: no folder part, nothing that names a folder.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool keep(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

std::string check(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
    if (!plainName(name)) {
        return refused(name, "not a plain file name");
    }
    mkdir(kFolder, 0700);
    if (!keep(std::string(kFolder) + "/" + name, bytes, size)) {
        return refused(name, "cannot be kept for the check");
    }
    // Named from inside the folder, the file is reported under its own name.
    ReportReader reader(zorvin::printableText(name));
    std::ostream report(&reader);
    std::array<char, 4096> before{};
    if (getcwd(before.data(), before.size()) == nullptr || chdir(kFolder) != 0) {
        return refused(name, "cannot be kept for the check");
    }
    int code = 1;
    try {
        code = zorvin::runCheck({name}, report);
    } catch (const std::exception& e) {
        report << zorvin::printableText(name) << ": error: the check failed: " << e.what() << '\n';
    }
    chdir(before.data());
    report.flush();
    return toJson(name, code == 0, reader.take());
}

}  // namespace

extern "C" {

// Checks the file name (a plain name, UTF-8) with these bytes, as the drill and the native
// checker would read it; a dictionary (NAME.MIL) is checked as the lookup reads it. Gives JSON:
// {"name", "usable", "verdict", "findings": [{"kind", "line", "column", "message"}], "more"},
// the findings in the checker's order, the first kMaxFindings of them and the first error
// ("more" counts those left out). The file stays in the check folder for the passages checked
// after it.
EMSCRIPTEN_KEEPALIVE const char* zorvin_check_file(const char* name, const std::uint8_t* bytes,
                                                   int size) {
    try {
        answer = check(name, bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
    } catch (const std::exception& e) {
        answer = refused(name, std::string("the check failed: ") + e.what());
    }
    return answer.c_str();
}

// Empties the check folder, before the files of a new choice are checked.
EMSCRIPTEN_KEEPALIVE void zorvin_check_forget() {
    DIR* folder = opendir(kFolder);
    if (folder == nullptr) {
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        names.emplace_back(entry->d_name);
    }
    closedir(folder);
    for (const std::string& name : names) {
        unlink((std::string(kFolder) + "/" + name).c_str());
    }
}
}
