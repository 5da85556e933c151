#include "message_boxes.hpp"

#include <string>

#include "wide_text.hpp"
#include "window_texts.hpp"

namespace orvatel::window {
namespace {

UINT IconStyle(texts::BoxIcon icon) {
  switch (icon) {
    case texts::BoxIcon::Warning: return MB_ICONWARNING;
    case texts::BoxIcon::Stop: return MB_ICONERROR;
    case texts::BoxIcon::None: break;
  }
  return 0;
}

// Keeps a window disabled for as long as it lives, then enables it and
// brings it back in front: when the box closed, the system could not hand the
// activation back to a disabled window.
class DisabledWhileAlive {
 public:
  explicit DisabledWhileAlive(HWND window) : window_(window) { ::EnableWindow(window_, FALSE); }
  ~DisabledWhileAlive() {
    ::EnableWindow(window_, TRUE);
    ::SetForegroundWindow(window_);
  }
  DisabledWhileAlive(const DisabledWhileAlive&) = delete;
  DisabledWhileAlive& operator=(const DisabledWhileAlive&) = delete;

 private:
  HWND window_;
};

}  // namespace

void ShowOutcomeBox(HWND form, Outcome outcome) {
  const texts::OutcomeBox shown = texts::OutcomeBoxFor(outcome);
  const std::wstring text = WideFromUtf8(shown.text);
  const std::wstring caption = WideFromUtf8(shown.caption);
  ::MessageBoxW(form, text.c_str(), caption.c_str(), MB_OK | IconStyle(shown.icon));
}

void ShowFailureBox(HWND form, std::string_view words, std::string_view explanation) {
  std::wstring text = WideFromUtf8(texts::FailureText(words));
  if (!explanation.empty()) text += L"\n\n" + WideFromUtf8(explanation);
  const std::wstring caption = WideFromUtf8(texts::kApplicationTitle);
  // An unowned box does not disable the form by itself.
  const DisabledWhileAlive disabled(form);
  ::MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace orvatel::window
