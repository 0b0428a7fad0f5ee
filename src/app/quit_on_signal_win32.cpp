/*
 * Handles no signals: state_ stays null, and State is defined only so that unique_ptr can be
 * destroyed.
 */
#include "quit_on_signal.h"

namespace zorvik::app {

struct QuitOnSignal::State {};

QuitOnSignal::QuitOnSignal() = default;
QuitOnSignal::~QuitOnSignal() = default;

}  // namespace zorvik::app
