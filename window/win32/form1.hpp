#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "file_dialog.hpp"
#include "form_layout.hpp"
#include "win32_handles.hpp"

namespace orvatel::window {

// The conversion window: a progress bar, "Select and convert" and "Quit", and
// the two file dialogs that "Select and convert" asks the file names with.
class TForm1 {
 public:
  // Creates the window and its components, centred on the screen, not yet
  // shown. Raises WindowSystemError when the system cannot.
  TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Shows the window with the focus on "Quit".
  void Show();
  // The window's handle; null once it is closed.
  HWND Handle() const noexcept { return window_.get(); }

  // The components, created in the order Progress, BoutonQuitter, WavBtn,
  // OpenDialog, SaveDialog; the controls are children of the window.
  HWND Progress = nullptr;                 // the progress bar, 0 to 100, across the top
  HWND BoutonQuitter = nullptr;            // the "Quit" button, which has the focus first
  std::unique_ptr<FileDialog> OpenDialog;  // the dialog that asks for the sample file
  HWND WavBtn = nullptr;                   // the "Select and convert" button
  std::unique_ptr<FileDialog> SaveDialog;  // the dialog that asks for the output name

  // "Select and convert" clicked: asks for the sample file and the output
  // name, then converts.
  void WavBtnClick();
  // "Quit" clicked: closes the window.
  void BoutonQuitterClick();

 private:
  struct FileNames {
    std::wstring input;
    std::wstring output;
  };

  void CreateForm();
  HWND CreateControl(const wchar_t* control_class, const char* text, DWORD style, const RECT& bounds, int id);
  HWND CreateProgress();
  HWND CreateButton(const char* caption, const form_layout::Bounds& bounds, int id);
  static std::unique_ptr<FileDialog> CreateOpenDialog();
  static std::unique_ptr<FileDialog> CreateSaveDialog();

  // Runs the two dialogs; nothing when either is cancelled.
  std::optional<FileNames> AskFileNames();

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void HandleCommand(int control_id, int notification);
  // The button with the focus is the default button, the one Enter clicks.
  void MakeDefaultButton(HWND button);

  // Declared in this order so that the window, and the controls with it, go
  // before the font they use.
  FontHandle font_;
  WindowHandle window_;
  // The button that had the focus last, which gets it back whenever the
  // window is activated.
  HWND focused_button_ = nullptr;
};

}  // namespace orvatel::window
