// A name that another program swaps between a file and a FIFO while the
// conversion runs, again and again: whatever the name designates at each moment,
// the program never opens the FIFO (which would let a writer or reader waiting
// on it go on), and a refusal names what it found. A thread on the other side of
// the FIFO waits in open() the whole time and counts every open that returns.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "fault_fixture.hpp"

namespace orvatel::faults {
namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 400;

// Makes name a symbolic link to each target in turn, each time at once (a new
// link renamed over the old one), until stopped. The name is there from the
// start, so that every run meets one target or the other.
class LinkFlipper {
 public:
  LinkFlipper(fs::path name, fs::path first, fs::path second)
      : name_((fs::create_symlink(first, name), std::move(name))), thread_([this, first, second] {
          const fs::path fresh = name_.string() + ".new";
          for (bool one = true; !stop_; one = !one) {
            fs::remove(fresh);
            fs::create_symlink(one ? first : second, fresh);
            fs::rename(fresh, name_);
          }
        }) {}
  ~LinkFlipper() {
    stop_ = true;
    thread_.join();
  }

 private:
  fs::path name_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Waits in a blocking open of the FIFO from the other side, again and again,
// and counts the opens that return: each means somebody opened the FIFO.
class FifoPeer {
 public:
  FifoPeer(fs::path fifo, int flags) : fifo_(std::move(fifo)), flags_(flags), thread_([this] {
    while (!stop_) {
      const int fd = ::open(fifo_.c_str(), flags_);
      if (fd < 0) continue;
      if (!stop_) ++opened_;
      ::close(fd);
    }
    done_ = true;
  }) {}
  // Opens the other side from here until the waiting open has returned.
  ~FifoPeer() {
    stop_ = true;
    const int other_side = (flags_ == O_RDONLY ? O_WRONLY : O_RDONLY) | O_NONBLOCK;
    while (!done_) {
      const int fd = ::open(fifo_.c_str(), other_side);
      ::usleep(1000);
      if (fd >= 0) ::close(fd);
    }
    thread_.join();
  }
  int opened() const { return opened_; }

 private:
  fs::path fifo_;
  int flags_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::atomic<int> opened_{0};
  std::thread thread_;
};

class NameRaceTest : public FaultTest {
 protected:
  void SetUp() override {
    FaultTest::SetUp();
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  }
};

TEST_F(NameRaceTest, SampleSwappedWithAFifoIsNeverOpened) {
  int converted = 0;
  int refused = 0;
  {
    FifoPeer writer(Path("pipe"), O_WRONLY);
    LinkFlipper flipper(Path("take.iff"), "in.iff", "pipe");
    for (int run = 0; run < kRuns; ++run) {
      const ProcessResult result = Run({"take.iff", "out.wav"});
      if (result.exit_code == 0) {
        ++converted;
      } else if (result.err == "orvatel: cannot open 'take.iff': File access denied (not a regular file)\n") {
        ++refused;
      } else {
        ADD_FAILURE() << Describe(result);
      }
    }
    EXPECT_EQ(writer.opened(), 0) << "the program opened the FIFO";
  }
  // Both sides of the swap were met, or the test proves nothing.
  EXPECT_GT(converted, 0);
  EXPECT_GT(refused, 0);
}

TEST_F(NameRaceTest, OutputSwappedWithAFifoIsNeverOpened) {
  test_support::WriteFile(Path("old.wav"), test_support::ToBytes("an older take"));
  int converted = 0;
  int refused = 0;
  {
    FifoPeer reader(Path("pipe"), O_RDONLY);
    LinkFlipper flipper(Path("out.wav"), "old.wav", "pipe");
    for (int run = 0; run < kRuns; ++run) {
      const ProcessResult result = Run({"in.iff", "out.wav"});
      if (result.exit_code == 0) {
        ++converted;
      } else if (result.err == "orvatel: cannot create 'out.wav': I/O error 87 (it is a FIFO, not a file)\n") {
        ++refused;
      } else {
        ADD_FAILURE() << Describe(result);
      }
    }
    EXPECT_EQ(reader.opened(), 0) << "the program opened the FIFO";
  }
  EXPECT_GT(converted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orvatel::faults
