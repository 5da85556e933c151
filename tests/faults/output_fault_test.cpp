// Output names the program must refuse, and places it cannot write: each ends in a
// described I/O error before a byte is written, and the sample file stays as it was.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "fault_fixture.hpp"

namespace orvatel::faults {
namespace {

namespace fs = std::filesystem;

// What the output name designates after the run.
struct Left {
  enum class Kind { Nothing, File, EmptyFolder, Fifo, Socket, LinkToDevice, LinkToNothing } kind;
  Bytes bytes;  // the file's bytes, for Kind::File
};
const Left kNothing{Left::Kind::Nothing, {}};
const Left kEmptyFolder{Left::Kind::EmptyFolder, {}};
const Left kFifo{Left::Kind::Fifo, {}};
const Left kSocket{Left::Kind::Socket, {}};
const Left kLinkToDevice{Left::Kind::LinkToDevice, {}};
const Left kLinkToNothing{Left::Kind::LinkToNothing, {}};
Left FileHolding(Bytes bytes) { return {Left::Kind::File, std::move(bytes)}; }

struct OutputCase {
  const char* name;
  std::function<void(const fs::path& folder)> prepare;  // makes what the output name points at
  std::string output;                                   // the output argument
  bool unprivileged;                                    // needs an ordinary user: root ignores permissions
  std::string error_line;
  Left left;
};
// Test names show the case's name, not its bytes.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

// Leaves a Unix socket's name at path, with nobody listening.
void BindSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.native().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

class OutputFaultTest : public FaultTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputFaultTest, RefusesWithoutWriting) {
  const OutputCase& c = GetParam();
  c.prepare(dir.path());
  const std::vector<std::string> arguments{"in.iff", c.output};
  const ProcessResult result = c.unprivileged ? RunUnprivileged(arguments) : Run(arguments);

  ExpectFailure(result, ConvertingOutput("in.iff", c.output), c.error_line);
  const fs::path output = Path(c.output);
  switch (c.left.kind) {
    case Left::Kind::Nothing: EXPECT_FALSE(fs::exists(output)); break;
    case Left::Kind::File: EXPECT_EQ(test_support::ReadFile(output), c.left.bytes); break;
    case Left::Kind::EmptyFolder: EXPECT_TRUE(fs::is_directory(output) && fs::is_empty(output)); break;
    case Left::Kind::Fifo: EXPECT_TRUE(fs::is_fifo(output)); break;
    case Left::Kind::Socket: EXPECT_TRUE(fs::is_socket(output)); break;
    case Left::Kind::LinkToDevice: EXPECT_TRUE(fs::is_symlink(output) && fs::is_character_file(output)); break;
    case Left::Kind::LinkToNothing: EXPECT_TRUE(fs::is_symlink(output) && !fs::exists(output)); break;
  }
}

const Bytes kOldOutput = test_support::ToBytes("an older take, not to be touched");

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputFaultTest,
    ::testing::Values(
        OutputCase{"ReadOnlyFolder",
                   [](const fs::path& folder) {
                     fs::create_directory(folder / "locked");
                     ::chmod((folder / "locked").c_str(), 0555);
                   },
                   "locked/out.wav", true,
                   "orvatel: cannot create 'locked/out.wav': File access denied (Permission denied)\n", kNothing},
        OutputCase{"ReadOnlyExistingFile",
                   [](const fs::path& folder) {
                     test_support::WriteFile(folder / "old.wav", kOldOutput);
                     ::chmod((folder / "old.wav").c_str(), 0444);
                   },
                   "old.wav", true, "orvatel: cannot create 'old.wav': File access denied (Permission denied)\n",
                   FileHolding(kOldOutput)},
        OutputCase{"NamesAFolder", [](const fs::path& folder) { fs::create_directory(folder / "folder"); }, "folder",
                   false, "orvatel: cannot create 'folder': File access denied (Is a directory)\n", kEmptyFolder},
        // No file to write into: refused before anything reaches it (nobody reads the
        // FIFO, so written bytes would fill it and then block).
        OutputCase{"NamesAFifo", [](const fs::path& folder) { ::mkfifo((folder / "pipe").c_str(), 0644); }, "pipe",
                   false, "orvatel: cannot create 'pipe': I/O error 87 (it is a FIFO, not a file)\n", kFifo},
        OutputCase{"NamesASocket", [](const fs::path& folder) { BindSocket(folder / "socket"); }, "socket", false,
                   "orvatel: cannot create 'socket': I/O error 87 (it is a socket, not a file)\n", kSocket},
        OutputCase{"LinkToACharacterDevice",
                   [](const fs::path& folder) { fs::create_symlink("/dev/null", folder / "null.wav"); }, "null.wav",
                   false, "orvatel: cannot create 'null.wav': I/O error 87 (it is a character device, not a file)\n",
                   kLinkToDevice},
        // Planted by whoever may write the folder, where the run would make a
        // file of their choosing; cp refuses it too.
        OutputCase{"LinkToAFileThatDoesNotExist",
                   [](const fs::path& folder) {
                     fs::create_directories(folder / "home/.ssh");
                     fs::create_symlink("home/.ssh/authorized_keys", folder / "intro.wav");
                   },
                   "intro.wav", false,
                   "orvatel: cannot create 'intro.wav': File access denied (it is a link to a file that does not "
                   "exist, and no file is made through one)\n",
                   kLinkToNothing},
        OutputCase{"LinkToAFolderThatDoesNotExist",
                   [](const fs::path& folder) { fs::create_symlink("gone/x.wav", folder / "intro.wav"); },
                   "intro.wav", false,
                   "orvatel: cannot create 'intro.wav': File access denied (it is a link to a file that does not "
                   "exist, and no file is made through one)\n",
                   kLinkToNothing},
        OutputCase{"HardLinkToTheSample",
                   [](const fs::path& folder) { fs::create_hard_link(folder / "in.iff", folder / "hard.wav"); },
                   "hard.wav", false,
                   "orvatel: cannot create 'hard.wav': I/O error 32 (it is the sample file itself)\n",
                   FileHolding(test_support::SmallExample())},
        OutputCase{"SymbolicLinkToTheSample",
                   [](const fs::path& folder) { fs::create_symlink("in.iff", folder / "soft.wav"); }, "soft.wav",
                   false, "orvatel: cannot create 'soft.wav': I/O error 32 (it is the sample file itself)\n",
                   FileHolding(test_support::SmallExample())}),
    [](const auto& p) { return std::string(p.param.name); });

struct StreamCase {
  const char* name;
  std::string output;
  StandardOutput standard_output;
  StandardError standard_error;
  std::string error_line;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class StandardStreamTest : public FaultTest, public ::testing::WithParamInterface<StreamCase> {};

// The program's own standard output or error as the output: the lines of the run
// would land inside the sound. Refused before a byte of the sound is written; the
// file keeps exactly the lines written to it.
TEST_P(StandardStreamTest, OwnStreamIsNeverTheOutput) {
  const StreamCase& c = GetParam();
  ProcessOptions options;
  options.standard_output = c.standard_output;
  options.output_file = Path("so.wav");
  options.standard_error = c.standard_error;
  options.error_file = Path("se.wav");
  const ProcessResult result = Run({"in.iff", c.output}, options);

  EXPECT_EQ(result.exit_code, 217) << Describe(result);
  const std::string out =
      c.standard_output == StandardOutput::File ? test_support::ReadText(Path("so.wav")) : result.out;
  const std::string err =
      c.standard_error == StandardError::File ? test_support::ReadText(Path("se.wav")) : result.err;
  const std::string before = ConvertingOutput("in.iff", c.output);
  ASSERT_TRUE(out.starts_with(before)) << out;
  EXPECT_TRUE(test_support::expected::IsRuntimeErrorLine(out.substr(before.size()))) << out;
  EXPECT_EQ(err, c.error_line);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StandardStreamTest,
    ::testing::Values(
        StreamCase{"OutputByItsName", "so.wav", StandardOutput::File, StandardError::Pipe,
                   "orvatel: cannot create 'so.wav': I/O error 32 (it is the program's standard output)\n"},
        StreamCase{"OutputAsDevStdout", "/dev/stdout", StandardOutput::File, StandardError::Pipe,
                   "orvatel: cannot create '/dev/stdout': I/O error 32 (it is the program's standard output)\n"},
        StreamCase{"ErrorAsDevStderr", "/dev/stderr", StandardOutput::Pipe, StandardError::File,
                   "orvatel: cannot create '/dev/stderr': I/O error 32 (it is the program's standard error)\n"},
        // A pipe is no file at all, as before.
        StreamCase{"OutputAPipe", "/dev/stdout", StandardOutput::Pipe, StandardError::Pipe,
                   "orvatel: cannot create '/dev/stdout': I/O error 87 (it is a FIFO, not a file)\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// With room for the sample file but not for a second file, the output cannot be
// opened: the run stops before creating it.
TEST_F(FaultTest, TooManyOpenFiles) {
  if (ORVATEL_SANITIZED) {
    // UndefinedBehaviorSanitizer probes memory through a pipe of its own before the
    // run starts: with one free descriptor it fails there, on its own account.
    GTEST_SKIP() << "the sanitizers' runtime needs two spare descriptors";
  }
  // Standard input, output and error, the sample file and the handle that asks
  // what a name designates before it is opened (which an existing output needs
  // beside the one that opens it).
  ProcessOptions options;
  options.open_files_limit = 5;
  const Bytes old_output = test_support::ToBytes("an older take");
  test_support::WriteFile(Path("out.wav"), old_output);
  const ProcessResult result = Run({"in.iff", "out.wav"}, options);
  ExpectFailure(result, ConvertingOutput("in.iff", "out.wav"),
                "orvatel: cannot create 'out.wav': Too many open files (Too many open files)\n");
  EXPECT_EQ(test_support::ReadFile(Path("out.wav")), old_output);
}

}  // namespace
}  // namespace orvatel::faults
