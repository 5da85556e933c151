#include "one_time_centring.hpp"

#include <QEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace orvatel::window {
namespace {

// How often to look for a frame after the first show. A window manager usually
// frames a new window within a fraction of a second, so the first seconds are
// watched closely; a busy one can take far longer, and no time is too late for
// the frame to be centred, so the watch goes on at a slower pace until a frame
// or the user's first input comes (without a window manager that is for as long
// as the window lives, at a cost of a few cheap calls a second).
constexpr int kFastPollMilliseconds = 20;
constexpr int kFastPolls = 150;
constexpr int kSlowPollMilliseconds = 250;

bool IsUserInput(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress;
}

}  // namespace

OneTimeCentring::OneTimeCentring(QWidget& window) : window_(window) { window_.installEventFilter(this); }

bool OneTimeCentring::eventFilter(QObject* watched, QEvent* event) {
  if (stage_ == Stage::NotShown && watched == &window_ && event->type() == QEvent::Show) {
    Centre();
    StartWatching();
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
  if (stage_ == Stage::AwaitingFrame && --fast_polls_left_ == 0) poll_.start(kSlowPollMilliseconds, this);
}

void OneTimeCentring::StartWatching() {
  stage_ = Stage::AwaitingFrame;
  window_.windowHandle()->installEventFilter(this);
  fast_polls_left_ = kFastPolls;
  poll_.start(kFastPollMilliseconds, this);
}

void OneTimeCentring::CentreIfFramed() {
  if (!FramedAndPlaced()) return;
  StopWatching();
  Centre();
}

void OneTimeCentring::StopWatching() {
  stage_ = Stage::Done;
  poll_.stop();
  if (QWindow* handle = window_.windowHandle()) handle->removeEventFilter(this);
}

// The frame's left = (screen width - frame width) div 2, and the same for its
// top, but never off the screen's top left corner. The frame's extents are taken
// from the platform window, which hears of them as soon as the window manager
// tells them; the widget's own copy, which frameGeometry() and move() use, is
// brought up to date only by its next move or resize event, which may come
// later. So the client area is placed inside the frame here, by setGeometry(),
// which leaves nothing to that copy.
void OneTimeCentring::Centre() {
  const QRect screen = window_.screen()->geometry();
  const QMargins margins = window_.windowHandle()->frameMargins();
  const QSize frame = window_.size().grownBy(margins);
  const int left = std::max(0, (screen.width() - frame.width()) / 2);
  const int top = std::max(0, (screen.height() - frame.height()) / 2);
  const QPoint client = screen.topLeft() + QPoint(left + margins.left(), top + margins.top());
  window_.setGeometry(QRect(client, window_.size()));
}

// A window manager may tell the frame's extents before it maps the window, and
// then place the window by its own rule when it maps it, undoing a move made in
// between. Once the window is exposed it has been mapped and placed, and a move
// from then on is honoured.
bool OneTimeCentring::FramedAndPlaced() const {
  const QWindow& handle = *window_.windowHandle();
  return !handle.frameMargins().isNull() && handle.isExposed();
}

}  // namespace orvatel::window
