/*
 * Forks, turns the child into the requested program and returns what it wrote and how it ended.
 * The argument and environment arrays, the user lookup and the descriptors are prepared before the
 * fork, because the child may then use only plain system calls. A separate close-on-exec pipe
 * carries the errno of a failed step back to the parent. The parent drops its writing ends,
 * collects output until its end or the deadline, reaps the child and only then reads that pipe.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <grp.h>
#include <linux/close_range.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "output_collector.hpp"

extern char** environ;

namespace orvatel::faults {
namespace {

using Clock = std::chrono::steady_clock;

// An end of -1 does not exist; RunChild skips it when closing the writing ends.
struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  return {ends[0], ends[1]};
}

struct Identity {
  uid_t user;
  gid_t group;
};

// The master side of a new pseudo-terminal in raw mode (bytes pass as written),
// and its slave side, for the child.
Pipe MakeTerminal() {
  // O_NOCTTY keeps the terminal from becoming the test runner's controlling terminal.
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

Pipe MakeStandardError(const ChildSetup& setup) {
  switch (setup.standard_error) {
    case StandardError::Terminal: return MakeTerminal();
    case StandardError::File: {
      const int file = ::open(setup.error_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (file < 0) throw std::runtime_error("cannot create " + setup.error_file.string());
      return {-1, file};
    }
    case StandardError::Pipe: break;
  }
  return MakePipe();
}

Identity Nobody() {
  const passwd* user = ::getpwnam("nobody");
  const group* group = ::getgrnam("nogroup");
  if (user == nullptr || group == nullptr) throw std::runtime_error("no user nobody or group nogroup");
  return {user->pw_uid, group->gr_gid};
}

// True when variables sets the variable of entry ("NAME=value") anew.
bool Overridden(std::string_view entry, const std::vector<std::string>& variables) {
  // The name keeps its equals sign, so HOME=/root is matched as HOME= and a variable called
  // HOMEDIR does not count as the same.
  const std::string_view name = entry.substr(0, entry.find('=') + 1);
  return std::any_of(variables.begin(), variables.end(),
                     [name](const std::string& variable) { return variable.starts_with(name); });
}

// The pointers lead into texts, which must stay alive and unchanged until exec. The closing null
// is how execve finds the end.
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
[[noreturn]] void BecomeProgram(const ChildSetup& setup, const Identity* identity, int stdout_fd, int stderr_fd,
                                int exec_error_fd, char** argv, char** envp) {
  const auto fail = [exec_error_fd]() { FailToStart(exec_error_fd); };
  // Comes before the change of user, so it runs with the parent's rights. A relative program path
  // is then looked up from the new directory.
  if (!setup.working_directory.empty() && ::chdir(setup.working_directory.c_str()) != 0) fail();
  // dup2 leaves the copy without close-on-exec, so it survives into the program while the original
  // descriptor does not.
  if (::dup2(stderr_fd, STDERR_FILENO) < 0) fail();
  if (setup.standard_output == StandardOutput::Closed) {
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
  // The mask of blocked signals survives exec, so the program would otherwise start with that of
  // the forking thread.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (identity) {
    // The user goes last: once setuid has given up root, the groups could no longer be changed.
    if (::setgroups(0, nullptr) != 0 || ::setgid(identity->group) != 0 || ::setuid(identity->user) != 0) fail();
  }
  if (setup.file_size_limit) {
    const rlimit limit{*setup.file_size_limit, *setup.file_size_limit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) fail();
  }
  if (setup.open_files_limit) {
    const rlimit limit{*setup.open_files_limit, *setup.open_files_limit};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) fail();
  }
  ::execve(argv[0], argv, envp);
  FailToStart(exec_error_fd);
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments, const ChildSetup& setup) {
  std::vector<std::string> argument_texts{program};
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment_texts(setup.environment);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!Overridden(*entry, setup.environment)) environment_texts.emplace_back(*entry);
  }
  // Taken only once both lists are complete, because a growing vector moves its strings and would
  // leave the pointers dangling.
  std::vector<char*> argv = Pointers(argument_texts);
  std::vector<char*> envp = Pointers(environment_texts);
  // Becoming another user takes root, so for a test run by anyone else unprivileged changes
  // nothing here.
  const bool change_user = setup.unprivileged && ::geteuid() == 0;
  const Identity nobody = change_user ? Nobody() : Identity{::getuid(), ::getgid()};

  Pipe out{};
  if (setup.standard_output == StandardOutput::Pipe || setup.standard_output == StandardOutput::ReaderGone) {
    out = MakePipe();
  } else if (setup.standard_output == StandardOutput::File) {
    out.write = ::open(setup.output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out.write < 0) throw std::runtime_error("cannot create " + setup.output_file.string());
  }
  // With the reading end gone before the fork, the program's first write already meets a broken
  // pipe.
  if (setup.standard_output == StandardOutput::ReaderGone) {
    ::close(out.read);
    out.read = -1;
  }
  const Pipe err = MakeStandardError(setup);
  const Pipe exec_error = MakePipe();

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (child == 0) BecomeProgram(setup, change_user ? &nobody : nullptr, out.write, err.write, exec_error.write, argv.data(), envp.data());

  // While the parent held a writing end open, the pipes would never report their end, and the read
  // of exec_error below could block for good.
  for (const int end : {out.write, err.write, exec_error.write}) {
    if (end >= 0) ::close(end);
  }
  ChildResult result;
  result.hung = !testing::CollectOutput(out.read, err.read, result.out, result.err, Clock::now() + setup.timeout);
  if (result.hung) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int exec_errno = 0;
  // A whole int arrives only if the child failed before or at exec. Otherwise exec closed the
  // writing end and read returns 0, so a program that itself exits with 127 is not mistaken for
  // one that did not start.
  const bool exec_failed = ::read(exec_error.read, &exec_errno, sizeof exec_errno) == sizeof exec_errno;
  ::close(exec_error.read);
  if (exec_failed) throw std::runtime_error("cannot start " + program + ": " + std::strerror(exec_errno));
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string Describe(const ChildResult& result) {
  std::string text = result.hung ? "hung and was killed" : "exit code " + std::to_string(result.exit_code);
  if (result.signal != 0) text += ", signal " + std::to_string(result.signal);
  return text + "\n--- standard output:\n" + result.out + "\n--- standard error:\n" + result.err;
}

}  // namespace orvatel::faults
