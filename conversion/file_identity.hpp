#pragma once

#include <sys/types.h>

namespace orvatel {

// Which file an open descriptor designates, whatever name reached it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

}  // namespace orvatel
