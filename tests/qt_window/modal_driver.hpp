#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

class QProgressBar;

// Drives the real file dialogs and message boxes that a click opens: each modal
// window that shows is answered by the next step, as a person would answer it.
namespace orvatel::window::test_support {

// What a step saw of the file dialog it answered, at the moment it showed.
struct FileDialogSeen {
  bool shown = false;
  QString title;
  QString typed_name;     // the file name field
  QStringList selected;   // the files the dialog holds as chosen
};

// What a step saw of the message box it answered, at the moment it showed.
struct MessageBoxSeen {
  bool shown = false;
  QString text;
  QString informative_text;  // the second, smaller line under the text
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QWidget* owner = nullptr;
  Qt::WindowModality modality = Qt::NonModal;
  int progress = -1;  // the window's progress bar while the box was up
};

// A step answers one modal window; false when it cannot (not the kind expected).
using Step = std::function<bool(QWidget* modal)>;

// Types path into the file name field and presses Enter.
Step ChooseFile(const QString& path, FileDialogSeen* seen = nullptr);
// Presses Escape in a file dialog.
Step CancelDialog(FileDialogSeen* seen = nullptr);
// Reads a message box, then presses its OK button. progress: the bar to read.
Step PressOk(MessageBoxSeen* seen, const QProgressBar* progress);

class ModalDriver {
 public:
  explicit ModalDriver(std::vector<Step> steps);

  // Runs action (a click, a key) and answers the modal windows it opens.
  void Run(const std::function<void()>& action);

  // Empty when every step answered its window and no other window showed.
  QString Problems() const;

 private:
  void Poll();
  static void Dismiss(QWidget* modal);

  std::vector<Step> steps_;
  std::size_t next_step_ = 0;
  QPointer<QWidget> answered_;
  QStringList problems_;
  bool expired_ = false;
  QTimer poll_;
  QTimer watchdog_;
};

}  // namespace orvatel::window::test_support
