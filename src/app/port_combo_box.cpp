#include "port_combo_box.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

namespace zorvik::app {

PortComboBox::PortComboBox(QWidget* parent) : QComboBox(parent) {}

void PortComboBox::showPopup() {
  const int contents = view()->sizeHintForColumn(0) + 2 * view()->frameWidth() + 16;
  view()->setMinimumWidth(std::max(width(), contents));
  QComboBox::showPopup();
}

void PortComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect text =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideLeft, text.width());
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace zorvik::app
