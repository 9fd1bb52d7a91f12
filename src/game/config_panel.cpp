// The configuration panel: the four settings in per cent.
#include "number_text.h"
#include "orbalon.h"
#include "pictures.h"

namespace orbalon {

// Settings are factors and the boxes show per cent, so 0.5 appears as 50. The boxes are filled
// from the settings at each opening, which overwrites text left from an earlier one.
void Orbalon::OpenConfiguration() {
  p_.SetText(Element::SetSphereSpeed, NumberToText(100 * s_.SphereSpeed));
  p_.SetText(Element::SetPlayer, NumberToText(100 * s_.PlayerSpeed));
  p_.SetText(Element::SetOpponent, NumberToText(100 * s_.OpponentSpeed));
  p_.SetText(Element::SetFrequency, NumberToText(100 * s_.FireFrequency));
  PlayWave(asset::kInputOk, WaveMode::Asynchronous);
  p_.SetVisible(Element::Configure, true);
}

int Orbalon::SetSphereSpeed_KeyPress(int KeyAscii) {
  // Only digits get through; Backspace (8) does not either.
  if (KeyAscii < 48 || KeyAscii > 57) return 0;
  return KeyAscii;
}

// A box that reads as zero becomes 1, which Label7_Click then stores as 0.01.
void Orbalon::SetBox_LostFocus(Element box) {
  if (TextToNumber(p_.Text(box)) == 0) {
    p_.Beep();
    p_.SetText(box, "1");
  }
}

// Takes the boxes over as factors: 150 is stored as 1.5. GameTimer_Timer reads SphereSpeed at each
// step, so a new value counts from its next tick.
void Orbalon::Label7_Click() {
  PlayWave(asset::kInputOk, WaveMode::Asynchronous);
  s_.SphereSpeed = TextToNumber(p_.Text(Element::SetSphereSpeed)) / 100;
  s_.PlayerSpeed = TextToNumber(p_.Text(Element::SetPlayer)) / 100;
  s_.OpponentSpeed = TextToNumber(p_.Text(Element::SetOpponent)) / 100;
  s_.FireFrequency = TextToNumber(p_.Text(Element::SetFrequency)) / 100;
  p_.SetVisible(Element::Configure, false);
}

// Closes the panel without touching the settings, so typed values are dropped.
void Orbalon::Label8_Click() {
  PlayWave(asset::kInputOk, WaveMode::Asynchronous);
  p_.SetVisible(Element::Configure, false);
}

}  // namespace orbalon
