#include "form1.hpp"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <exception>
#include <string>

#include "form_layout.hpp"
#include "io_error.hpp"
#include "message_boxes.hpp"
#include "run_conversion.hpp"
#include "system_files.hpp"
#include "wide_text.hpp"
#include "window_hooks.hpp"
#include "window_system_error.hpp"
#include "window_texts.hpp"

namespace orvatel::window {
namespace {

constexpr wchar_t kFormClassName[] = L"TForm1";

// Fixed size, a title bar with the system menu and the close box, no minimise
// or maximise box; the modal frame keeps the icon out of the title bar, and the
// window still gets its own task-bar entry.
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_APPWINDOW;

// The manifest declares the program DPI aware, so the system does not scale
// the layout's pixels.
RECT Rect(const form_layout::Bounds& bounds) { return RECT{bounds.left, bounds.top, bounds.right(), bounds.bottom()}; }

// Control identifiers, clear of IDOK and IDCANCEL, which the dialog keys
// (Enter without a default button, Escape) send and the form ignores.
constexpr int kProgressId = 100;
constexpr int kQuitId = 101;
constexpr int kConvertId = 102;

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_NOTIFY;

// OFN_NOLONGNAMES asks for 8.3 names, but only the old-style dialogs honour
// it: with OFN_EXPLORER the system ignores it, so long names come back whole.
// The save dialog does not ask before replacing a file.
constexpr DWORD kOpenOptions = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOLONGNAMES | OFN_EXPLORER;
constexpr DWORD kSaveOptions = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOLONGNAMES | OFN_EXPLORER;

HINSTANCE ProgramInstance() { return ::GetModuleHandleW(nullptr); }

void RegisterFormClass(WNDPROC procedure) {
  WNDCLASSEXW form_class{};
  form_class.cbSize = sizeof form_class;
  form_class.lpfnWndProc = procedure;
  form_class.hInstance = ProgramInstance();
  form_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  form_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  form_class.lpszClassName = kFormClassName;
  CheckSystemCall(::RegisterClassExW(&form_class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
}

// The whole window, frame included, centred on the screen: left = (screen
// width - window width) div 2 and the same for the top, but never off the
// screen's top left corner.
RECT CentredWindowBounds() {
  RECT bounds{0, 0, form_layout::kClientSize.width, form_layout::kClientSize.height};
  CheckSystemCall(::AdjustWindowRectEx(&bounds, kFormStyle, FALSE, kFormExStyle));
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  const int left = std::max(0, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  return RECT{left, top, left + width, top + height};
}

// A negative height asks for the characters' height, not the cell's.
FontHandle CreateFormFont() {
  const std::wstring family = WideFromUtf8(form_layout::kFontFamily);
  const HFONT font = ::CreateFontW(-form_layout::kFontPixelSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                   DEFAULT_PITCH | FF_DONTCARE, family.c_str());
  CheckSystemCall(font != nullptr);
  return FontHandle(font);
}

}  // namespace

TForm1::TForm1() {
  font_ = CreateFormFont();
  CreateForm();
  Progress = CreateProgress();
  BoutonQuitter = CreateButton(texts::kQuitCaption, form_layout::kQuitButton, kQuitId);
  WavBtn = CreateButton(texts::kConvertCaption, form_layout::kConvertButton, kConvertId);
  OpenDialog = CreateOpenDialog();
  SaveDialog = CreateSaveDialog();
  focused_button_ = BoutonQuitter;
  MakeDefaultButton(BoutonQuitter);
}

void TForm1::CreateForm() {
  RegisterFormClass(&TForm1::WindowProcedure);
  const RECT bounds = CentredWindowBounds();
  const std::wstring caption = WideFromUtf8(texts::kFormCaption);
  const HWND form = ::CreateWindowExW(kFormExStyle, kFormClassName, caption.c_str(), kFormStyle, bounds.left,
                                      bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr,
                                      nullptr, ProgramInstance(), this);
  CheckSystemCall(form != nullptr);
  window_.reset(form);
}

HWND TForm1::CreateControl(const wchar_t* control_class, const char* text, DWORD style, const RECT& bounds,
                           int id) {
  const std::wstring wide_text = WideFromUtf8(text);
  const HWND control = ::CreateWindowExW(0, control_class, wide_text.c_str(), style, bounds.left, bounds.top,
                                         bounds.right - bounds.left, bounds.bottom - bounds.top, window_.get(),
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(),
                                         nullptr);
  CheckSystemCall(control != nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return control;
}

// Not a tab stop: the focus goes only to the buttons.
HWND TForm1::CreateProgress() {
  const HWND progress = CreateControl(PROGRESS_CLASSW, "", WS_CHILD | WS_VISIBLE, Rect(form_layout::kProgress),
                                      kProgressId);
  ::SendMessageW(progress, PBM_SETRANGE32, 0, 100);
  ::SendMessageW(progress, PBM_SETPOS, 0, 0);
  return progress;
}

// The tab order is the order of creation.
HWND TForm1::CreateButton(const char* caption, const form_layout::Bounds& bounds, int id) {
  return CreateControl(WC_BUTTONW, caption, kButtonStyle | BS_PUSHBUTTON, Rect(bounds), id);
}

std::unique_ptr<FileDialog> TForm1::CreateOpenDialog() {
  return std::make_unique<FileDialog>(FileDialog::Purpose::Open, texts::kOpenDialogTexts, kOpenOptions);
}

std::unique_ptr<FileDialog> TForm1::CreateSaveDialog() {
  return std::make_unique<FileDialog>(FileDialog::Purpose::Save, texts::kSaveDialogTexts, kSaveOptions);
}

void TForm1::Show() {
  ::ShowWindow(Handle(), SW_SHOWNORMAL);
  ::UpdateWindow(Handle());
  ::SetFocus(BoutonQuitter);
}

// The open dialog keeps the sample file chosen last and starts from it; the
// save dialog proposes the same name every time.
std::optional<TForm1::FileNames> TForm1::AskFileNames() {
  if (!OpenDialog->Execute(Handle())) return std::nullopt;
  SaveDialog->ChosenName = WideFromUtf8(texts::kProposedOutputName);
  if (!SaveDialog->Execute(Handle())) return std::nullopt;
  return FileNames{OpenDialog->ChosenName, SaveDialog->ChosenName};
}

void TForm1::WavBtnClick() {
  try {
    const std::optional<FileNames> names = AskFileNames();
    if (!names) return;
    WindowHooks hooks(Handle(), Progress);
    SystemFileSystem files;
    RunConversion(files, {.sample = FileName(names->input), .wave = FileName(names->output)}, hooks);
  } catch (const IoError& failure) {
    ShowFailureBox(Handle(), failure.words(), failure.explanation());
  } catch (const std::exception& failure) {
    // Out of memory, a dialog that cannot show: shown the same way, and the
    // window carries on.
    ShowFailureBox(Handle(), failure.what());
  }
}

void TForm1::BoutonQuitterClick() { ::SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void TForm1::MakeDefaultButton(HWND button) {
  focused_button_ = button;
  for (const HWND each : {BoutonQuitter, WavBtn}) {
    const DWORD kind = each == button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    ::SendMessageW(each, BM_SETSTYLE, kind | BS_NOTIFY, TRUE);
  }
}

void TForm1::HandleCommand(int control_id, int notification) {
  if (notification == BN_SETFOCUS) {
    if (control_id == kQuitId) MakeDefaultButton(BoutonQuitter);
    if (control_id == kConvertId) MakeDefaultButton(WavBtn);
  } else if (notification == BN_CLICKED) {
    if (control_id == kQuitId) BoutonQuitterClick();
    if (control_id == kConvertId) WavBtnClick();
  }
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return ::DefWindowProcW(window, message, wparam, lparam);
  return form->HandleMessage(window, message, wparam, lparam);
}

LRESULT TForm1::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      HandleCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    // The form itself never keeps the focus: it goes on to the button that
    // had it last.
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && focused_button_ != nullptr) ::SetFocus(focused_button_);
      return 0;
    case WM_SETFOCUS:
      if (focused_button_ != nullptr) ::SetFocus(focused_button_);
      return 0;
    // The dialog manager asks for the default button when the focus moves
    // with Tab, and resets the buttons' styles after our own BN_SETFOCUS
    // handling; the answer keeps the focused button the default one.
    case DM_GETDEFID:
      return MAKELRESULT(::GetDlgCtrlID(focused_button_), DC_HASDEFID);
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      // Already gone: nothing left for the owner to destroy.
      static_cast<void>(window_.release());
      return ::DefWindowProcW(window, message, wparam, lparam);
    default: return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace orvatel::window
