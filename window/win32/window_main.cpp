#include "window_main.hpp"

namespace orvatel::window {

int RunWindow() { return 0; }

}  // namespace orvatel::window
