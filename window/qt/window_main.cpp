// The window module's entry point, the only symbol it exports. The program
// loads this module only when it is started without arguments.

#include <QApplication>

#include <cstdio>
#include <exception>
#include <optional>
#include <type_traits>

#include "application_setup.hpp"
#include "console_texts.hpp"
#include "form1.hpp"
#include "platform_start_guard.hpp"
#include "window_entry.hpp"

extern "C" __attribute__((visibility("default"))) int orvatel_window_main(
    int argc, char** argv, orvatel::window::NoWindowReport report) {
  using namespace orvatel::window;
  try {
    KeepPixelSizes();
    std::optional<PlatformStartGuard> start_guard(std::in_place, report);
    QApplication application(argc, argv);
    start_guard.reset();
    SetApplicationTitle();

    TForm1 Form1;
    Form1.show();
    // Closing the window, whichever way, ends the loop with 0.
    return QApplication::exec();
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", orvatel::texts::WindowFailedLine(failure.what()).c_str());
    return 1;
  }
}
static_assert(std::is_same_v<decltype(&orvatel_window_main), orvatel::window::WindowModuleMain>);
