#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

namespace orvatel {

// Which file an open descriptor designates, whatever name reached it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file open on fd; nothing when fstat fails (errno tells why).
inline std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace orvatel
