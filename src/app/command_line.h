// What the program answers from its command line alone, before any window
// or desktop is needed: orbalon --help and orbalon --version.
#pragma once

#include <cstdio>
#include <optional>

namespace orbalon::app {

// When an argument asks for the usage (--help, -h) or the version
// (--version), the first such argument is answered on `out` and the exit
// status is returned: 0, or 1 when the answer could not be written (a
// closed or full output, told on `err`). Any other command line returns
// nothing and starts the game as usual, its arguments left to Qt.
std::optional<int> AnswerFromCommandLine(int argc, const char* const argv[], std::FILE* out,
                                         std::FILE* err);

}  // namespace orbalon::app
