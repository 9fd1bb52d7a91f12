// Where the game's files are: the program's own directory, and the
// translation of the game's relative paths ("\data\title.bmp") into paths
// of this file system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orbalon::media {

// The absolute directory of the running program file, symlinks resolved,
// without a trailing separator.
std::string ProgramDir();

// Translates a path formed as programDir followed by a relative path with
// backslashes into a path on this file system: the part after programDir
// has its backslashes turned into '/', and every component of it that does
// not exist as written is matched against its directory's entries without
// regard to the case of ASCII letters ("\Data\" and "\data\" reach the
// same folder; of several matches the first in byte order wins). What is
// not found stays as written. A path that does not start with programDir is
// translated whole. `searched`, when given, gets each component that was
// looked for without regard to case (not there as written), as written.
std::filesystem::path ResolveAssetPath(const std::string& path, const std::string& programDir,
                                       std::vector<std::filesystem::path>* searched = nullptr);

}  // namespace orbalon::media
