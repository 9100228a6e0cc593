#pragma once
// The one way the core reads its input files: whole lines of code page 862 text.
// A line ends at CR, CR LF or LF; code 26 ends the text.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace zorvin {

// No text the program reads comes near this size (a passage at its limits is some 100 KB); a
// larger file is refused rather than read into memory.
inline constexpr std::size_t kMaxTextFileBytes = 4u << 20;

class TextFile {
  public:
    // Opens path for reading; the reason when it cannot be opened or read (missing, a
    // directory, no permission, larger than kMaxTextFileBytes).
    Outcome open(const std::string& path);
    // As open, but a failure is fatal: throws FatalError "PATH: cannot read: REASON".
    void openOrFail(const std::string& path);
    // Opens a text held in memory as if it were a file named name (for the fuzzers and for
    // checking texts that never touch the disk). Code 26 ends the text here too, but for a
    // pointed text (a reading-order file in visual order) only where it starts no point pair.
    void openFromMemory(std::string_view text, const std::string& name, bool pointed = false);
    void close();
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }
    // The whole text as read, up to a code 26.
    std::string_view contents() const { return text_; }

    // True when no character is left before the end of the text.
    bool eof() const;
    // The next line, its first maxLength characters kept and the rest of it skipped.
    // At the end of the text it gives the empty text.
    std::string readLine(std::size_t maxLength);
    // Back to the first line.
    void rewind() {
        pos_ = 0;
        lineNumber_ = 1;
    }
    // 1-based number of the line that the next readLine gives.
    int nextLineNumber() const { return lineNumber_; }

  private:
    std::string path_;
    std::string text_;
    std::size_t pos_ = 0;
    int lineNumber_ = 1;
    bool open_ = false;
};

// The first maxBytes bytes of the file at path (all of it when it is shorter), reading no
// more of it; the reason when the file cannot be opened or read.
Result<std::string> readFileStart(const std::string& path, std::size_t maxBytes);

// The whole file at path when it holds at most maxBytes bytes; the reason ("too large" for a
// longer one) otherwise.
Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes);

// Whether path names something that can be opened as a regular file.
bool isReadableFile(const std::string& path);
// Whether path names a directory (a link to one included).
bool isDirectory(const std::string& path);

}  // namespace zorvin
