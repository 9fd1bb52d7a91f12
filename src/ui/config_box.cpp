/*
 * Limits what the user enters without setting a maximum length on the line edit, which would also
 * cut text set by the program. A key goes through TypedCharacter, then the filter, then either to
 * QLineEdit or to an insertion made here. Pastes from the keyboard, the middle button and the
 * context menu meet in PasteLimited, which shares Room with typing.
 */
#include "ui/config_box.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include "ui/window_layout.h"

namespace orbalon::ui {

ConfigBox::ConfigBox(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  // A drop would insert its text without passing PasteLimited.
  setAcceptDrops(false);
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::StrongFocus);
  setFont(LayoutFont(kTextBoxPoints));
  setTextMargins(0, 0, 0, 0);
  QPalette palette = this->palette();
  const QColor text = QColor::fromRgb(kTextBoxColour);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, Qt::black);
    palette.setColor(group, QPalette::Text, text);
  }
  setPalette(palette);
  setAutoFillBackground(true);
}

int ConfigBox::TypedCharacter(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    // Tab and Delete can carry a control character as their text, so they are named here to keep
    // them from the filter.
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return -1;
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty()) return -1;
  const int code = text.at(0).unicode();
  if (code == 127) return -1;  // Delete, as some keyboards report it
  return code;
}

// Selected characters don't count, as an insertion replaces them: "12" with the "2" selected
// leaves 3 - (2 - 1) = 2. Negative when the program has set a longer text, hence the test for <= 0
// in InsertLimited.
int ConfigBox::Room() const {
  return kTypingLimit - static_cast<int>(text().size() - selectedText().size());
}

void ConfigBox::InsertLimited(const QString& text) {
  const int room = Room();
  if (room <= 0) return;
  insert(text.left(room));
}

void ConfigBox::PasteLimited(bool fromSelection) {
  const QClipboard* clipboard = QApplication::clipboard();
  if (!clipboard) return;
  QString text = clipboard->text(fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
  text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
  InsertLimited(text);
}

void ConfigBox::keyPressEvent(QKeyEvent* event) {
  const int typed = TypedCharacter(*event);
  int code = typed;
  // This comes before the paste test, so a filter that discards a shortcut's character stops the
  // paste as well.
  if (typed >= 0 && filter_) {
    code = filter_(typed);
    if (code == 0) {
      event->accept();
      return;
    }
  }
  if (event->matches(QKeySequence::Paste)) {
    event->accept();
    PasteLimited(false);
    return;
  }
  if (code >= 32 && code != 127) {
    // A printable character, perhaps changed by the filter.
    event->accept();
    const QString text = code == typed ? event->text() : QString(QChar(code));
    // The key is already accepted, so one that doesn't fit is swallowed.
    if (Room() < text.size()) return;
    if (code == typed) QLineEdit::keyPressEvent(event);
    else insert(text);
    return;
  }
  // The filter turned another key into a Backspace; a real one has code == typed and is left to
  // QLineEdit.
  if (code != typed && code == 8) {
    event->accept();
    backspace();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void ConfigBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Only a move to another element counts, not the window losing the
  // focus to another program or a menu popping up.
  switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
      return;
    default:
      break;
  }
  if (onFocusLost_) onFocusLost_();
}

void ConfigBox::mouseReleaseEvent(QMouseEvent* event) {
  const QClipboard* clipboard = QApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard && clipboard->supportsSelection()) {
    event->accept();
    PasteLimited(true);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void ConfigBox::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) {
      // The standard action is wired to the line edit's own paste, which knows nothing of the
      // limit.
      disconnect(action, nullptr, this, nullptr);
      connect(action, &QAction::triggered, this, [this] { PasteLimited(false); });
    }
  }
  // Returns at once, so the menu must outlive this call and frees itself on closing.
  menu->popup(event->globalPos());
  event->accept();
}

}  // namespace orbalon::ui
