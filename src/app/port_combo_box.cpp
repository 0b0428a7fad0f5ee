/*
 * Draws the closed box by hand to fit long names, and widens the open list to its contents.
 * paintEvent asks ClosedBoxNarrowing for a factor and takes one of three ways: the style's own
 * label, narrowed letters, or an ellipsis before the name's end.
 */
#include "port_combo_box.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace zorvik::app {

double ClosedBoxNarrowing(const QFontMetrics& metrics, const QString& text, int room) {
  const int width = metrics.horizontalAdvance(text);
  if (width <= room) return 1.0;
  // With 56 pixels of room, a text 70 wide gives 0.8 and is narrowed; one 100 wide gives 0.56,
  // below kNarrowestText, and so 0.
  const double narrowing = double(room) / width;
  return narrowing >= kNarrowestText ? narrowing : 0.0;
}

PortComboBox::PortComboBox(QWidget* parent) : QComboBox(parent) {}

void PortComboBox::showPopup() {
  // The widest item plus the view's frame on both sides and 16 pixels to spare; the list is never
  // narrower than the box.
  const int contents = view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + 16;
  view()->setMinimumWidth(std::max(width(), contents));
  QComboBox::showPopup();
}

void PortComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // The label goes a pixel in from either side of the field, as the style
  // draws it.
  const QRect field =
      style()
          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
          .adjusted(1, 0, -1, 0);
  const double narrowing = ClosedBoxNarrowing(fontMetrics(), option.currentText, field.width());
  // An exact comparison works here, because a text that fits gets the literal 1.0 and a narrowed
  // one is always below it.
  if (narrowing == 1.0) {
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  } else if (narrowing > 0.0) {
    // Narrowed about the field's left edge, the letters keep their height.
    painter.translate(field.left(), 0);
    painter.scale(narrowing, 1.0);
    // The painter shrinks this rectangle too, so it is widened by the same factor first: a field
    // of 56 at 0.8 is laid out 70 wide and lands on 56 again.
    const QRectF wide(0, field.top(), field.width() / narrowing, field.height());
    style()->drawItemText(&painter, wide.toAlignedRect(), Qt::AlignLeft | Qt::AlignVCenter,
                          option.palette, isEnabled(), option.currentText, QPalette::ButtonText);
  } else {
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideLeft, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
}

}  // namespace zorvik::app
