#include "file_dialog.hpp"

#include <commdlg.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "bare_extension.hpp"
#include "wide_text.hpp"

namespace orvatel::window {
namespace {

// Room for the longest name the system takes (32767 characters and the end).
constexpr std::size_t kNameCapacity = 32768;

// The system's filter list: description and pattern pairs, each text ended
// by a null character, and the list by one more.
std::wstring FilterList(const texts::FileDialogTexts& dialog_texts) {
  std::wstring list = WideFromUtf8(dialog_texts.filter_description);
  list += L'\0';
  list += WideFromUtf8(dialog_texts.filter_pattern);
  list += L'\0';
  return list;  // c_str() adds the closing null character
}

// The dialog appends lpstrDefExt itself after a dot, and only its first three
// characters.
std::wstring DialogExtension(const char* extension) { return WideFromUtf8(BareExtension(extension)); }

}  // namespace

FileDialog::FileDialog(Purpose purpose, const texts::FileDialogTexts& dialog_texts, DWORD options)
    : purpose_(purpose),
      title_(WideFromUtf8(dialog_texts.title)),
      filter_(FilterList(dialog_texts)),
      default_extension_(DialogExtension(dialog_texts.default_extension)),
      options_(options) {}

bool FileDialog::Execute(HWND owner) {
  std::vector<wchar_t> name(kNameCapacity, L'\0');
  ChosenName.copy(name.data(), name.size() - 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter_.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrTitle = title_.c_str();
  dialog.Flags = options_;
  dialog.lpstrDefExt = default_extension_.c_str();

  const BOOL accepted = purpose_ == Purpose::Open ? ::GetOpenFileNameW(&dialog) : ::GetSaveFileNameW(&dialog);
  if (!accepted) {
    // Cancelling leaves no error; anything else kept the dialog from showing.
    const DWORD error = ::CommDlgExtendedError();
    if (error == 0) return false;
    char words[64];
    std::snprintf(words, sizeof words, "the file dialog cannot show (error 0x%lX)", static_cast<unsigned long>(error));
    throw std::runtime_error(words);
  }
  ChosenName = name.data();
  return true;
}

}  // namespace orvatel::window
