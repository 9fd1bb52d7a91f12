// A text box of the configuration panel: one line, light text on black, no
// border. At most three characters can be typed into it (or pasted); text
// that the game sets may be longer. An optional key filter sees every
// character typed (Backspace as 8 included) and may discard it; keys that
// type no character, such as Delete and the arrows, pass unfiltered. A loss
// of the focus to another element of the window is reported.
#pragma once

#include <QLineEdit>
#include <functional>

namespace orbalon::ui {

class ConfigBox : public QLineEdit {
 public:
  static constexpr int kTypingLimit = 3;

  explicit ConfigBox(QWidget* parent);

  // Returns the character code to let through, 0 to discard the character.
  void SetKeyFilter(std::function<int(int)> filter) { filter_ = std::move(filter); }
  void SetFocusLostHandler(std::function<void()> handler) { onFocusLost_ = std::move(handler); }

  // The code of the character a key press types, or -1 for a key that
  // types none.
  static int TypedCharacter(const QKeyEvent& event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Room left for typing: the limit less the characters that stay.
  int Room() const;
  void InsertLimited(const QString& text);
  void PasteLimited(bool fromSelection);

  std::function<int(int)> filter_;
  std::function<void()> onFocusLost_;
};

}  // namespace orbalon::ui
