#include "process_setup.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace orvatel::startup {
namespace {

// A standard stream and the direction it cannot be used in.
struct StandardStreamSlot {
  int fd;
  int unusable_mode;
};

// A closed standard stream gets /dev/null opened in the direction it cannot be
// used: writes to standard output then fail (EBADF) as they would on the closed
// stream, and no file of a conversion can end up on descriptor 0, 1 or 2.
void OccupyIfClosed(StandardStreamSlot slot) noexcept {
  if (::fcntl(slot.fd, F_GETFD) >= 0) return;
  const int opened = ::open("/dev/null", slot.unusable_mode);
  if (opened >= 0 && opened != slot.fd) {
    ::dup2(opened, slot.fd);
    ::close(opened);
  }
}

}  // namespace

void PrepareProcess() noexcept {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  OccupyIfClosed({.fd = STDIN_FILENO, .unusable_mode = O_WRONLY});
  OccupyIfClosed({.fd = STDOUT_FILENO, .unusable_mode = O_RDONLY});
  OccupyIfClosed({.fd = STDERR_FILENO, .unusable_mode = O_WRONLY});
}

}  // namespace orvatel::startup
