#pragma once

#include <chrono>
#include <string>

// A pipe from a child process to this one: the child writes into its end, this
// process reads the other with overlapped reads, so that two pipes are drained
// side by side by one thread and a deadline bounds the wait.
namespace orvatel::test_support {

class InboundPipe {
 public:
  InboundPipe();
  ~InboundPipe();
  InboundPipe(const InboundPipe&) = delete;
  InboundPipe& operator=(const InboundPipe&) = delete;

  // The inheritable handle the child writes to.
  void* child_end() const noexcept { return child_end_; }
  // Drops this process's copy of the child's end once the child holds it, so
  // that the pipe reports its end when the child's copy closes.
  void CloseChildEnd() noexcept;
  void* reading_end() const noexcept { return reading_end_; }

 private:
  void* reading_end_ = nullptr;
  void* child_end_ = nullptr;
};

// Reads both pipes until each reports its end, appending to out and err. Gives
// up once the deadline passes and returns false; true when both ended in time.
bool CollectUntil(InboundPipe& out_pipe, InboundPipe& err_pipe, std::string& out, std::string& err,
                  std::chrono::steady_clock::time_point deadline);

}  // namespace orvatel::test_support
