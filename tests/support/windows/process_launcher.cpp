#include "process_launcher.hpp"

#include <windows.h>

#include <stdexcept>

#include "pipe_collector.hpp"

namespace orvatel::test_support {
namespace {

// Closes a handle when it goes out of scope.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = nullptr) noexcept : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~OwnedHandle() { Reset(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const noexcept { return handle_; }
  void Reset() noexcept {
    if (handle_ != nullptr) ::CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_;
};

OwnedHandle InheritableNullDevice() {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return OwnedHandle(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                   OPEN_EXISTING, 0, nullptr));
}

// The writing end of a pipe nobody reads: its reading end is closed at once.
OwnedHandle PipeWithoutReader() {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (!::CreatePipe(&reading, &writing, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
  ::CloseHandle(reading);
  return OwnedHandle(writing);
}

unsigned long Milliseconds(std::chrono::steady_clock::duration duration) {
  const auto count = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
  return count <= 0 ? 0 : static_cast<unsigned long>(count);
}

}  // namespace

LaunchResult RunCommandLine(const std::filesystem::path& program, std::wstring_view command_line,
                            const LaunchOptions& options) {
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  InboundPipe out_pipe;
  InboundPipe err_pipe;
  const OwnedHandle input = InheritableNullDevice();
  const OwnedHandle broken =
      options.standard_output == StandardOutput::BrokenPipe ? PipeWithoutReader() : OwnedHandle();

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdError = err_pipe.child_end();
  switch (options.standard_output) {
    case StandardOutput::Pipe: startup.hStdOutput = out_pipe.child_end(); break;
    case StandardOutput::Closed: startup.hStdOutput = nullptr; break;
    case StandardOutput::BrokenPipe: startup.hStdOutput = broken.get(); break;
  }

  // CreateProcessW may write into the command line, so it gets a copy. No console:
  // the program sees only the handles given here. (With CREATE_NO_WINDOW Wine
  // gives it a console without a window, and a handle to that console where
  // standard output was left out.)
  std::wstring line(command_line);
  const std::wstring folder = options.working_directory.wstring();
  PROCESS_INFORMATION started{};
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
    throw std::runtime_error("cannot start " + program.string() + ": error " + std::to_string(::GetLastError()));
  }
  const OwnedHandle process(started.hProcess);
  ::CloseHandle(started.hThread);
  // Only the program holds the writing ends now: the pipes end when it does.
  out_pipe.CloseChildEnd();
  err_pipe.CloseChildEnd();

  LaunchResult result;
  const bool drained = CollectUntil(out_pipe, err_pipe, result.out, result.err, deadline);
  if (!drained || ::WaitForSingleObject(process.get(), Milliseconds(deadline - std::chrono::steady_clock::now())) !=
                      WAIT_OBJECT_0) {
    result.timed_out = true;
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), 10'000);
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process.get(), &code);
  result.exit_code = code;
  return result;
}

}  // namespace orvatel::test_support
