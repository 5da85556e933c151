#pragma once

// Where the form's controls stand and the font they are written in, the same
// for every window toolkit. Sizes are in pixels and used as they stand, whatever
// the screen's resolution.
namespace orvatel::window::form_layout {

struct Size {
  int width;
  int height;
};

// A control's place in the form's client area: its top left corner and size.
struct Bounds {
  int left;
  int top;
  int width;
  int height;

  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
};

inline constexpr Size kClientSize{372, 104};
inline constexpr Bounds kProgress{16, 16, 337, 25};

// The two buttons share a row and a size.
inline constexpr int kButtonTop = 56;
inline constexpr Size kButtonSize{137, 33};
inline constexpr Bounds kConvertButton{16, kButtonTop, kButtonSize.width, kButtonSize.height};
inline constexpr Bounds kQuitButton{216, kButtonTop, kButtonSize.width, kButtonSize.height};

// "MS Sans Serif" at 8 points on a 96 dpi screen: characters 11 pixels high.
// The font system picks the nearest family it has.
inline constexpr char kFontFamily[] = "MS Sans Serif";
inline constexpr int kFontPixelSize = 11;

}  // namespace orvatel::window::form_layout
