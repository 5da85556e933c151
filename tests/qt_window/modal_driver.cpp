/*
 * Answers the modal windows that an action opens, following a list of steps given beforehand. Run
 * starts two timers and then calls the action; while that sits in a modal window's event loop,
 * Poll finds the window and hands it to the next step. The steps record what the window shows
 * before they send it a key or a click. A window that gets no answer is dismissed, so that the
 * action can return, and leaves a text in problems_.
 */
#include "modal_driver.hpp"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace orvatel::window::test_support {
namespace {

constexpr int kPollMilliseconds = 5;
// Far longer than any step needs; only a window that nobody answers waits this long.
constexpr int kWatchdogMilliseconds = 20000;

// Found by the object name that Qt's own widget dialog gives the field. The result is null for a
// dialog without such a child, which SeeFileDialog rules out before a step uses the field.
QLineEdit* FileNameField(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

bool SeeFileDialog(QWidget* modal, FileDialogSeen* seen, QFileDialog*& dialog) {
  dialog = qobject_cast<QFileDialog*>(modal);
  if (dialog == nullptr || FileNameField(dialog) == nullptr) return false;
  if (seen != nullptr) {
    seen->shown = true;
    seen->title = dialog->windowTitle();
    seen->typed_name = FileNameField(dialog)->text();
    seen->selected = dialog->selectedFiles();
  }
  return true;
}

QString Describe(QWidget* modal) {
  QString description = QString::fromLatin1(modal->metaObject()->className()) + " \"" + modal->windowTitle() + "\"";
  if (auto* box = qobject_cast<QMessageBox*>(modal)) description += " saying \"" + box->text() + "\"";
  return description;
}

}  // namespace

Step ChooseFile(const QString& path, FileDialogSeen* seen) {
  return [path, seen](QWidget* modal) {
    QFileDialog* dialog = nullptr;
    if (!SeeFileDialog(modal, seen, dialog)) return false;
    QLineEdit* field = FileNameField(dialog);
    // Typing goes to the focused field; what is typed there decides the choice.
    field->setFocus(Qt::MouseFocusReason);
    field->setText(path);
    QTest::keyClick(field, Qt::Key_Return);
    return true;
  };
}

Step CancelDialog(FileDialogSeen* seen) {
  return [seen](QWidget* modal) {
    QFileDialog* dialog = nullptr;
    if (!SeeFileDialog(modal, seen, dialog)) return false;
    QTest::keyClick(FileNameField(dialog), Qt::Key_Escape);
    return true;
  };
}

// Here seen must not be null, as it is written without a test.
Step PressOk(MessageBoxSeen* seen, const QProgressBar* progress) {
  return [seen, progress](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr || box->button(QMessageBox::Ok) == nullptr) return false;
    *seen = MessageBoxSeen{true,
                           box->text(),
                           box->informativeText(),
                           box->windowTitle(),
                           box->icon(),
                           box->standardButtons(),
                           box->parentWidget(),
                           box->windowModality(),
                           progress != nullptr ? progress->value() : -1};
    // The click comes last because it can close the box, and the values above are read from it.
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    return true;
  };
}

ModalDriver::ModalDriver(std::vector<Step> steps) : steps_(std::move(steps)) {
  poll_.setInterval(kPollMilliseconds);
  QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
  watchdog_.setSingleShot(true);
  watchdog_.setInterval(kWatchdogMilliseconds);
  // Expiry only sets a flag here. The closing is left to Poll, whose later ticks dismiss the
  // active modal window instead of running a step.
  QObject::connect(&watchdog_, &QTimer::timeout, [this] {
    problems_ << "a modal window was still open after the watchdog's time";
    expired_ = true;
  });
}

void ModalDriver::Run(const std::function<void()>& action) {
  // The timers must run before action is called: it may not return until its windows are closed,
  // and their event loops are what fires the timers.
  poll_.start();
  watchdog_.start();
  action();
  poll_.stop();
  watchdog_.stop();
  if (next_step_ < steps_.size()) {
    problems_ << QString("only %1 of %2 expected modal windows showed").arg(next_step_).arg(steps_.size());
  }
}

QString ModalDriver::Problems() const { return problems_.join("; "); }

// Called from inside the modal windows' own event loops.
void ModalDriver::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || !modal->isVisible()) {
    answered_ = nullptr;
    return;
  }
  // A person answers a window once it has the focus, not while it is still
  // coming up.
  if (!modal->isActiveWindow()) return;
  // Tested before answered_, so that a window whose step ran but which is still open is dismissed
  // too.
  if (expired_) {
    Dismiss(modal);
    return;
  }
  // A window can stay up for several ticks after its step; without this test it would use up the
  // steps meant for later windows.
  if (modal == answered_) return;
  answered_ = modal;
  if (next_step_ == steps_.size()) {
    problems_ << "unexpected " + Describe(modal);
    Dismiss(modal);
    return;
  }
  // Advanced before the step runs, so a step that fails is used up as well and the next window
  // gets the one after it.
  const std::size_t step = next_step_++;
  if (!steps_[step](modal)) {
    problems_ << QString("step %1 could not answer ").arg(step + 1) + Describe(modal);
    Dismiss(modal);
  }
}

void ModalDriver::Dismiss(QWidget* modal) {
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

}  // namespace orvatel::window::test_support
