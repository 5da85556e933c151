#pragma once

namespace orvatel::window {

// Before the application object exists: the window's sizes are pixels, so Qt
// must not scale them for the screen's resolution.
void KeepPixelSizes();

// After it exists: the application's title, which failure boxes are captioned with.
void SetApplicationTitle();

}  // namespace orvatel::window
