/*
 * Creates pipes whose reading ends work with overlapped reads, and drains two of them on one
 * thread. Each pipe has one read in flight and an event that signals its completion; the
 * collecting loop waits on the events of the pipes still open, takes in what arrived and starts
 * the next read. A pipe reports its end only when every copy of its writing end is closed, so
 * CloseChildEnd has to come before collecting.
 */
#include "pipe_collector.hpp"

#include <windows.h>

#include <array>
#include <atomic>
#include <stdexcept>
#include <vector>

namespace orvatel::test_support {
namespace {

// The process id keeps concurrent test processes apart, the counter the pipes within one process.
std::wstring UniquePipeName() {
  static std::atomic<unsigned> counter{0};
  return L"\\\\.\\pipe\\orvatel-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(counter++);
}

// One pipe being drained: at most one read in flight at a time.
class PendingReads {
 public:
  PendingReads(HANDLE pipe, std::string& text) : pipe_(pipe), text_(text) {
    overlapped_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (overlapped_.hEvent == nullptr) throw std::runtime_error("CreateEventW failed");
  }
  ~PendingReads() {
    // The system may still write into buffer_ and overlapped_ until the read is over, so the
    // destructor cancels it and waits before these members go away. This happens when CollectUntil
    // leaves at the deadline.
    if (in_flight_) {
      ::CancelIoEx(pipe_, &overlapped_);
      DWORD ignored = 0;
      ::GetOverlappedResult(pipe_, &overlapped_, &ignored, TRUE);
    }
    ::CloseHandle(overlapped_.hEvent);
  }
  PendingReads(const PendingReads&) = delete;
  PendingReads& operator=(const PendingReads&) = delete;

  bool ended() const noexcept { return ended_; }
  HANDLE event() const noexcept { return overlapped_.hEvent; }

  // Starts the next read; a read that completes at once is taken in too.
  void Start() {
    ::ResetEvent(overlapped_.hEvent);
    // A read that completes at once sets the event as well, so both outcomes count as in flight
    // and Finish collects the bytes in either case.
    if (::ReadFile(pipe_, buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr, &overlapped_) ||
        ::GetLastError() == ERROR_IO_PENDING) {
      in_flight_ = true;
      return;
    }
    ended_ = true;  // the writer is gone (ERROR_BROKEN_PIPE) or the pipe failed
  }

  // Called once the event is set: keeps what the read brought, starts the next.
  void Finish() {
    DWORD got = 0;
    const bool read = ::GetOverlappedResult(pipe_, &overlapped_, &got, FALSE);
    in_flight_ = false;
    if (!read) {
      ended_ = true;
      return;
    }
    // Must come before Start, whose new read reuses the same buffer.
    text_.append(buffer_.data(), got);
    Start();
  }

 private:
  HANDLE pipe_;
  std::string& text_;
  OVERLAPPED overlapped_{};
  std::array<char, 4096> buffer_{};
  bool in_flight_ = false;
  bool ended_ = false;
};

}  // namespace

InboundPipe::InboundPipe() {
  const std::wstring name = UniquePipeName();
  // FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail if the name already exists, rather than
  // joining another pipe.
  reading_end_ =
      ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                         PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 0, 65536, 0, nullptr);
  if (reading_end_ == INVALID_HANDLE_VALUE) {
    reading_end_ = nullptr;
    throw std::runtime_error("CreateNamedPipeW failed");
  }
  // Only the writing end is inheritable; a child holding the reading end too would keep it open.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  child_end_ =
      ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (child_end_ == INVALID_HANDLE_VALUE) {
    // A constructor that throws gets no destructor call, so the reading end is closed by hand
    // here.
    child_end_ = nullptr;
    ::CloseHandle(reading_end_);
    throw std::runtime_error("cannot open the writing end of a pipe");
  }
}

InboundPipe::~InboundPipe() {
  CloseChildEnd();
  if (reading_end_ != nullptr) ::CloseHandle(reading_end_);
}

void InboundPipe::CloseChildEnd() noexcept {
  if (child_end_ != nullptr) ::CloseHandle(child_end_);
  // Cleared so that a second call, such as the destructor's, does not close the handle twice.
  child_end_ = nullptr;
}

bool CollectUntil(InboundPipe& out_pipe, InboundPipe& err_pipe, std::string& out, std::string& err,
                  std::chrono::steady_clock::time_point deadline) {
  PendingReads out_reads(out_pipe.reading_end(), out);
  PendingReads err_reads(err_pipe.reading_end(), err);
  std::array<PendingReads*, 2> streams{&out_reads, &err_reads};
  for (PendingReads* stream : streams) stream->Start();
  for (;;) {
    // Rebuilt each round, so that index i of events belongs to index i of open even after one pipe
    // has ended.
    std::vector<PendingReads*> open;
    std::vector<HANDLE> events;
    for (PendingReads* stream : streams) {
      if (stream->ended()) continue;
      open.push_back(stream);
      events.push_back(stream->event());
    }
    if (open.empty()) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // The cast drops fractions: with 0.9 ms left the count is 0 and the wait is over.
    if (left.count() <= 0) return false;
    const DWORD woke = ::WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE,
                                                static_cast<DWORD>(left.count()));
    if (woke == WAIT_TIMEOUT) return false;
    if (woke >= WAIT_OBJECT_0 + events.size()) throw std::runtime_error("WaitForMultipleObjects failed");
    open[woke - WAIT_OBJECT_0]->Finish();
  }
}

}  // namespace orvatel::test_support
