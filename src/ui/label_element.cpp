/*
 * Draws a caption from a LabelLayout, turns a left press and release into a call of onClick_, and
 * describes itself to accessibility tools. The press and release handlers share pressed_, which is
 * what makes two events one click. LabelAccessible holds no state of its own but asks the label
 * each time, so a changed caption needs no second update there.
 */
#include "ui/label_element.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>

#include "ui/builtin_pictures.h"

namespace orbalon::ui {

namespace {

// The label as the accessibility tree shows it.
class LabelAccessible : public QAccessibleWidget {
 public:
  explicit LabelAccessible(LabelElement* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}

  LabelElement* Label() const { return static_cast<LabelElement*>(widget()); }

  // Worked out at each call, so the StaticText given to the constructor doesn't fix the role of a
  // label that is a button.
  QAccessible::Role role() const override {
    return Label()->IsButton() ? QAccessible::Button : QAccessible::StaticText;
  }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name: return Label()->SpokenName();
      // A button's caption serves as its name only; plain text is given as the value too.
      case QAccessible::Value: return Label()->IsButton() ? QString() : Label()->text();
      default: return QAccessibleWidget::text(t);
    }
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Label()->IsButton()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& action) override {
    // The button test is repeated because a caller can ask for an action by name without it being
    // listed.
    if (action == pressAction() && Label()->IsButton()) {
      Label()->Press();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

// Qt asks with each class name up the inheritance chain, so "QLabel" also arrives for plain
// labels. The cast turns those away, and null lets Qt go on to its other factories.
QAccessibleInterface* LabelAccessibleFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QLabel")) return nullptr;
  auto* label = dynamic_cast<LabelElement*>(object);
  return label ? new LabelAccessible(label) : nullptr;
}

// Ours comes before Qt's own interface for labels (the last factory
// installed is asked first), also for a label whose plain interface was
// made while it was being built.
void UseLabelAccessible(LabelElement* label) {
  // Runs for each label, but Qt ignores a factory that is already installed.
  QAccessible::installFactory(LabelAccessibleFactory);
  QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(label);
  // Qt caches one interface per object; with the plain one deleted, the next query goes through
  // the factory above.
  if (existing && !dynamic_cast<LabelAccessible*>(existing))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
}

}  // namespace

LabelElement::LabelElement(QWidget* parent, const LabelLayout& layout)
    : QLabel(parent), autoSize_(layout.autoSize) {
  setAutoFillBackground(false);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::NoFocus);
  setTextFormat(Qt::PlainText);
  setTextInteractionFlags(Qt::NoTextInteraction);
  setFont(LayoutFont(layout.points, layout.bold));
  setAlignment((layout.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  setWordWrap(!autoSize_);
  setMargin(0);
  setIndent(0);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgb(layout.colour));
  setPalette(palette);
  if (layout.hand) setCursor(HandPointer());
  // The geometry comes before the caption: SetCaption then shrinks or widens a self-sizing label
  // from this corner, and the reverse order would overwrite that size.
  setGeometry(layout.rect.Pixels());
  SetCaption(QString::fromUtf8(layout.caption));
  UseLabelAccessible(this);
}

// A name set explicitly wins. Otherwise a spokenLabel_ of "Score" with the caption "120" is read
// as "Score: 120", and without a spokenLabel_ the caption stands alone.
QString LabelElement::SpokenName() const {
  if (!accessibleName().isEmpty()) return accessibleName();
  if (spokenLabel_.isEmpty()) return text();
  return spokenLabel_ + QStringLiteral(": ") + text();
}

void LabelElement::SetCaption(const QString& caption) {
  setText(caption);
  if (autoSize_) {
    // Sizes itself to its caption, keeping its top-left corner.
    setWordWrap(false);
    // With wrapping off, the hint follows the caption's own line breaks and not a wrapped shape.
    resize(sizeHint());
  }
}

void LabelElement::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) pressed_ = true;
}

void LabelElement::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  // The release that ends a double click stops here, since the second press never sets pressed_.
  if (event->button() != Qt::LeftButton || !pressed_) return;
  // Cleared before onClick_ runs, so a handler that pumps events finds no press pending, and
  // cleared also when the release falls outside the label.
  pressed_ = false;
  // A click: pressed and released over the label.
  if (rect().contains(event->position().toPoint()) && onClick_) onClick_();
}

void LabelElement::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

// The second press of a double click is not a second click.
void LabelElement::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace orbalon::ui
