#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "form_layout.hpp"
#include "one_time_centring.hpp"

class QFileDialog;
class QProgressBar;
class QPushButton;

namespace orvatel::window {

// The conversion window: a progress bar, "Select and convert" and "Quit", and
// the two file dialogs that "Select and convert" asks the file names with.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The components, created in the order Progress, BoutonQuitter, WavBtn,
  // OpenDialog, SaveDialog and owned by the form.
  QProgressBar* Progress = nullptr;      // the progress bar, 0 to 100, across the top
  QPushButton* BoutonQuitter = nullptr;  // the "Quit" button, which has the focus first
  QFileDialog* OpenDialog = nullptr;     // the dialog that asks for the sample file
  QPushButton* WavBtn = nullptr;         // the "Select and convert" button
  QFileDialog* SaveDialog = nullptr;     // the dialog that asks for the output name

 public Q_SLOTS:
  // "Select and convert" clicked: asks for the sample file and the output
  // name, then converts.
  void WavBtnClick();
  // "Quit" clicked: closes the window.
  void BoutonQuitterClick();

 private:
  struct FileNames {
    QString input;
    QString output;
  };

  QProgressBar* CreateProgress();
  QPushButton* CreateButton(const char* caption, const form_layout::Bounds& bounds);
  QFileDialog* CreateOpenDialog();
  QFileDialog* CreateSaveDialog();

  // Runs the two dialogs; nothing when either is cancelled.
  std::optional<FileNames> AskFileNames();

  // Centres the window, frame included, the first time it shows.
  OneTimeCentring centring_{*this};
  // The sample file accepted last, preselected when the open dialog shows again.
  QString chosen_sample_;
};

}  // namespace orvatel::window
