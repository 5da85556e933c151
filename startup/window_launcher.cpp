#include "window_launcher.hpp"

namespace orvatel::startup {

// The window module is not built yet.
int LaunchWindow(int, char**) { return 0; }

}  // namespace orvatel::startup
