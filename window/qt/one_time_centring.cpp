#include "one_time_centring.hpp"

#include <QEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace orvatel::window {
namespace {

// How often, and how long, to look for a frame after the first show: a window
// manager frames a new window within a fraction of a second, even when busy.
constexpr int kPollMilliseconds = 20;
constexpr int kPolls = 150;

bool IsUserInput(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress;
}

}  // namespace

OneTimeCentring::OneTimeCentring(QWidget& window) : window_(window) { window_.installEventFilter(this); }

bool OneTimeCentring::eventFilter(QObject* watched, QEvent* event) {
  if (stage_ == Stage::NotShown && watched == &window_ && event->type() == QEvent::Show) {
    Centre();
    if (Framed()) {
      stage_ = Stage::Done;
    } else {
      StartWatching();
    }
  } else if (stage_ == Stage::AwaitingFrame) {
    if (IsUserInput(event->type())) {
      StopWatching();
    } else {
      CentreIfFramed();
    }
  }
  return QObject::eventFilter(watched, event);
}

void OneTimeCentring::timerEvent(QTimerEvent* event) {
  if (event->timerId() != poll_.timerId()) return QObject::timerEvent(event);
  CentreIfFramed();
  if (stage_ == Stage::AwaitingFrame && --polls_left_ <= 0) StopWatching();
}

void OneTimeCentring::StartWatching() {
  stage_ = Stage::AwaitingFrame;
  window_.windowHandle()->installEventFilter(this);
  polls_left_ = kPolls;
  poll_.start(kPollMilliseconds, this);
}

void OneTimeCentring::CentreIfFramed() {
  if (!Framed()) return;
  StopWatching();
  Centre();
}

void OneTimeCentring::StopWatching() {
  stage_ = Stage::Done;
  poll_.stop();
  if (QWindow* handle = window_.windowHandle()) handle->removeEventFilter(this);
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
