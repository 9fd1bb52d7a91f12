// Prints ProgramDir() and, for each argument, the file that ProgramDir()
// followed by the argument resolves to; one per line.
#include <cstdio>

#include "media/asset_path.h"

int main(int argc, char** argv) {
  const std::string dir = orbalon::media::ProgramDir();
  std::printf("%s\n", dir.c_str());
  for (int i = 1; i < argc; ++i) {
    std::printf("%s\n", orbalon::media::ResolveAssetPath(dir + argv[i], dir).c_str());
  }
  return 0;
}
