#include "same_file.hpp"

#include <gtest/gtest.h>

namespace orvatel {
namespace {



// A file of 66194 bytes, number 4711 on device 2049, last changed at a moment
// with nanoseconds in it.
FileFacts Sample() {
  return FileFacts{.kind = FileKind::Regular,
                   .size = 66194,
                   .identity = FileIdentity{.volume = 2049, .file = 4711},
                   .modified = FileTime{.seconds = 1'700'000'000, .nanoseconds = 123'456'789}};
}

// The sample with one change made to its facts.
template <typename Change>
FileFacts SampleWith(Change change) {
  FileFacts facts = Sample();
  change(facts);
  return facts;
}

TEST(SameFileTest, SameDeviceAndNumberOrTheSameFileSeenThroughAMount) {
  struct Case {
    const char* what;
    FileFacts other;
    bool same;
  };
  const Case table[] = {
      {"the same device and number", Sample(), true},
      {"the same device and number, another size meanwhile", SampleWith([](FileFacts& f) { f.size = 44; }), true},
      // An overlay mount: the lower layer's file number under the mount's device.
      {"another device, same number, size and time", SampleWith([](FileFacts& f) { f.identity->volume = 44; }), true},
      {"another device, time 1 ns apart", SampleWith([](FileFacts& f) {
         f.identity->volume = 44;
         f.modified->nanoseconds += 1;
       }),
       false},
      {"another device, another size", SampleWith([](FileFacts& f) {
         f.identity->volume = 44;
         f.size = 44;
       }),
       false},
      {"another device, another number", SampleWith([](FileFacts& f) {
         f.identity->volume = 44;
         f.identity->file = 4712;
       }),
       false},
      // An overlay with xino: the lower layer's number with high bits set, so
      // another number too; either file can be the one on the overlay.
      {"another device and number on an overlay, same size and time", SampleWith([](FileFacts& f) {
         f.identity->volume = 44;
         f.identity->file = (std::uint64_t{1} << 63) | 4711;
         f.layered = true;
       }),
       true},
      {"another device and number on an overlay, time 1 ns apart", SampleWith([](FileFacts& f) {
         f.identity->volume = 44;
         f.identity->file = (std::uint64_t{1} << 63) | 4711;
         f.layered = true;
         f.modified->nanoseconds += 1;
       }),
       false},
      {"another device and number on an overlay, another size", SampleWith([](FileFacts& f) {
         f.identity->volume = 44;
         f.identity->file = 12;
         f.layered = true;
         f.size = 66195;
       }),
       false},
      // Two files of one overlay: its numbers tell them apart.
      {"same device on an overlay, another number", SampleWith([](FileFacts& f) {
         f.identity->file = 4712;
         f.layered = true;
       }),
       false},
      // A copy made with its time kept, on the same file system.
      {"same device, another number", SampleWith([](FileFacts& f) { f.identity->file = 4712; }), false},
      {"another device, time unknown", SampleWith([](FileFacts& f) {
         f.identity->volume = 44;
         f.modified.reset();
       }),
       false},
      {"identity unknown", SampleWith([](FileFacts& f) { f.identity.reset(); }), false},
  };
  for (const Case& c : table) {
    EXPECT_EQ(IsSameFile(Sample(), c.other), c.same) << c.what;
    EXPECT_EQ(IsSameFile(c.other, Sample()), c.same) << c.what << ", the other way round";
  }
}

}  // namespace
}  // namespace orvatel
