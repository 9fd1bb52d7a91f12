// What the program says while Qt opens the window system: where there is no
// desktop, a plain message and exit status 1 instead of Qt's abort with a
// core dump.
#pragma once

namespace orbalon::app {

// Whether the environment names a display or a Qt platform at all.
bool HasDisplay();

// While it lives, Qt's talk about its platform plugins is held back, and
// its fatal failure to open any of them (a dead display, an unknown
// QT_QPA_PLATFORM, a plugin that cannot load) ends the program with a plain
// message. Release() passes the held messages on as Qt would have written
// them; made before the application object, released once it exists.
class PlatformMessages {
 public:
  PlatformMessages();
  ~PlatformMessages() { Release(); }
  PlatformMessages(const PlatformMessages&) = delete;
  PlatformMessages& operator=(const PlatformMessages&) = delete;
  void Release();

 private:
  bool holding_ = true;
};

}  // namespace orbalon::app
