/*
 * Turns a ScreenMeaning into JSON text and works out which key codes a tap on a cell stands for.
 * For the JSON, meaningJson appends to one string from front to back, and each append helper adds
 * one complete value to it. The helpers write no comma after their value, so whoever calls them in
 * a loop puts the separators between items. Nothing is kept between calls: the result depends on
 * the meaning passed in, and for a tap on the cell too.
 */
#include "platform/ScreenMeaning.h"

#include <array>
#include <cstdio>

namespace zorvin {

namespace {

void appendString(std::string& out, const std::string& s) {
    out.push_back('"');
    // Bytes from 0x80 up pass through unchanged, so the output is valid UTF-8 only if s is. The
    // unsigned copy matters where char is signed: a byte of a Hebrew letter would be negative
    // there and count as below 0x20.
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20 || u == 0x7F) {
            std::array<char, 8> buf{};
            std::snprintf(buf.data(), buf.size(), "\\u%04x", u);
            out += buf.data();
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

void appendStrings(std::string& out, const std::vector<std::string>& list) {
    out.push_back('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        appendString(out, list[i]);
    }
    out.push_back(']');
}

void appendInts(std::string& out, const std::vector<int>& list) {
    out.push_back('[');
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        out += std::to_string(list[i]);
    }
    out.push_back(']');
}

void appendChoice(std::string& out, const Choice& c) {
    out += "{\"number\":" + std::to_string(c.number) + ",\"text\":";
    appendString(out, c.text);
    out += ",\"place\":";
    // Only the columns decide that a place is empty, the same test keysForTap makes; kNoPlace
    // passes it with -1 < 0.
    if (c.place.right < c.place.left) {
        out += "null";
    } else {
        out += "[" + std::to_string(c.place.left) + "," + std::to_string(c.place.top) + "," +
               std::to_string(c.place.right) + "," + std::to_string(c.place.bottom) + "]";
    }
    out += ",\"keys\":";
    appendInts(out, c.keys);
    out.push_back('}');
}

}  // namespace

const char* screenKindName(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::Splash:
            return "splash";
        case ScreenKind::Greeting:
            return "greeting";
        case ScreenKind::Help:
            return "help";
        case ScreenKind::Menu:
            return "menu";
        case ScreenKind::Passage:
            return "passage";
        case ScreenKind::Message:
            return "message";
        case ScreenKind::Question:
            return "question";
        case ScreenKind::Board:
            return "board";
        case ScreenKind::Review:
            return "review";
        case ScreenKind::Dictionary:
            return "dictionary";
        // Leaves the switch for the "none" below, which also answers for a value outside the
        // enumerators.
        case ScreenKind::Unknown:
            break;
    }
    return "none";
}

std::vector<int> keysForTap(const ScreenMeaning& meaning, int col, int row) {
    if (const Choice* c = meaning.choiceAt(col, row)) {
        return c->keys;
    }
    // An empty place can't match in choiceAt, so a lone choice without one is handled here and
    // takes a tap on any cell. A question is left out, so a stray tap doesn't answer it.
    if (meaning.choices.size() == 1 && meaning.kind != ScreenKind::Question &&
        meaning.choices.front().place.right < meaning.choices.front().place.left) {
        return meaning.choices.front().keys;
    }
    return {};
}

// Every member is written even when it is empty, so a reader finds the same names each time.
std::string meaningJson(const ScreenMeaning& m) {
    std::string out = "{\"kind\":";
    appendString(out, screenKindName(m.kind));
    out += ",\"title\":";
    appendString(out, m.title);
    out += ",\"text\":";
    appendStrings(out, m.text);
    out += ",\"choices\":[";
    for (std::size_t i = 0; i < m.choices.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        appendChoice(out, m.choices[i]);
    }
    out += "],\"highlighted\":" + std::to_string(m.highlighted) + ",\"messageTitle\":";
    appendString(out, m.messageTitle);
    out += ",\"message\":";
    appendString(out, m.message);
    out += ",\"board\":[";
    for (std::size_t i = 0; i < m.board.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        appendStrings(out, m.board[i]);
    }
    // With no focus the pair still goes out as numbers, [-1,-1] by default, not as null like an
    // empty place.
    out += "],\"focus\":[" + std::to_string(m.focusCol) + "," + std::to_string(m.focusRow) + "]}";
    return out;
}

}  // namespace zorvin
