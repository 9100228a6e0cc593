/*
 * Reads and rewrites the one script element in which a page keeps its files as JSON. findFiles
 * locates that element and parses it for both directions: passagesInPage decodes the passage
 * entries, while pageWithPassages drops them, adds new ones and splices the JSON back between the
 * untouched text on either side. addCheckedPassage fills the list that pageWithPassages takes.
 * Bytes pass through base64 and unbase64, which share the digit table.
 */
#include "app/PageFiles.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "passage/Check.h"
#include "passage/DictionaryPath.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace zorvin {

namespace {

// How the page opens the element of its files; the page that a browser writes again keeps it.
constexpr std::string_view kOpen = R"(<script type="application/json" id="zorvin-files">)";
constexpr std::string_view kClose = "</script>";
constexpr std::string_view kPassages = "passages/";

constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each three bytes make a 24-bit number that is cut into four digits of six bits: "Man" is
// 0x4D616E, the digits 19, 22, 5 and 46, so "TWFu".
std::string base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the casts a byte from 0x80 up would be negative where char is signed, and its
        // sign bits would spoil the other two bytes.
        const std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16 |
                                static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                                static_cast<std::uint8_t>(bytes[i + 2]);
        for (const int shift : {18, 12, 6, 0}) {
            out += kDigits[(n >> shift) & 63];
        }
    }
    if (i < bytes.size()) {
        // One byte left over gives two digits and "==", two give three digits and "=": "M" alone
        // becomes "TQ==".
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        }
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Gives out a byte as soon as eight bits are gathered: "TQ==" brings 12 bits, of which the top
// eight are 0x4D and the last four are dropped. Reading stops at the first "="; any other
// character outside the table, a line break too, fails the whole text.
std::optional<std::string> unbase64(std::string_view text) {
    std::string out;
    std::uint32_t n = 0;
    int bits = 0;
    for (const char c : text) {
        if (c == '=') {
            break;
        }
        const std::size_t d = kDigits.find(c);
        if (d == std::string_view::npos) {
            return std::nullopt;
        }
        n = (n << 6) | static_cast<std::uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((n >> bits) & 0xFF);
        }
    }
    return out;
}

struct Parts {
    std::size_t from = 0;  // the JSON text's first byte
    std::size_t to = 0;    // one past its last
    nlohmann::ordered_json files;
};

Result<Parts> findFiles(std::string_view page) {
    const std::size_t open = page.find(kOpen);
    const std::size_t close =
        open == std::string_view::npos ? open : page.find(kClose, open + kOpen.size());
    // A missing opening tag has set close to npos as well, so one test covers both tags; a second
    // opening tag makes the place ambiguous and is refused.
    if (close == std::string_view::npos || page.find(kOpen, open + 1) != std::string_view::npos) {
        return Failure("not a Zorvin page: no place for the passages in it");
    }
    Parts parts{open + kOpen.size(), close, {}};
    // With exceptions off, malformed JSON comes back as a discarded value, which is no object and
    // so fails the test below.
    parts.files = nlohmann::ordered_json::parse(page.substr(parts.from, parts.to - parts.from),
                                                nullptr, false);
    if (!parts.files.is_object()) {
        return Failure("not a Zorvin page: its files cannot be read");
    }
    return parts;
}

bool isPassageEntry(const std::string& key) {
    return key.compare(0, kPassages.size(), kPassages) == 0;
}

// The file name of a path.
std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file at path added to files when the checker lets it through and it can be read whole.
bool addChecked(const std::string& path, std::vector<PageFile>& files,
                std::vector<std::string>& leftOut, std::ostream& out) {
    const std::string name = nameOf(path);
    if (runCheck({path}, out) != exitcode::kOk) {
        leftOut.push_back(name);
        return false;
    }
    Result<std::string> bytes = readWholeFile(path, kMaxTextFileBytes);
    if (!bytes) {
        leftOut.push_back(name);
        return false;
    }
    files.push_back(PageFile{name, std::move(bytes).value()});
    return true;
}

}  // namespace

bool addCheckedPassage(const std::string& path, std::vector<PageFile>& files,
                       std::vector<std::string>& leftOut, std::ostream& out) {
    if (!addChecked(path, files, leftOut, out)) {
        return false;
    }
    if (const std::string dictionary = findDictionaryFile(path); !dictionary.empty()) {
        addChecked(dictionary, files, leftOut, out);
    }
    return true;
}

Result<std::string> pageWithPassages(std::string_view page, const std::vector<PageFile>& passages) {
    const Result<Parts> found = findFiles(page);
    if (!found) {
        return found.failure();
    }
    const Parts* parts = &found.value();
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parts->files.items()) {
        if (!isPassageEntry(key)) {
            files[key] = value;
        }
    }
    for (const PageFile& f : passages) {
        // Files of the same name share one key: the later bytes win, in the place of the first.
        files[std::string(kPassages) + f.name] = base64(f.bytes);
    }
    // The replace handler turns invalid UTF-8 in a file name into U+FFFD, where the default would
    // throw.
    std::string text = files.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // No "<" may stand in the element's text, so that nothing in it can end the element.
    std::string safe;
    // In this JSON "<" can stand only inside strings, where a parser reads the escape back as the
    // same character.
    for (const char c : text) {
        safe += c == '<' ? std::string_view("\\u003c") : std::string_view(&c, 1);
    }
    std::string out(page.substr(0, parts->from));
    out += safe;
    out += page.substr(parts->to);
    return out;
}

Result<std::vector<PageFile>> passagesInPage(std::string_view page) {
    std::vector<PageFile> out;
    const Result<Parts> found = findFiles(page);
    if (!found) {
        return found.failure();
    }
    const Parts* parts = &found.value();
    for (const auto& [key, value] : parts->files.items()) {
        if (!isPassageEntry(key)) {
            continue;
        }
        std::optional<std::string> bytes =
            value.is_string() ? unbase64(value.get<std::string>()) : std::nullopt;
        if (!bytes) {
            return Failure("not a Zorvin page: the file " + key + " cannot be read");
        }
        out.push_back({key.substr(kPassages.size()), std::move(*bytes)});
    }
    return out;
}

}  // namespace zorvin
