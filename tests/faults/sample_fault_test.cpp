// Sample files that are not regular files, and one too large for any WAVE file.
// None may hang the program or be read as a stream.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "fault_fixture.hpp"
#include "wave_header.hpp"

namespace orvatel::faults {
namespace {

namespace fs = std::filesystem;

void MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);  // the socket file stays; nobody listens on it
}

struct SampleCase {
  const char* name;
  std::function<void(const fs::path& folder)> prepare;
  std::string input;
  std::string error_line;
};
// Test names show the case's name, not its bytes.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class NotARegularFileTest : public FaultTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(NotARegularFileTest, RefusedWithoutHangingOrWriting) {
  GetParam().prepare(dir.path());
  const ProcessResult result = Run({GetParam().input, "out.wav"});
  EXPECT_FALSE(result.hung);
  ExpectFailure(result, ConvertingOutput(GetParam().input, "out.wav"), GetParam().error_line);
  EXPECT_FALSE(Exists("out.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, NotARegularFileTest,
    ::testing::Values(
        SampleCase{"Folder", [](const fs::path& folder) { fs::create_directory(folder / "take"); }, "take",
                   "orvatel: cannot open 'take': File access denied (Is a directory)\n"},
        // No writer will ever come: opening it the usual way would wait forever.
        SampleCase{"FifoWithoutWriter", [](const fs::path& folder) { ::mkfifo((folder / "take").c_str(), 0644); },
                   "take", "orvatel: cannot open 'take': File access denied (not a regular file)\n"},
        SampleCase{"Socket", [](const fs::path& folder) { MakeSocket(folder / "take"); }, "take",
                   "orvatel: cannot open 'take': File access denied (not a regular file)\n"},
        // An endless stream of zero bytes.
        SampleCase{"CharacterDevice", [](const fs::path&) {}, "/dev/zero",
                   "orvatel: cannot open '/dev/zero': File access denied (not a regular file)\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// A FIFO named as the sample file is refused without being opened: a writer
// waiting in open() for a reader would otherwise be let through, and get a
// broken pipe for its trouble.
TEST_F(FaultTest, FifoSampleIsNeverOpened) {
  const std::string fifo = Path("take");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  int opened[2];
  ASSERT_EQ(::pipe(opened), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // Waits until somebody opens the FIFO for reading, then says so.
    if (::open(fifo.c_str(), O_WRONLY) >= 0) (void)!::write(opened[1], "y", 1);
    ::_exit(0);
  }
  ::close(opened[1]);

  const ProcessResult result = Run({"take", "out.wav"});
  ExpectFailure(result, ConvertingOutput("take", "out.wav"),
                "orvatel: cannot open 'take': File access denied (not a regular file)\n");
  pollfd told{opened[0], POLLIN, 0};
  EXPECT_EQ(::poll(&told, 1, 200), 0) << "the program opened the FIFO";

  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  ::close(opened[0]);
}

// A sample file larger than 4 GiB, made sparse so that it costs no disk: a valid
// header, then nothing but a hole. Its output would not fit the 32-bit size fields.
class HugeSampleTest : public FaultTest {
 protected:
  // The header ends with an empty DATA chunk, so every byte after it is a sample byte
  // and the output would be exactly as long as the sample file.
  void MakeHugeSample(std::uint64_t size) {
    PutSample(test_support::PcmSampleFile({}, {}));
    ASSERT_EQ(sample.size(), 44u);
    ASSERT_EQ(::truncate(Path("in.iff").c_str(), static_cast<off_t>(size)), 0);
    ASSERT_EQ(::stat(Path("in.iff").c_str(), &before_), 0);
  }

  void TearDown() override {
    // Reading the hole back would take long: compare the header, the size, the
    // blocks on disk (still a hole) and the modification time instead.
    struct stat after {};
    ASSERT_EQ(::stat(Path("in.iff").c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before_.st_size);
    EXPECT_EQ(after.st_blocks, before_.st_blocks);
    EXPECT_EQ(after.st_mtim.tv_sec, before_.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before_.st_mtim.tv_nsec);
    ASSERT_EQ(::truncate(Path("in.iff").c_str(), static_cast<off_t>(sample.size())), 0);
    FaultTest::TearDown();
  }

  // The template with the fmt length and the format record: nothing copied, no sizes.
  Bytes HeaderOnly() const {
    return test_support::WaveHeader{.format_length = 16, .format_record = Bytes(sample.begin() + 20, sample.begin() + 36)}
        .ToBytes();
  }

  struct stat before_ {};
};

constexpr std::uint64_t kLargestWave = 0xFFFF'FFFFull;

// The size is known before the output is touched: no output is made, and an
// existing one keeps every byte.
TEST_F(HugeSampleTest, OneByteTooLargeIsRefusedBeforeTheOutputIsMade) {
  ASSERT_NO_FATAL_FAILURE(MakeHugeSample(kLargestWave + 1));
  const ProcessResult result = Run({"in.iff", "out.wav"});
  ExpectFailure(result, ConvertingOutput("in.iff", "out.wav"),
                "orvatel: cannot write 'out.wav': I/O error 223 (the WAVE file would be 4294967296 bytes; "
                "the format holds at most 4294967295)\n");
  EXPECT_FALSE(fs::exists(Path("out.wav")));
}

// The largest sample file that still fits is let through to the copy; a file-size
// limit set once the header is written stops the copy early, so that 4 GiB are
// not really written.
TEST_F(HugeSampleTest, LargestThatFitsIsCopied) {
  // The program asks for room for the whole file before it writes.
  struct statvfs space {};
  ASSERT_EQ(::statvfs(dir.path().c_str(), &space), 0);
  if (std::uint64_t{space.f_bavail} * space.f_frsize < kLargestWave) {
    GTEST_SKIP() << "needs 4 GiB free in " << dir.path() << ", where the program checks for room before it writes";
  }
  ASSERT_NO_FATAL_FAILURE(MakeHugeSample(kLargestWave));
  ProcessOptions options;
  options.preload = ORVATEL_STAND_IN;
  options.environment = {"ORVATEL_FSIZE_TRIGGER=20:1:" + std::to_string(44 + 65'536)};
  const ProcessResult result = Run({"in.iff", "out.wav"}, options);
  ExpectFailure(result, ConvertingOutput("in.iff", "out.wav"),
                "orvatel: cannot write 'out.wav': Disk full (File too large)\n");
  Bytes expected = HeaderOnly();
  expected.resize(44 + 65'536);
  EXPECT_EQ(test_support::ReadFile(Path("out.wav")), expected);
}

}  // namespace
}  // namespace orvatel::faults
