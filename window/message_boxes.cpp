/*
 * Shows a run's ending or an error's words in a Qt message box. Both calls block in exec() until
 * the user dismisses the box, while Qt goes on handling events.
 */
#include "message_boxes.hpp"

#include <QCoreApplication>
#include <QMessageBox>

namespace orvatel::window {
namespace {

struct OutcomeBox {
  const char* text;
  const char* caption;
  QMessageBox::Icon icon;
};

OutcomeBox BoxFor(Outcome outcome) {
  switch (outcome) {
    case Outcome::Empty: return {"Empty file", "Error", QMessageBox::Warning};
    case Outcome::NotValid: return {"This is not a valid WAVE file", "Error", QMessageBox::Warning};
    case Outcome::NotPcm:
      return {"This is not an uncompressed WAVE file.  Use microsoft PCM encoding.", "Error",
              QMessageBox::Critical};
    case Outcome::Done: break;
  }
  return {"Done !", "", QMessageBox::NoIcon};
}

}  // namespace

void ShowOutcomeBox(QWidget& owner, Outcome outcome) {
  const OutcomeBox shown = BoxFor(outcome);
  QMessageBox box(shown.icon, QString::fromLatin1(shown.caption), QString::fromLatin1(shown.text),
                  QMessageBox::Ok, &owner);
  // Left unset, exec() would make the box block the whole application; this way it holds up the
  // owner's window.
  box.setWindowModality(Qt::WindowModal);
  box.exec();
}

QString FailureText(std::string_view words) {
  QString text = QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
  // Tests the last raw byte, not the decoded character: "é" ends in 0xA9, which is above 0x2E, so
  // a stop follows.
  if (!words.empty() && static_cast<unsigned char>(words.back()) > static_cast<unsigned char>('.')) text += u'.';
  return text;
}

void ShowFailureBox(std::string_view words) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), FailureText(words), QMessageBox::Ok);
  // With no owner to be modal to, the box blocks the whole application.
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace orvatel::window
