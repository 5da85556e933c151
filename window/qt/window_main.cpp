// The window module's entry point, the only symbol it exports. The program
// loads this module only when it is started without arguments.

#include <QApplication>

#include <cstdio>
#include <exception>
#include <optional>

#include "application_setup.hpp"
#include "form1.hpp"
#include "platform_start_guard.hpp"

extern "C" __attribute__((visibility("default"))) int orvatel_window_main(int argc, char** argv) {
  using namespace orvatel::window;
  try {
    KeepPixelSizes();
    std::optional<PlatformStartGuard> start_guard(std::in_place);
    QApplication application(argc, argv);
    start_guard.reset();
    SetApplicationTitle();

    TForm1 Form1;
    Form1.show();
    // Closing the window, whichever way, ends the loop with 0.
    return QApplication::exec();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "orvatel: the window failed: %s\n", failure.what());
    return 1;
  }
}
