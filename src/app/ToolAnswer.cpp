#include "app/ToolAnswer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace zorvin::web {

namespace {

std::string answer;

}  // namespace

bool inWork() {
    ::mkdir("/work", 0777);  // there already after the first call
    return ::chdir("/work") == 0;
}

const char* reply(int code, const std::string& out, const std::string& err) {
    const nlohmann::json j = {{"code", code}, {"out", out}, {"err", err}};
    answer = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
