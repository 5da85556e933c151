#include "process_setup.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace orvatel::startup {
namespace {

// A closed standard stream gets /dev/null opened in the direction it cannot be
// used: writes to standard output then fail (EBADF) as they would on the closed
// stream, and no file of a conversion can end up on descriptor 0, 1 or 2.
void OccupyIfClosed(int fd, int unusable_mode) noexcept {
  if (::fcntl(fd, F_GETFD) >= 0) return;
  const int opened = ::open("/dev/null", unusable_mode);
  if (opened >= 0 && opened != fd) {
    ::dup2(opened, fd);
    ::close(opened);
  }
}

}  // namespace

void PrepareProcess() noexcept {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  OccupyIfClosed(STDIN_FILENO, O_WRONLY);
  OccupyIfClosed(STDOUT_FILENO, O_RDONLY);
  OccupyIfClosed(STDERR_FILENO, O_WRONLY);
}

}  // namespace orvatel::startup
