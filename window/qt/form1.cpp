/*
 * Builds a fixed-size form of a progress bar and two buttons, and runs a conversion from one of
 * them. The constructor makes the controls and both file dialogs once, as children that Qt deletes
 * with the form, then connects the clicks. A click on convert asks for two names and hands them to
 * RunConversion, with hooks on the form and its progress bar. Cancelling either dialog ends the
 * click before a conversion starts.
 */
#include "form1.hpp"

#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QProgressBar>
#include <QPushButton>

#include <exception>
#include <string_view>

#include "bare_extension.hpp"
#include "form_layout.hpp"
#include "io_error.hpp"
#include "message_boxes.hpp"
#include "run_conversion.hpp"
#include "system_files.hpp"
#include "window_hooks.hpp"
#include "window_texts.hpp"

namespace orvatel::window {
namespace {

// QRect takes a size here, not a far corner; its own right() is left + width - 1, so 352 for the
// progress bar, where Bounds::right() gives 353.
QRect Rect(const form_layout::Bounds& bounds) { return QRect(bounds.left, bounds.top, bounds.width, bounds.height); }

// The texts are ASCII, taken as Latin-1 as the form's other texts are.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Qt writes a filter as "description (pattern)".
QFileDialog* CreateFileDialog(QWidget* owner, const texts::FileDialogTexts& dialog_texts) {
  auto* dialog = new QFileDialog(owner, QString::fromLatin1(dialog_texts.title));
  dialog->setNameFilter(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(dialog_texts.filter_description),
                                                      QString::fromLatin1(dialog_texts.filter_pattern)));
  // Qt would keep the "*" of a pattern in the file name.
  dialog->setDefaultSuffix(Latin1(BareExtension(dialog_texts.default_extension)));
  // Qt's own dialog, the same on every desktop (and drivable by the tests).
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  return dialog;
}

// The name leaves Qt as the bytes the system uses for file names, so that accented letters still
// match the file.
FileName FileSystemName(const QString& name) { return FileName(QFile::encodeName(name).toStdString()); }

}  // namespace

// CustomizeWindowHint drops the default decorations, so the window asks only for those listed,
// with no minimize or maximize button.
TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QString::fromLatin1(texts::kFormCaption));
  QFont font(QString::fromLatin1(form_layout::kFontFamily));
  font.setPixelSize(form_layout::kFontPixelSize);
  setFont(font);
  // The controls stand at absolute positions with no layout to move them, so the size must not
  // change.
  setFixedSize(form_layout::kClientSize.width, form_layout::kClientSize.height);

  Progress = CreateProgress();
  BoutonQuitter = CreateButton(texts::kQuitCaption, form_layout::kQuitButton);
  WavBtn = CreateButton(texts::kConvertCaption, form_layout::kConvertButton);
  OpenDialog = CreateOpenDialog();
  SaveDialog = CreateSaveDialog();

  connect(BoutonQuitter, &QPushButton::clicked, this, &TForm1::BoutonQuitterClick);
  connect(WavBtn, &QPushButton::clicked, this, &TForm1::WavBtnClick);
  // Tab goes from Quit to convert, and Quit starts with the focus, so Enter pressed at once closes
  // the form.
  setTabOrder(BoutonQuitter, WavBtn);
  BoutonQuitter->setFocus();
}

QProgressBar* TForm1::CreateProgress() {
  auto* progress = new QProgressBar(this);
  progress->setGeometry(Rect(form_layout::kProgress));
  progress->setRange(0, 100);
  progress->setValue(0);
  progress->setTextVisible(false);
  progress->setFocusPolicy(Qt::NoFocus);
  return progress;
}

QPushButton* TForm1::CreateButton(const char* caption, const form_layout::Bounds& bounds) {
  auto* button = new QPushButton(QString::fromLatin1(caption), this);
  button->setGeometry(Rect(bounds));
  // Enter clicks the focused button, as Space does.
  button->setAutoDefault(true);
  return button;
}

QFileDialog* TForm1::CreateOpenDialog() {
  QFileDialog* dialog = CreateFileDialog(this, texts::kOpenDialogTexts);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  return dialog;
}

QFileDialog* TForm1::CreateSaveDialog() {
  QFileDialog* dialog = CreateFileDialog(this, texts::kSaveDialogTexts);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  return dialog;
}

// The sample's name is kept as soon as the open dialog is accepted, so the next click preselects
// it even if the save dialog was cancelled.
std::optional<TForm1::FileNames> TForm1::AskFileNames() {
  if (!chosen_sample_.isEmpty()) OpenDialog->selectFile(chosen_sample_);
  if (OpenDialog->exec() != QDialog::Accepted) return std::nullopt;
  chosen_sample_ = OpenDialog->selectedFiles().value(0);

  SaveDialog->selectFile(QString::fromLatin1(texts::kProposedOutputName));
  if (SaveDialog->exec() != QDialog::Accepted) return std::nullopt;
  return FileNames{chosen_sample_, SaveDialog->selectedFiles().value(0)};
}

// Runs inside Qt's event handling, which exceptions must not pass through, so they are caught here
// and end in a box.
void TForm1::WavBtnClick() {
  const std::optional<FileNames> names = AskFileNames();
  if (!names) return;
  // Made outside the try, so the hooks are still alive while a failure box is up.
  WindowHooks hooks(*this, *Progress);
  try {
    SystemFileSystem files;
    RunConversion(files, {.sample = FileSystemName(names->input), .wave = FileSystemName(names->output)}, hooks);
  } catch (const IoError& failure) {
    ShowFailureBox(failure.words(), failure.explanation());
  } catch (const std::exception& failure) {
    // Out of memory and the like: shown the same way, and the window carries on.
    ShowFailureBox(failure.what());
  }
}

// close() goes through the same close event as the title bar's button.
void TForm1::BoutonQuitterClick() { close(); }

}  // namespace orvatel::window
