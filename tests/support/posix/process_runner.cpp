/*
 * Prepares everything that may allocate or look up users first (argument and environment arrays,
 * the identity, the stream ends), then forks. The child arranges its streams, signals, user and
 * limits and calls execve, while the parent closes the ends it handed over, collects output until
 * both streams close or the timeout passes, and reaps the child. A third pipe carries errno back
 * when a step before or at exec fails, which RunProcess turns into an exception instead of a
 * result.
 */
#include "process_runner.hpp"

#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "output_collector.hpp"

extern char** environ;

namespace orvatel::test_support {
namespace {

// The parent's reading end and the child's writing end of one stream; -1 marks an end that does
// not exist or is already closed.
struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int ends[2];
  // Close-on-exec keeps these descriptors out of the program; the copies dup2 makes in the child
  // do not carry the flag and so survive exec.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  return {ends[0], ends[1]};
}

// The master side of a new pseudo-terminal in raw mode (bytes pass as written),
// and its slave side, for the child.
Pipe MakeTerminal() {
  // O_NOCTTY keeps the terminal from becoming the test's own controlling terminal.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
  }
  termios settings{};
  ::tcgetattr(master, &settings);
  ::cfmakeraw(&settings);
  ::tcsetattr(master, TCSANOW, &settings);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) throw std::runtime_error(std::string("pseudo-terminal slave: ") + std::strerror(errno));
  return {master, slave};
}

int AppendTo(const std::filesystem::path& file) {
  // O_APPEND makes each write go to the current end, so earlier content stays and two streams sent
  // to the same file do not overwrite each other.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + file.string());
  return fd;
}

Pipe MakeStandardOutput(const ProcessOptions& options) {
  switch (options.standard_output) {
    // Both ends stay -1: CollectOutput skips the stream, and BecomeProgram closes descriptor 1
    // instead of replacing it.
    case StandardOutput::Closed: return {};
    case StandardOutput::File: return {-1, AppendTo(options.output_file)};
    case StandardOutput::Terminal: return MakeTerminal();
    case StandardOutput::ReaderGone: {
      Pipe pipe = MakePipe();
      ::close(pipe.read);
      // With no reader left, the program's writes to standard output raise SIGPIPE, or fail with
      // EPIPE if it ignores that signal.
      pipe.read = -1;
      return pipe;
    }
    case StandardOutput::Pipe: break;
  }
  return MakePipe();
}

// out: standard output's ends, already made.
Pipe MakeStandardError(const ProcessOptions& options, const Pipe& out) {
  switch (options.standard_error) {
    case StandardError::Terminal: return MakeTerminal();
    case StandardError::File: return {-1, AppendTo(options.error_file)};
    case StandardError::OutputsTerminal: {
      if (options.standard_output != StandardOutput::Terminal) {
        throw std::runtime_error("standard error on standard output's terminal needs standard output on one");
      }
      // The master side is read once, as standard output.
      const int slave = ::fcntl(out.write, F_DUPFD_CLOEXEC, 0);
      if (slave < 0) throw std::runtime_error(std::string("dup: ") + std::strerror(errno));
      return {-1, slave};
    }
    case StandardError::Pipe: break;
  }
  return MakePipe();
}

struct Identity {
  uid_t user;
  gid_t group;
};

// Called before the fork, because these lookups are not async-signal-safe.
Identity Nobody() {
  const passwd* user = ::getpwnam("nobody");
  const group* group = ::getgrnam("nogroup");
  if (user == nullptr || group == nullptr) throw std::runtime_error("no user nobody or group nogroup");
  return {user->pw_uid, group->gr_gid};
}

// The variables the options set, then every inherited one they do not set anew.
std::vector<std::string> Environment(const ProcessOptions& options) {
  std::vector<std::string> variables = options.environment;
  if (!options.preload.empty()) {
    variables.push_back("LD_PRELOAD=" + options.preload.string());
    // AddressSanitizer wants to be the first library loaded; the preloaded one comes first.
    const char* asan_options = std::getenv("ASAN_OPTIONS");
    // An inherited "detect_leaks=0" becomes
    // "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0", so the caller's own settings are
    // kept.
    variables.push_back(std::string("ASAN_OPTIONS=") + (asan_options ? asan_options : "") +
                        ":verify_asan_link_order=0");
  }
  // Inherited entries are compared with the first set_anew variables alone, not with inherited
  // ones appended during the loop.
  const std::size_t set_anew = variables.size();
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view inherited = *entry;
    // The name keeps its '=', so setting "PATH=" replaces PATH but leaves a variable such as
    // PATHEXT in place.
    const std::string_view name = inherited.substr(0, inherited.find('=') + 1);
    const bool overridden = std::any_of(variables.begin(), variables.begin() + static_cast<std::ptrdiff_t>(set_anew),
                                        [name](const std::string& variable) { return variable.starts_with(name); });
    if (!overridden) variables.emplace_back(inherited);
  }
  return variables;
}

// The null-terminated array execve expects. The pointers lead into texts, which must outlive the
// result and must not be changed or resized meanwhile.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Tells the parent why the program could not be started.
[[noreturn]] void FailToStart(int exec_error_fd) {
  // Saved first, since the write below may change errno.
  const int err = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(exec_error_fd, &err, sizeof err);
  ::_exit(127);
}

// Only async-signal-safe calls from here to exec: the parent may have threads.
// identity: the user to become, or nullptr to stay who we are.
[[noreturn]] void BecomeProgram(const ProcessOptions& options, const Identity* identity, int stdout_fd,
                                int stderr_fd, int exec_error_fd, char** argv, char** envp) {
  // A failed step is reported like a failed exec, so the test gets an exception rather than a run
  // in the wrong setting.
  const auto fail = [exec_error_fd]() { FailToStart(exec_error_fd); };
  if (!options.working_directory.empty() && ::chdir(options.working_directory.c_str()) != 0) fail();
  if (::dup2(stderr_fd, STDERR_FILENO) < 0) fail();
  if (options.standard_output == StandardOutput::Closed) {
    ::close(STDOUT_FILENO);
  } else if (::dup2(stdout_fd, STDOUT_FILENO) < 0) {
    fail();
  }
  // Only the three standard streams go over, as from a shell: whatever else the test
  // runner left open would count against the open-file limit.
  ::close_range(3, ~0u, CLOSE_RANGE_CLOEXEC);
  // The program has to protect itself from these; it does not inherit the protection.
  ::signal(SIGPIPE, SIG_DFL);
  ::signal(SIGXFSZ, SIG_DFL);
  // A blocked signal mask survives exec, so it is emptied here.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (identity) {
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(identity->group) != 0 || ::setuid(identity->user) != 0) fail();
  }
  if (options.file_size_limit) {
    // Soft and hard limit are set alike, so an ordinary user's program cannot raise the limit
    // again.
    const rlimit limit{*options.file_size_limit, *options.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) fail();
  }
  if (options.open_files_limit) {
    const rlimit limit{*options.open_files_limit, *options.open_files_limit};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) fail();
  }
  ::execve(argv[0], argv, envp);
  // Reached when execve fails, as it does not return on success.
  FailToStart(exec_error_fd);
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options) {
  return RunProcess(std::vector<std::string>{program}, arguments, options);
}

ProcessResult RunProcess(const std::vector<std::string>& command, const std::vector<std::string>& arguments,
                         const ProcessOptions& options) {
  std::vector<std::string> argument_texts = command;
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment_texts = Environment(options);
  std::vector<char*> argv = Pointers(argument_texts);
  std::vector<char*> envp = Pointers(environment_texts);
  // Switching users takes root; a test already run by an ordinary user starts the program as that
  // user.
  const bool change_user = options.unprivileged && ::geteuid() == 0;
  const Identity nobody = change_user ? Nobody() : Identity{::getuid(), ::getgid()};

  const Pipe out = MakeStandardOutput(options);
  const Pipe err = MakeStandardError(options, out);
  // A successful exec closes the child's writing end, so the parent reads end of file; a failed
  // start leaves one int, the errno, in the pipe.
  const Pipe exec_error = MakePipe();

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    BecomeProgram(options, change_user ? &nobody : nullptr, out.write, err.write, exec_error.write, argv.data(),
                  envp.data());
  }

  // While the parent held a writing end open, the streams would not reach their end and
  // CollectOutput would wait until the deadline.
  for (const int end : {out.write, err.write, exec_error.write}) {
    if (end >= 0) ::close(end);
  }
  ProcessResult result;
  result.hung = !CollectOutput(out.read, err.read, result.out, result.err,
                               std::chrono::steady_clock::now() + options.timeout);
  // CollectOutput has closed the reading ends by now; the killed child is still reaped below, so
  // no zombie stays behind.
  if (result.hung) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int exec_errno = 0;
  // A full int means the start failed; zero bytes mean the program was started.
  const bool exec_failed = ::read(exec_error.read, &exec_errno, sizeof exec_errno) == sizeof exec_errno;
  ::close(exec_error.read);
  if (exec_failed) throw std::runtime_error("cannot start " + command.at(0) + ": " + std::strerror(exec_errno));
  // A child ended by a signal leaves exit_code at -1, and one that exited leaves signal at 0.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string Describe(const ProcessResult& result) {
  std::string text = result.hung ? "hung and was killed" : "exit code " + std::to_string(result.exit_code);
  if (result.signal != 0) text += ", signal " + std::to_string(result.signal);
  return text + "\n--- standard output:\n" + result.out + "\n--- standard error:\n" + result.err;
}

}  // namespace orvatel::test_support
