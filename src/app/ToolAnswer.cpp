#include "app/ToolAnswer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace zorvin::web {

namespace {

std::string answer;
std::string answerOut;

// The length of the UTF-8 sequence at text[at], or 0 where the bytes are not one.
std::size_t sequenceAt(std::string_view text, std::size_t at) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const auto cont = [&](std::size_t k) {
        return at + k < text.size() && (b(k) & 0xC0U) == 0x80U;
    };
    const unsigned char lead = b(0);
    if (lead < 0x80U) {
        return 1;
    }
    if (lead >= 0xC2U && lead <= 0xDFU) {
        return cont(1) ? 2 : 0;
    }
    if (lead >= 0xE0U && lead <= 0xEFU) {
        if (!cont(1) || !cont(2) || (lead == 0xE0U && b(1) < 0xA0U) ||
            (lead == 0xEDU && b(1) > 0x9FU)) {
            return 0;
        }
        return 3;
    }
    if (lead >= 0xF0U && lead <= 0xF4U) {
        if (!cont(1) || !cont(2) || !cont(3) || (lead == 0xF0U && b(1) < 0x90U) ||
            (lead == 0xF4U && b(1) > 0x8FU)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

// text as a JSON string onto out, as the JSON library writes it (controls as \u00xx, other
// characters as they are); false, with out as it was, where text is not UTF-8 throughout.
// A report's megabytes go through here: the library takes several times as long.
bool quoted(std::string_view text, std::string& out) {
    const std::size_t had = out.size();
    out += '"';
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t at = 0;
    while (at < text.size()) {
        // A run of the bytes that go as they are, appended at once.
        std::size_t plain = at;
        while (plain < text.size()) {
            const auto c = static_cast<unsigned char>(text[plain]);
            if (c < 0x20U || c == '"' || c == '\\') {
                break;
            }
            if (c < 0x80U) {
                ++plain;
                continue;
            }
            const std::size_t n = sequenceAt(text, plain);
            if (n == 0) {
                out.resize(had);
                return false;
            }
            plain += n;
        }
        out.append(text.substr(at, plain - at));
        at = plain;
        if (at == text.size()) {
            break;
        }
        const auto c = static_cast<unsigned char>(text[at++]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4U];
                out += kHex[c & 0xFU];
        }
    }
    out += '"';
    return true;
}

}  // namespace

bool inWork() {
    ::mkdir("/work", 0777);  // there already after the first call
    return ::chdir("/work") == 0;
}

const char* reply(int code, const std::string& out, const std::string& err) {
    answer.clear();
    answer.reserve(out.size() + err.size() + 64);
    answer += "{\"code\":" + std::to_string(code) + ",\"err\":";
    if (quoted(err, answer)) {
        answer += ",\"out\":";
        if (quoted(out, answer)) {
            answer += '}';
            return answer.c_str();
        }
    }
    // Bytes that are not UTF-8 become U+FFFD, as the library replaces them.
    const nlohmann::json j = {{"code", code}, {"out", out}, {"err", err}};
    answer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

const char* replyOutApart(int code, const std::string& out, const std::string& err) {
    answerOut = out;
    reply(code, "", err);
    // The answer without its out, which is last: {"code":…,"err":…,"out":""}.
    answer.resize(answer.size() - std::string_view(",\"out\":\"\"}").size());
    answer += ",\"outAt\":" + std::to_string(reinterpret_cast<std::uintptr_t>(answerOut.data())) +
              ",\"outSize\":" + std::to_string(answerOut.size()) + "}";
    return answer.c_str();
}

std::vector<std::string> lines(const char* text) {
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string name; std::getline(in, name);) {
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace zorvin::web
