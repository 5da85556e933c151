// The sample file named as the output through a mount: a bind mount shows the
// same file under the same device number, an overlay mount shows a file of its
// lower layer under a device number of its own. Either way the run is refused
// with 32 before a byte of the output changes, and the sample keeps every byte.
// Mounting needs root: elsewhere the tests skip and say why.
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

TEST_F(MountedSampleTest, OverlayMountedSampleIntoItsLowerLayer) {
  PutSampleIn("lower");
  fs::create_directories(Path("upper"));
  fs::create_directories(Path("work"));
  const std::string options =
      "lowerdir=" + Path("lower") + ",upperdir=" + Path("upper") + ",workdir=" + Path("work");
  if (const std::string why = Mount("overlay", "merged", "overlay", 0, options); !why.empty()) GTEST_SKIP() << why;
  ExpectRefused("merged/b.iff", "lower/b.iff");
}

TEST_F(MountedSampleTest, BindMountedSampleIntoItsFolder) {
  PutSampleIn("real");
  // A bind mount has no file system type; the kernel ignores the one given.
  if (const std::string why = Mount(Path("real"), "view", "bind", MS_BIND); !why.empty()) GTEST_SKIP() << why;
  ExpectRefused("view/b.iff", "real/b.iff");
  ExpectRefused("real/b.iff", "view/b.iff");
}

}  // namespace
}  // namespace orvatel::faults
