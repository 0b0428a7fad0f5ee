// cbComPort: a pick list whose items may be long device paths
// (/dev/serial/by-id/...). The closed box shows the end of the name, which
// tells ports apart, and the open list is as wide as its longest item.
#pragma once

#include <QComboBox>

namespace zorvik::app {

class PortComboBox final : public QComboBox {
 public:
  explicit PortComboBox(QWidget* parent);

  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zorvik::app
