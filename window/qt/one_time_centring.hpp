#pragma once

#include <QObject>

class QWidget;

namespace orvatel::window {

// Centres a window on its screen, frame included, when it first shows, and then
// leaves it wherever the user or a later show puts it.
//
// A window manager frames the window only once it is asked to map it, after
// the show event; until then the frame is the client area. So the window is
// centred as it stands when first shown, which is final when nothing frames
// it, and centred again, frame and all, when it is first exposed with a frame:
// a window manager frames a window before mapping it, so by the first exposure
// the frame is known if there is one.
class OneTimeCentring : public QObject {
 public:
  explicit OneTimeCentring(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Stage { NotShown, AwaitingExposure, Done };

  void Centre();
  bool Framed() const;

  QWidget& window_;
  Stage stage_ = Stage::NotShown;
};

}  // namespace orvatel::window
