#include "long_names.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvatel {
namespace {

const std::wstring kLongFolder(300, L'd');

TEST(SystemNameTest, ShortNamesGoAsTheyAre) {
  for (const std::wstring name : {L"in.iff", L"C:\\music\\in.iff", L"NUL", L"in.iff. ", L"sub/../in.iff"}) {
    EXPECT_EQ(SystemName(name), name);
  }
}

TEST(SystemNameTest, LongNamesGoAsFullPathsBehindThePrefix) {
  EXPECT_EQ(SystemName(L"C:\\" + kLongFolder + L"\\in.iff"), L"\\\\?\\C:\\" + kLongFolder + L"\\in.iff");
  // Forward slashes and dot folders are resolved first: behind the prefix the
  // system would take them literally.
  EXPECT_EQ(SystemName(L"C:/" + kLongFolder + L"/x/../in.iff"), L"\\\\?\\C:\\" + kLongFolder + L"\\in.iff");
  EXPECT_EQ(SystemName(L"\\\\server\\share\\" + kLongFolder + L"\\in.iff"),
            L"\\\\?\\UNC\\server\\share\\" + kLongFolder + L"\\in.iff");
  const std::wstring prefixed = L"\\\\?\\C:\\" + kLongFolder + L"\\in.iff";
  EXPECT_EQ(SystemName(prefixed), prefixed);
  // The device namespace takes no more than an ordinary path.
  EXPECT_EQ(SystemName(L"\\\\.\\C:\\" + kLongFolder + L"\\x\\..\\in.iff"), prefixed);
}

TEST(SystemNameTest, LongRelativeNamesStartFromTheCurrentFolder) {
  const std::wstring name = SystemName(kLongFolder + L"\\in.iff");
  EXPECT_TRUE(name.starts_with(L"\\\\?\\")) << name.size();
  EXPECT_TRUE(name.ends_with(L"\\" + kLongFolder + L"\\in.iff"));
}

}  // namespace
}  // namespace orvatel
