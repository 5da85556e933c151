// Stands in for the window module in the tests of how the program finds it:
// says where it was loaded from and returns a code of its own.

#include <dlfcn.h>

#include <cstdio>

#ifdef WITHOUT_ENTRY_POINT
extern "C" __attribute__((visibility("default"))) int something_else() { return 0; }
#else
extern "C" __attribute__((visibility("default"))) int orvatel_window_main(int argc, char** argv, void (*)(const char*)) {
  Dl_info info{};
  ::dladdr(reinterpret_cast<void*>(&orvatel_window_main), &info);
  std::printf("fake window from %s, %d argument(s), program %s\n", info.dli_fname, argc, argv[0]);
  return 42;
}
#endif
