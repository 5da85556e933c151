/*
 * Ties windows and fonts to unique_ptr owners, which skip the deleter when null.
 */
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// Owning handles for the window's system objects.
namespace orvatel::window {

struct WindowDestroyer {
  // DestroyWindow fails on any thread but the window's creator, so release it there.
  void operator()(HWND window) const noexcept { ::DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct FontDeleter {
  void operator()(HFONT font) const noexcept { ::DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

}  // namespace orvatel::window
