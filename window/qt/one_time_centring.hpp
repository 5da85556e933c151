#pragma once

#include <QBasicTimer>
#include <QObject>

class QWidget;

namespace orvatel::window {

// Centres a window on its screen, frame included, when it first shows, and then
// leaves it wherever the user or a later show puts it.
//
// A window manager frames the window only after Qt shows it, and tells the
// frame's size (_NET_FRAME_EXTENTS) when it gets to it, with no event that is
// sure to follow. So the window is centred as it stands when first shown, which
// is final when nothing frames it, and then watched (every event of the window,
// and a timer besides) until it is framed and mapped, however late: then it is
// centred once more, frame and all, and left alone from then on. A user who presses a
// key or a button on it before that ends the watch too.
class OneTimeCentring : public QObject {
 public:
  explicit OneTimeCentring(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  enum class Stage { NotShown, AwaitingFrame, Done };

  void StartWatching();
  void CentreIfFramed();
  void StopWatching();
  void Centre();
  bool FramedAndPlaced() const;

  QWidget& window_;
  Stage stage_ = Stage::NotShown;
  QBasicTimer poll_;
  int fast_polls_left_ = 0;
};

}  // namespace orvatel::window
