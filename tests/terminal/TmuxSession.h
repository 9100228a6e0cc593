#pragma once
// A real terminal emulator for the end-to-end tests: a detached tmux session on its own server
// socket, with keys typed through send-keys and the screen read back, colours included, through
// capture-pane. Also the parser that turns such a capture, or a headless screen dump, into cells.

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace zorvin::test {

inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

// Runs a shell command and gives its standard output.
inline std::string runCommand(const std::string& cmd) {
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr) {
        return out;
    }
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) {
        out.append(buf.data(), n);
    }
    ::pclose(p);
    return out;
}

inline bool haveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

class TmuxSession {
  public:
    // Starts command (run by sh in directory cwd) in a session of cols x rows.
    // term is the TERM the program sees: tmux-256color gives 16-colour pairs, screen only 8
    // colours with bold for the bright ones.
    TmuxSession(int cols, int rows, const std::string& cwd, const std::string& command,
                const std::string& term = "tmux-256color")
        : socket_("zorvin-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count())) {
        const std::string conf = "/tmp/" + socket_ + ".conf";
        if (FILE* f = std::fopen(conf.c_str(), "w")) {
            std::fputs(("set -g default-terminal " + term +
                        "\nset -g remain-on-exit on\nset -g set-clipboard on\nset -g status off\n")
                           .c_str(),
                       f);
            std::fclose(f);
        }
        runCommand(tmux() + " -f " + conf + " new-session -d -s z -x " + std::to_string(cols) +
                   " -y " + std::to_string(rows) + " -c " + shellQuote(cwd) +
                   " -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 " + shellQuote(command));
        std::remove(conf.c_str());
    }
    ~TmuxSession() { runCommand(tmux() + " kill-server 2>/dev/null"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // A tmux key name (Enter, Escape, F1, Up, ...) or, with literal, text as typed.
    void key(const std::string& k, bool literal = false) {
        runCommand(tmux() + " send-keys -t z " + (literal ? "-l " : "") + shellQuote(k));
    }
    void resize(int cols, int rows) {
        runCommand(tmux() + " resize-window -t z -x " + std::to_string(cols) + " -y " +
                   std::to_string(rows));
    }
    std::string capture() { return runCommand(tmux() + " capture-pane -t z -e -p -N"); }
    std::string format(const std::string& f) {
        std::string s = runCommand(tmux() + " display-message -p -t z " + shellQuote(f));
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) {
            s.pop_back();
        }
        return s;
    }
    std::string buffers() { return runCommand(tmux() + " list-buffers 2>/dev/null"); }
    // Waits until the format gives want; returns whether it did within timeoutMs.
    bool waitFor(const std::string& f, const std::string& want, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < end) {
            if (format(f) == want) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    static int& count() {
        static int n = 0;
        return n;
    }
    std::string tmux() const { return "tmux -L " + socket_; }
    std::string socket_;
};

// One cell as shown: the glyph and the colours in PC numbering (fg 0-15, bg 0-7), -1 where
// the terminal's default colour shows.
struct ShownCell {
    char32_t ch = U' ';
    std::u32string points;  // the Hebrew points shown with the letter, in the order they came
    int fg = -1;
    int bg = -1;
    bool blink = false;
    bool operator==(const ShownCell&) const = default;
};

// The Hebrew points that combine with the letter before them, in one cell.
inline bool isCombiningPoint(char32_t c) {
    return c >= 0x05B0 && c <= 0x05C7 && c != 0x05BE && c != 0x05C0 && c != 0x05C3 && c != 0x05C6;
}

using ShownRows = std::vector<std::vector<ShownCell>>;

inline char32_t decodeUtf8(const std::string& s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) {
        return b0;
    }
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : 0;
    char32_t cp = b0 & (0x3F >> extra);
    while (extra-- > 0 && i < s.size()) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// curses (ANSI) colour numbers to PC ones.
inline int pcColour(int ansi) {
    static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kMap[ansi & 7] + (ansi & 8);
}

// Parses capture-pane -e output.
inline ShownRows parseCapture(const std::string& text) {
    ShownRows rows;
    std::vector<ShownCell> row;
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool blink = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            rows.push_back(row);
            row.clear();
            ++i;
            continue;
        }
        if (c == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t j = i + 2;
            std::vector<int> params(1, 0);
            while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';')) {
                if (text[j] == ';') {
                    params.push_back(0);
                } else {
                    params.back() = params.back() * 10 + (text[j] - '0');
                }
                ++j;
            }
            if (j < text.size() && text[j] == 'm') {
                for (std::size_t k = 0; k < params.size(); ++k) {
                    const int p = params[k];
                    if (p == 0) {
                        fg = bg = -1;
                        bold = blink = false;
                    } else if (p == 1) {
                        bold = true;
                    } else if (p == 22) {
                        bold = false;
                    } else if (p == 5) {
                        blink = true;
                    } else if (p == 25) {
                        blink = false;
                    } else if (p >= 30 && p <= 37) {
                        fg = p - 30;
                    } else if (p >= 90 && p <= 97) {
                        fg = p - 90 + 8;
                    } else if (p == 39) {
                        fg = -1;
                    } else if (p >= 40 && p <= 47) {
                        bg = p - 40;
                    } else if (p >= 100 && p <= 107) {
                        bg = p - 100 + 8;
                    } else if (p == 49) {
                        bg = -1;
                    } else if ((p == 38 || p == 48) && k + 2 < params.size() &&
                               params[k + 1] == 5) {
                        (p == 38 ? fg : bg) = params[k + 2];
                        k += 2;
                    }
                }
            }
            i = j + 1;
            continue;
        }
        ShownCell cell;
        cell.ch = decodeUtf8(text, i);
        if (isCombiningPoint(cell.ch) && !row.empty()) {
            row.back().points += cell.ch;
            continue;
        }
        int f = fg;
        if (f >= 0 && f < 8 && bold) {
            f += 8;
        }
        cell.fg = f < 0 ? -1 : pcColour(f);
        cell.bg = bg < 0 ? -1 : pcColour(bg);
        cell.blink = blink;
        row.push_back(cell);
    }
    if (!row.empty()) {
        rows.push_back(row);
    }
    return rows;
}

struct HeadlessScreen {
    int width = 0;
    ShownRows cells;  // 25 rows of width cells
};

// Parses the screen dumps of a headless run.
inline std::vector<HeadlessScreen> parseDumps(const std::string& text) {
    std::vector<HeadlessScreen> out;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto nl = text.find('\n', start);
        lines.push_back(
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    for (std::size_t l = 0; l + 51 < lines.size() + 1; ++l) {
        if (lines[l].rfind("screen ", 0) != 0) {
            continue;
        }
        HeadlessScreen s;
        s.width = std::atoi(lines[l].c_str() + 7);
        if (l + 51 > lines.size()) {
            break;
        }
        for (int r = 0; r < 25; ++r) {
            const std::string& chars = lines[l + 1 + static_cast<std::size_t>(r)];
            const std::string& attrs = lines[l + 26 + static_cast<std::size_t>(r)];
            std::vector<ShownCell> row;
            std::size_t i = 0;
            for (int c = 0; c < s.width; ++c) {
                ShownCell cell;
                cell.ch = i < chars.size() ? decodeUtf8(chars, i) : U' ';
                for (std::size_t j = i; j < chars.size();) {
                    const char32_t next = decodeUtf8(chars, j);
                    if (!isCombiningPoint(next)) {
                        break;
                    }
                    cell.points += next;
                    i = j;
                }
                const std::size_t a = static_cast<std::size_t>(c) * 2;
                const int attr =
                    a + 1 < attrs.size() ? std::stoi(attrs.substr(a, 2), nullptr, 16) : 0x07;
                cell.fg = attr & 0x0F;
                cell.bg = (attr >> 4) & 0x07;
                cell.blink = (attr & 0x80) != 0;
                row.push_back(cell);
            }
            s.cells.push_back(row);
        }
        out.push_back(s);
        l += 51;
    }
    return out;
}

}  // namespace zorvin::test
