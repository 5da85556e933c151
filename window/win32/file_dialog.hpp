#pragma once

#include <windows.h>

#include <string>

#include "window_texts.hpp"

namespace orvatel::window {

// One of the system's common file dialogs with its title, its one filter, its
// default extension and its options, and the file name it starts from and
// hands back.
class FileDialog {
 public:
  enum class Purpose { Open, Save };

  FileDialog(Purpose purpose, const texts::FileDialogTexts& dialog_texts, DWORD options);

  // Shows the dialog modal to owner, with ChosenName preselected. True when
  // the user accepts, with the chosen file in ChosenName; false, ChosenName
  // unchanged, when they cancel. Raises std::runtime_error when the dialog
  // cannot show.
  bool Execute(HWND owner);

  // The file name the dialog starts from, and the one chosen last.
  std::wstring ChosenName;

 private:
  Purpose purpose_;
  std::wstring title_;
  std::wstring filter_;
  std::wstring default_extension_;
  DWORD options_;
};

}  // namespace orvatel::window
