#pragma once
// zorvin --page FOLDER OUT.html: the web page that comes with the program, written again with
// the passages of FOLDER inside in place of its own, for a teacher to hand out.

#include <ostream>
#include <string>

namespace zorvin {

// The built page: installed beside the program's data, else the one this build was given,
// else the one in the configured data directory. Empty when there is none.
std::string findBuiltPage();

// The built page's text read into text (page as findBuiltPage gives it); false, with a line on
// err, when there is none or it cannot be read.
bool readBuiltPage(const std::string& page, std::string& text, std::ostream& err);

// Checks every passage of folder as --check does (the report on out) and writes page with
// those that load and their dictionaries to output. Returns the exit code: 0 when the page
// was written, 1 when no passage could go in or a file could not be read or written.
int runPage(const std::string& page, const std::string& folder, const std::string& output,
            std::ostream& out, std::ostream& err);

}  // namespace zorvin
