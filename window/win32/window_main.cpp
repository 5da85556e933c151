#include "window_main.hpp"

#include <windows.h>

#include <commctrl.h>

#include "form1.hpp"
#include "window_system_error.hpp"

namespace orvatel::window {
namespace {

// The progress bar's class lives in the common controls, which must be
// loaded before the first one is created.
void LoadCommonControls() {
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
  CheckSystemCall(::InitCommonControlsEx(&controls) != FALSE);
}

// Runs until the window is closed. The dialog manager gives the window the
// keys of a dialog: Tab and Shift+Tab between the buttons, Enter on the
// default button.
int RunMessageLoop(HWND form) {
  MSG message{};
  for (;;) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    CheckSystemCall(got != -1);
    if (got == 0) return static_cast<int>(message.wParam);
    if (::IsWindow(form) && ::IsDialogMessageW(form, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace

int RunWindow(NoWindowReport report) {
  try {
    LoadCommonControls();
    TForm1 Form1;
    Form1.Show();
    return RunMessageLoop(Form1.Handle());
  } catch (const WindowSystemError& failure) {
    report(failure.what());
    return 1;
  }
}

}  // namespace orvatel::window
