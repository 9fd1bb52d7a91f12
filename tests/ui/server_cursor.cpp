// Prints the pointer image the X server shows right now, as XFixes reads it
// back: a line "width height xhot yhot", then one line per row of
// ARGB pixels in hex.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display, &event, &error)) {
    std::fprintf(stderr, "no XFixes\n");
    return 2;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) {
    std::fprintf(stderr, "no cursor image\n");
    return 2;
  }
  std::printf("%d %d %d %d\n", image->width, image->height, image->xhot, image->yhot);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x)
      std::printf("%s%08lx", x ? " " : "", image->pixels[y * image->width + x] & 0xFFFFFFFFul);
    std::printf("\n");
  }
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
