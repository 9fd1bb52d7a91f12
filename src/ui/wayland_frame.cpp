/*
 * Binds nothing on the compositor: it lists the globals through a private registry on Qt's display
 * and looks for one name among them. Global runs inside the round trip and reports through the
 * listener's data pointer, which is FrameLeftToProgram's local flag.
 */
#include "ui/wayland_frame.h"

#include <QGuiApplication>

#ifdef ORBALON_HAVE_WAYLAND_FRAME
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include <cstring>
#endif

namespace orbalon::ui {

#ifdef ORBALON_HAVE_WAYLAND_FRAME
namespace {

void Global(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
}
// libwayland aborts on an event whose listener entry is null, so this one must exist.
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry = {Global, GlobalRemove};

}  // namespace

bool FrameLeftToProgram() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
  QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
  auto* display =
      native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
             : nullptr;
  if (!display) return false;
  // A registry of our own on a queue of our own: its events wait for our
  // round trip and never reach Qt's handlers.
  wl_event_queue* queue = wl_display_create_queue(display);
  // The queue is set on a wrapper, as setting it on the display itself would redirect Qt's later
  // objects too.
  auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
  wl_registry* registry = wl_display_get_registry(ours);
  bool serverFrames = false;
  wl_registry_add_listener(registry, &kRegistry, &serverFrames);
  const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
  // Proxies go before the queue they are attached to.
  wl_registry_destroy(registry);
  wl_proxy_wrapper_destroy(ours);
  wl_event_queue_destroy(queue);
  // A failed round trip proves nothing about the compositor, so it counts as false.
  return answered && !serverFrames;
}
#else
bool FrameLeftToProgram() { return false; }
#endif

}  // namespace orbalon::ui
