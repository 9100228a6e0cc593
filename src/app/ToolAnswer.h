#pragma once
// The answer of a teacher's tool in the page: a JSON object {"code": exit code, "out": what it
// printed, "err": its remarks}, valid until the next call. The tools run in the module's folder
// /work, where the page has written their files.

#include <exception>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Errors.h"

namespace zorvin::web {

// The names are the files' own, relative to /work, so that every remark names the file as
// the teacher knows it.
bool inWork();

const char* reply(int code, const std::string& out, const std::string& err);

// As reply, with what the tool printed kept beside the answer rather than in it: the answer
// is {"code", "err", "outAt", "outSize"}, the bytes at outAt valid until the next call. A
// report's megabytes are then decoded once by the page, instead of escaped here and parsed
// and decoded there.
const char* replyOutApart(int code, const std::string& out, const std::string& err);

using Reply = const char* (*)(int code, const std::string& out, const std::string& err);

// Names given one a line.
std::vector<std::string> lines(const char* text);

// body(out, err) run in /work, its exit code and texts answered by replier; what it throws is
// told.
template <typename Body>
const char* guarded(Body body, Reply replier = reply) {
    std::ostringstream out;
    std::ostringstream err;
    int code = exitcode::kFatal;
    try {
        if (!inWork()) {
            return replier(code, "", "the page's work folder is missing\n");
        }
        code = body(out, err);
    } catch (const std::bad_alloc&) {
        return replier(exitcode::kOutOfMemory, out.str(), err.str() + "out of memory\n");
    } catch (const std::exception& e) {
        return replier(code, out.str(), err.str() + e.what() + "\n");
    }
    return replier(code, out.str(), err.str());
}

}  // namespace zorvin::web
