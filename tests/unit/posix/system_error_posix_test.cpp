#include "system_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace orvatel {
namespace {

TEST(SystemErrorTest, ErrnoValuesMapToCodes) {
  const std::pair<int, int> table[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5}, {EPERM, 5},
      {EROFS, 5},  {EISDIR, 5},  {ENOSPC, 101},     {EDQUOT, 101}, {EFBIG, 101}, {ESPIPE, ESPIPE}, {ENXIO, ENXIO}};
  for (const auto& [err, code] : table) EXPECT_EQ(CodeForSystemError(err), code) << err;
}

TEST(SystemErrorTest, DescribesInTheSystemsWords) { EXPECT_EQ(DescribeSystemError(ENOENT), "No such file or directory"); }

}  // namespace
}  // namespace orvatel
