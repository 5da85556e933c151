#include "one_time_centring.hpp"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace orvatel::window {

OneTimeCentring::OneTimeCentring(QWidget& window) : window_(window) { window_.installEventFilter(this); }

bool OneTimeCentring::eventFilter(QObject* watched, QEvent* event) {
  QWindow* const handle = window_.windowHandle();
  if (stage_ == Stage::NotShown && watched == &window_ && event->type() == QEvent::Show) {
    Centre();
    if (Framed()) {
      stage_ = Stage::Done;
    } else {
      stage_ = Stage::AwaitingExposure;
      handle->installEventFilter(this);
    }
  } else if (stage_ == Stage::AwaitingExposure && watched == handle && event->type() == QEvent::Expose &&
             handle->isExposed()) {
    stage_ = Stage::Done;
    handle->removeEventFilter(this);
    if (Framed()) Centre();
  }
  return QObject::eventFilter(watched, event);
}

// The frame's left = (screen width - frame width) div 2, and the same for its
// top, but never off the screen's top left corner. For a window, move() places
// the top left corner of its frame.
void OneTimeCentring::Centre() {
  const QRect screen = window_.screen()->geometry();
  const QSize frame = window_.frameGeometry().size();
  const int left = std::max(0, (screen.width() - frame.width()) / 2);
  const int top = std::max(0, (screen.height() - frame.height()) / 2);
  window_.move(screen.left() + left, screen.top() + top);
}

bool OneTimeCentring::Framed() const { return !window_.windowHandle()->frameMargins().isNull(); }

}  // namespace orvatel::window
