/*
 * Scans the arguments in order and answers the first one that asks for the usage or the version
 * with a fixed text. The result is an exit status, or nothing when no argument matches, so the
 * caller can tell "stop now" from "carry on".
 */
#include "command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace orbalon::app {

namespace {

constexpr const char* kUsage =
    "Usage: orbalon [--help | --version]\n"
    "Orbalon, an arcade game: dodge the hunting sphere and turn it on the computer.\n"
    "Without options it opens the game's window on the desktop (X11 or Wayland).\n"
    "\n"
    "  -h, --help     print this usage and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "Other arguments go to Qt, such as its -platform option. See orbalon(6).\n";

constexpr const char* kVersion =
    "Orbalon " ORBALON_VERSION "\n"
    "Copyright 2026 The Orbalon developers.\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

int Say(const char* text, std::FILE* out, std::FILE* err) {
  // Cleared first, so that an old error is not reported as the reason; if the failure sets none,
  // "write error" is printed instead.
  errno = 0;
  // The flush pushes buffered text out here, where a full output can still change the exit status.
  const bool written = std::fputs(text, out) >= 0 && std::fflush(out) == 0 && !std::ferror(out);
  if (written) return 0;
  const int why = errno;
  std::fprintf(err, "orbalon: cannot write to the standard output: %s\n",
               why ? std::strerror(why) : "write error");
  return 1;
}

}  // namespace

std::optional<int> AnswerFromCommandLine(int argc, const char* const argv[], std::FILE* out,
                                         std::FILE* err) {
  for (int i = 1; i < argc; ++i) {
    // A null entry is read as empty text, since a string_view must not be built from a null
    // pointer.
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--help" || arg == "-h") return Say(kUsage, out, err);
    if (arg == "--version") return Say(kVersion, out, err);
  }
  return std::nullopt;
}

}  // namespace orbalon::app
