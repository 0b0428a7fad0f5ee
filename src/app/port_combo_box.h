// cbComPort: a pick list whose items may be long device paths
// (/dev/serial/by-id/...). The closed box shows a name whole where it can, in
// narrower letters if need be, else the end of it, which tells ports apart;
// the open list is as wide as its longest item.
#pragma once

#include <QComboBox>
#include <QFontMetrics>
#include <QString>

namespace zorvik::app {

class PortComboBox final : public QComboBox {
 public:
  explicit PortComboBox(QWidget* parent);

  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The narrowest a name is drawn before its start gives way to an ellipsis:
// a short name with its mark ("COM7 (нет)") stays whole, its letters
// narrowed to fit.
inline constexpr double kNarrowestText = 0.7;

// How much `text` in `metrics` must be narrowed to fit `room` pixels: 1 when
// it fits as it is, 0 when it would take more than kNarrowestText (its end
// is shown then, after an ellipsis).
double ClosedBoxNarrowing(const QFontMetrics& metrics, const QString& text, int room);

}  // namespace zorvik::app
