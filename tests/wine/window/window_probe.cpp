// Reads the state of the conversion window and of its message boxes from
// outside, the way an accessibility tool would, for the tests that drive the
// window with the keyboard and the mouse. Prints one "name=value" line per
// property, in UTF-8.
//
//   window_probe form    the form: caption, sizes, styles, focus, default
//                        button, progress bar, and each control in order
//   window_probe boxes   every message box up: caption, owner, text, bounds
//   window_probe focus   the foreground window's caption and bounds, and the
//                        text of the control that has the keyboard focus there
//
// Bounds are left,top,widthxheight on the screen, frame included.
//
// Exit code 0; 2 when there is no form (form) or no message box (boxes).
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr UINT kReplyTimeoutMs = 3000;
// The message box's text control, in Windows and in Wine.
constexpr int kMessageBoxTextId = 0xFFFF;

std::string Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
  return bytes;
}

// Line ends shown as "\n" so that every property stays on one line.
std::string OneLine(std::wstring_view text) {
  std::string line;
  for (const char c : Utf8(text)) {
    if (c == '\r') continue;
    if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  return line;
}

void Print(std::string_view name, std::string_view value) {
  std::string line(name);
  line += '=';
  line += value;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void Print(std::string_view name, long long value) { Print(name, std::to_string(value)); }

// left,top,widthxheight on the screen.
void PrintBounds(std::string_view name, HWND window) {
  RECT bounds{};
  ::GetWindowRect(window, &bounds);
  Print(name, std::to_string(bounds.left) + ',' + std::to_string(bounds.top) + ',' +
                  std::to_string(bounds.right - bounds.left) + 'x' + std::to_string(bounds.bottom - bounds.top));
}

// WM_GETTEXT rather than GetWindowText, which does not ask a control of
// another process for what it shows now.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &length)) return {};
  std::vector<wchar_t> text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        kReplyTimeoutMs, &copied);
  return std::wstring(text.data(), copied);
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  ::GetClassNameW(window, name, 256);
  return name;
}

LONG_PTR StyleOf(HWND window) { return ::GetWindowLongPtrW(window, GWL_STYLE); }

LRESULT Ask(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kReplyTimeoutMs, &result);
  return static_cast<LRESULT>(result);
}

HWND FocusOfThreadOf(HWND window) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &thread)) return nullptr;
  return thread.hwndFocus;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

bool IsDefaultButton(HWND control) {
  return ClassOf(control) == L"Button" && (StyleOf(control) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// class|text|left,top,widthxheight|tabstop=0 or 1, in the form's client
// coordinates; the children come in creation order, which is the tab order.
std::string DescribeControl(HWND form, HWND control) {
  RECT bounds{};
  ::GetWindowRect(control, &bounds);
  ::MapWindowPoints(HWND_DESKTOP, form, reinterpret_cast<POINT*>(&bounds), 2);
  char geometry[64];
  std::snprintf(geometry, sizeof geometry, "%ld,%ld,%ldx%ld", bounds.left, bounds.top, bounds.right - bounds.left,
                bounds.bottom - bounds.top);
  return Utf8(ClassOf(control)) + '|' + OneLine(TextOf(control)) + '|' + geometry +
         "|tabstop=" + ((StyleOf(control) & WS_TABSTOP) != 0 ? "1" : "0");
}

int ProbeForm() {
  const HWND form = ::FindWindowW(L"TForm1", nullptr);
  if (form == nullptr) return 2;
  Print("caption", OneLine(TextOf(form)));
  RECT client{};
  ::GetClientRect(form, &client);
  Print("client", std::to_string(client.right) + 'x' + std::to_string(client.bottom));
  POINT origin{0, 0};
  ::ClientToScreen(form, &origin);
  Print("client_origin", std::to_string(origin.x) + ',' + std::to_string(origin.y));
  PrintBounds("bounds", form);

  const LONG_PTR style = StyleOf(form);
  const LONG_PTR ex_style = ::GetWindowLongPtrW(form, GWL_EXSTYLE);
  Print("title_bar", (style & WS_CAPTION) == WS_CAPTION);
  Print("system_menu", (style & WS_SYSMENU) != 0);
  Print("minimize_box", (style & WS_MINIMIZEBOX) != 0);
  Print("maximize_box", (style & WS_MAXIMIZEBOX) != 0);
  Print("sizing_border", (style & WS_THICKFRAME) != 0);
  Print("modal_frame", (ex_style & WS_EX_DLGMODALFRAME) != 0);
  Print("app_window", (ex_style & WS_EX_APPWINDOW) != 0);
  Print("child_window", (style & WS_CHILD) != 0);

  Print("enabled", ::IsWindowEnabled(form) != FALSE);
  Print("foreground", ::GetForegroundWindow() == form);
  const HWND focus = FocusOfThreadOf(form);
  Print("focus", focus != nullptr && ::IsChild(form, focus) ? OneLine(TextOf(focus)) : "");

  for (const HWND control : ChildrenOf(form)) {
    if (IsDefaultButton(control)) Print("default", OneLine(TextOf(control)));
    if (ClassOf(control) == PROGRESS_CLASSW) {
      Print("progress", Ask(control, PBM_GETPOS));
      Print("range", std::to_string(Ask(control, PBM_GETRANGE, TRUE)) + ".." +
                         std::to_string(Ask(control, PBM_GETRANGE, FALSE)));
    }
  }
  for (const HWND control : ChildrenOf(form)) Print("control", DescribeControl(form, control));
  return 0;
}

BOOL CALLBACK CollectMessageBox(HWND window, LPARAM boxes) {
  if (::IsWindowVisible(window) && ClassOf(window) == L"#32770" && ::GetDlgItem(window, kMessageBoxTextId) != nullptr) {
    reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
  }
  return TRUE;
}

int ProbeBoxes() {
  std::vector<HWND> boxes;
  ::EnumWindows(CollectMessageBox, reinterpret_cast<LPARAM>(&boxes));
  if (boxes.empty()) return 2;
  const HWND form = ::FindWindowW(L"TForm1", nullptr);
  for (const HWND box : boxes) {
    Print("caption", OneLine(TextOf(box)));
    const HWND owner = ::GetWindow(box, GW_OWNER);
    Print("owner", owner == nullptr ? "none" : owner == form ? "form" : "other");
    Print("text", OneLine(TextOf(::GetDlgItem(box, kMessageBoxTextId))));
    PrintBounds("bounds", box);
  }
  return 0;
}

int ProbeFocus() {
  const HWND foreground = ::GetForegroundWindow();
  if (foreground == nullptr) return 0;
  Print("window", OneLine(TextOf(foreground)));
  PrintBounds("bounds", foreground);
  const HWND focus = FocusOfThreadOf(foreground);
  Print("focus", focus != nullptr ? OneLine(TextOf(focus)) : "");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view what = argc == 2 ? argv[1] : "";
  if (what == "form") return ProbeForm();
  if (what == "boxes") return ProbeBoxes();
  if (what == "focus") return ProbeFocus();
  std::fputs("usage: window_probe form|boxes|focus\n", stderr);
  return 64;
}
