// The colours of the two sides and of the armour they share: the computer
// wears red markings, the user blue ones, both on dark grey armour.
#pragma once

#include <QColor>

namespace orbalon::assets {

enum class Side { Computer, Human };

struct TeamColors {
  QColor marking;       // shoulder pads, crest, lights
  QColor markingDark;   // shaded side of the markings
  QColor markingLight;  // lit side of the markings
  QColor visor;         // the glowing visor
};

inline TeamColors ColorsOf(Side side) {
  if (side == Side::Computer)
    return {QColor(0xd8, 0x30, 0x26), QColor(0x78, 0x14, 0x10), QColor(0xff, 0x7c, 0x60),
            QColor(0xff, 0xa0, 0x70)};
  return {QColor(0x2a, 0x7a, 0xee), QColor(0x12, 0x38, 0x82), QColor(0x70, 0xb8, 0xff),
          QColor(0x80, 0xe4, 0xff)};
}

// Armour greys, from the lit top to the deep shadow.
inline const QColor kArmourLight(0x86, 0x8c, 0x96);
inline const QColor kArmourMid(0x55, 0x5a, 0x63);
inline const QColor kArmourDark(0x33, 0x36, 0x3c);
inline const QColor kArmourDeep(0x1e, 0x20, 0x24);

// The emitter's glow matches the shot the game flies across the field.
inline const QColor kEmitterCore(0xff, 0xff, 0xd8);
inline const QColor kEmitterGlow(0xff, 0xd0, 0x50);
inline const QColor kEmitterOuter(0xd7, 0x7e, 0x1b);

}  // namespace orbalon::assets
