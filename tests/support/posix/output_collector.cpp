/*
 * Waits on both streams with poll, so a child that fills one while the other is silent cannot
 * block. Bytes go to the string of the stream they came from until both descriptors are closed or
 * the deadline passes.
 */
#include "output_collector.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace orvatel::test_support {

bool CollectOutput(int out_fd, int err_fd, std::string& out, std::string& err,
                   std::optional<std::chrono::steady_clock::time_point> deadline) {
  std::array<pollfd, 2> fds{pollfd{out_fd, POLLIN, 0}, pollfd{err_fd, POLLIN, 0}};
  const std::array<std::string*, 2> sinks{&out, &err};
  char buffer[65536];
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    int timeout_ms = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        for (const pollfd& entry : fds) {
          if (entry.fd >= 0) ::close(entry.fd);
        }
        return false;
      }
      timeout_ms = static_cast<int>(left.count());
    }
    const int ready = ::poll(fds.data(), fds.size(), timeout_ms);
    if (ready < 0 && errno != EINTR) throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    // After a timeout (0) or an interrupted poll (-1) nothing is read, and the outer loop works
    // out the time left again.
    for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      // A terminal's master side reports EIO, not end of file, once its slave is closed, so errors
      // other than EINTR end the stream too.
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll ignores negative descriptors, and the outer loop ends when both are negative.
        fds[i].fd = -1;
      }
    }
  }
  return true;
}

}  // namespace orvatel::test_support
