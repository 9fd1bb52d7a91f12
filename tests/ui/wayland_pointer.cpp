// A pointer for tests on a compositor that has no input device of its own
// when it runs headless: a wlroots compositor's virtual pointer (sway), or
// KWin's fake input. It reads its moves and presses from the standard input,
// one a line,
//   move X Y     to the point X, Y of the output (in its pixels)
//   press        the left button down, then up
//   down | up    the left button alone
//   keys A B...  keys by their Linux codes held down in order, then let go
//                (KWin's fake input only)
// and answers each with "ok" once the compositor has taken it. The device
// lives as long as the program: the pointer stays where it was left.
//   wayland_pointer <output width> <output height>
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fake-input-client-protocol.h"
#include "virtual-pointer-client-protocol.h"

namespace {

wl_seat* seat = nullptr;
zwlr_virtual_pointer_manager_v1* manager = nullptr;
org_kde_kwin_fake_input* fake = nullptr;

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat)
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    fake = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemove};

std::uint32_t Now() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output width> <output height>\n", argv[0]);
    return 2;
  }
  const auto width = static_cast<std::uint32_t>(std::atoi(argv[1]));
  const auto height = static_cast<std::uint32_t>(std::atoi(argv[2]));
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "wayland_pointer: no Wayland display\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (!manager && !fake) {
    std::fprintf(stderr, "wayland_pointer: the compositor offers no virtual pointer\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      manager ? zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat) : nullptr;
  if (fake) org_kde_kwin_fake_input_authenticate(fake, "wayland_pointer", "end-to-end test");
  wl_display_roundtrip(display);

  const auto button = [&](bool down) {
    const std::uint32_t state =
        down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED;
    if (fake) {
      org_kde_kwin_fake_input_button(fake, BTN_LEFT, state);
      return;
    }
    zwlr_virtual_pointer_v1_button(pointer, Now(), BTN_LEFT, state);
    zwlr_virtual_pointer_v1_frame(pointer);
  };
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    if (what == "move") {
      std::uint32_t x = 0, y = 0;
      words >> x >> y;
      if (fake) {
        org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int(int(x)),
                                                        wl_fixed_from_int(int(y)));
      } else {
        zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, width, height);
        zwlr_virtual_pointer_v1_frame(pointer);
      }
    } else if (what == "press") {
      button(true);
      wl_display_roundtrip(display);
      button(false);
    } else if (what == "down" || what == "up") {
      button(what == "down");
    } else if (what == "keys" && fake) {
      std::vector<std::uint32_t> codes;
      for (std::uint32_t code = 0; words >> code;) codes.push_back(code);
      for (const std::uint32_t code : codes)
        org_kde_kwin_fake_input_keyboard_key(fake, code, WL_KEYBOARD_KEY_STATE_PRESSED);
      wl_display_roundtrip(display);
      for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        org_kde_kwin_fake_input_keyboard_key(fake, *it, WL_KEYBOARD_KEY_STATE_RELEASED);
    } else if (!what.empty()) {
      std::fprintf(stderr, "wayland_pointer: unknown command %s\n", what.c_str());
      return 2;
    }
    if (wl_display_roundtrip(display) < 0) {
      std::fprintf(stderr, "wayland_pointer: the compositor went away\n");
      return 1;
    }
    std::cout << "ok" << std::endl;
  }
  if (pointer) zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
