#pragma once

namespace orvatel::startup {

// Makes every failure of the process an ordinary I/O error instead of a death by
// signal (a reader that went away, a file-size limit), and keeps the descriptors
// of closed standard streams from being reused by the files the program opens.
void PrepareProcess() noexcept;

}  // namespace orvatel::startup
