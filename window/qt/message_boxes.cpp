#include "message_boxes.hpp"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QtMath>

#include <algorithm>

namespace orvatel::window {
namespace {

QMessageBox::Icon QtIcon(texts::BoxIcon icon) {
  switch (icon) {
    case texts::BoxIcon::Warning: return QMessageBox::Warning;
    case texts::BoxIcon::Stop: return QMessageBox::Critical;
    case texts::BoxIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A message box is as wide as its main text needs, and wraps its informative
// text at any space to fit: under a short main text, a file name would break
// over several lines. A spacer under the texts makes room for the informative
// text on one line, up to half the screen's width, past which it wraps.
void MakeRoomForInformativeText(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  // Wrapping lays text out in fractions of a pixel and keeps one for the cursor.
  const int one_line = qCeil(QFontMetricsF(box.font()).horizontalAdvance(box.informativeText())) + 1;
  const int width = std::min(one_line, box.screen()->availableGeometry().width() / 2);
  // The texts stand in the last column, right of the icon.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                grid->columnCount() - 1);
}

// A box's texts hold file names, which may look like markup ("<a href=...>"):
// they are shown as the characters they are, never as rich text or links.
void ShowAsPlainText(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
}

}  // namespace

void ShowOutcomeBox(QWidget& owner, Outcome outcome) {
  const texts::OutcomeBox shown = texts::OutcomeBoxFor(outcome);
  QMessageBox box(QtIcon(shown.icon), QString::fromLatin1(shown.caption), QString::fromLatin1(shown.text),
                  QMessageBox::Ok, &owner);
  ShowAsPlainText(box);
  box.setWindowModality(Qt::WindowModal);
  box.exec();
}

void ShowFailureBox(std::string_view words, std::string_view explanation) {
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), FromUtf8(texts::FailureText(words)),
                  QMessageBox::Ok);
  if (!explanation.empty()) {
    box.setInformativeText(FromUtf8(explanation));
    MakeRoomForInformativeText(box);
  }
  ShowAsPlainText(box);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace orvatel::window
