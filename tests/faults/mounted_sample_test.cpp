// The sample file named as the output through a mount: a bind mount shows the
// same file under the same device number, an overlay mount shows a file of its
// lower layer under a device number of its own, and with xino under another file
// number too. Either way the run is refused with 32 before a byte of the output
// changes, and the sample keeps every byte. And an output on a file system too
// small for it is refused before it is touched. Mounting needs root: elsewhere
// the tests skip and say why.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "fault_fixture.hpp"

namespace orvatel::faults {
namespace {

namespace fs = std::filesystem;

class MountedSampleTest : public FaultTest {
 protected:
  void TearDown() override {
    // Lazily, so that nothing the program left open can keep a mount in place.
    for (auto at = mounts_.rbegin(); at != mounts_.rend(); ++at) ::umount2(at->c_str(), MNT_DETACH);
    FaultTest::TearDown();
  }

  // Mounts onto the folder target below the test's folder; the reason when it cannot.
  std::string Mount(const std::string& source, const std::string& target, const char* type, unsigned long flags,
                    const std::string& options = "") {
    fs::create_directories(Path(target));
    if (::mount(source.c_str(), Path(target).c_str(), type, flags, options.empty() ? nullptr : options.c_str()) != 0) {
      return "cannot mount " + target + " (" + type + "): " + std::strerror(errno);
    }
    mounts_.push_back(Path(target));
    return "";
  }

  // The sample's bytes as the file b.iff in folder.
  void PutSampleIn(const std::string& folder) {
    fs::create_directories(Path(folder));
    test_support::WriteFile(Path(folder + "/b.iff"), sample);
  }

  // Runs the conversion of input into output, both b.iff reached by other paths,
  // and checks that it is refused and the file keeps its bytes.
  void ExpectRefused(const std::string& input, const std::string& output) {
    const ProcessResult result = Run({input, output});
    ExpectFailure(result, ConvertingOutput(input, output),
                  "orvatel: cannot create '" + output + "': I/O error 32 (it is the sample file itself)\n");
    EXPECT_EQ(test_support::ReadFile(Path(input)), sample);
    EXPECT_EQ(test_support::ReadFile(Path(output)), sample);
  }

 private:
  std::vector<std::string> mounts_;
};

// The overlay's options, each over layers on two file systems of their own, as
// xino needs to tell the layers apart.
class OverlayTest : public MountedSampleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OverlayTest, MountedSampleIntoItsLowerLayer) {
  for (const char* layer : {"lower-fs", "upper-fs"}) {
    if (const std::string why = Mount("tmpfs", layer, "tmpfs", 0); !why.empty()) GTEST_SKIP() << why;
  }
  PutSampleIn("lower-fs/lower");
  fs::create_directories(Path("upper-fs/upper"));
  fs::create_directories(Path("upper-fs/work"));
  const std::string options = "lowerdir=" + Path("lower-fs/lower") + ",upperdir=" + Path("upper-fs/upper") +
                              ",workdir=" + Path("upper-fs/work") + GetParam();
  if (const std::string why = Mount("overlay", "merged", "overlay", 0, options); !why.empty()) GTEST_SKIP() << why;
  ExpectRefused("merged/b.iff", "lower-fs/lower/b.iff");
}

INSTANTIATE_TEST_SUITE_P(Options, OverlayTest, ::testing::Values("", ",xino=on", ",xino=auto", ",xino=off"),
                         [](const auto& p) {
                           const std::string option = p.param;
                           return option.empty() ? std::string("Default") : option.substr(option.find('=') + 1);
                         });

TEST_F(MountedSampleTest, BindMountedSampleIntoItsFolder) {
  PutSampleIn("real");
  // A bind mount has no file system type; the kernel ignores the one given.
  if (const std::string why = Mount(Path("real"), "view", "bind", MS_BIND); !why.empty()) GTEST_SKIP() << why;
  ExpectRefused("view/b.iff", "real/b.iff");
  ExpectRefused("real/b.iff", "view/b.iff");
}

// 2 MB of sound into a file system of 1 MiB: refused for want of room before the
// output is made or an existing one is emptied.
TEST_F(MountedSampleTest, OutputOnAFileSystemTooSmallIsRefusedBeforeItIsTouched) {
  test_support::Bytes samples(2'000'000, std::byte{0x33});
  PutSample(test_support::PcmSampleFile({}, samples));
  if (const std::string why = Mount("tmpfs", "small", "tmpfs", 0, "size=1m"); !why.empty()) GTEST_SKIP() << why;
  const test_support::Bytes kept = test_support::ToBytes("the take of yesterday");
  test_support::WriteFile(Path("small/keep.wav"), kept);
  // The existing file's page counts as free: emptying it gives it back.
  for (const auto& [output, free] : {std::pair{"small/keep.wav", "1048576"}, std::pair{"small/new.wav", "1044480"}}) {
    const ProcessResult result = Run({"in.iff", output});
    ExpectFailure(result, ConvertingOutput("in.iff", output),
                  "orvatel: cannot create '" + std::string(output) +
                      "': Disk full (the WAVE file needs 2002944 bytes; its file system has " + free + " bytes free)\n");
  }
  EXPECT_EQ(test_support::ReadFile(Path("small/keep.wav")), kept);
  EXPECT_FALSE(Exists("small/new.wav"));
}

}  // namespace
}  // namespace orvatel::faults
