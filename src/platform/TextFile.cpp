#include "platform/TextFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/Errors.h"

namespace zorvin {

namespace {

constexpr char kEndOfText = 26;

bool readAll(const std::string& path, std::string& out, std::string& reason) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        reason = "is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "read error";
        return false;
    }
    const auto end = out.find(kEndOfText);
    if (end != std::string::npos) {
        out.resize(end);
    }
    return true;
}

}  // namespace

bool TextFile::open(const std::string& path) {
    close();
    std::string reason;
    if (!readAll(path, text_, reason)) {
        text_.clear();
        return false;
    }
    path_ = path;
    open_ = true;
    return true;
}

void TextFile::openOrFail(const std::string& path) {
    close();
    std::string reason;
    if (!readAll(path, text_, reason)) {
        text_.clear();
        throw FatalError(path + ": cannot read: " + reason);
    }
    path_ = path;
    open_ = true;
}

void TextFile::close() {
    open_ = false;
    text_.clear();
    pos_ = 0;
    lineNumber_ = 1;
}

bool TextFile::eof() const { return pos_ >= text_.size(); }

std::string TextFile::readLine(std::size_t maxLength) {
    std::string line;
    while (pos_ < text_.size()) {
        const char c = text_[pos_++];
        if (c == '\r') {
            if (pos_ < text_.size() && text_[pos_] == '\n') {
                ++pos_;
            }
            break;
        }
        if (c == '\n') {
            break;
        }
        if (line.size() < maxLength) {
            line.push_back(c);
        }
    }
    ++lineNumber_;
    return line;
}

bool isReadableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace zorvin
