/*
 * Pairs an errno value with a second number for each kind of I/O failure. ReadFault and WriteFault
 * share EIO, so just the second number, 30 or 29, tells them apart.
 */
#include <cerrno>

#include "memory_files.hpp"

namespace orvatel::test_support::causes {

Cause NotFound() { return {ErrorNumber(ENOENT), 2}; }
Cause AccessDenied() { return {ErrorNumber(EACCES), 5}; }
Cause TooManyOpenFiles() { return {ErrorNumber(EMFILE), 4}; }
Cause DiskFull() { return {ErrorNumber(ENOSPC), 101}; }
Cause ReadFault() { return {ErrorNumber(EIO), 30}; }
Cause WriteFault() { return {ErrorNumber(EIO), 29}; }
Cause NetworkDown() { return {ErrorNumber(ENETDOWN), 10050}; }
Cause NotImplemented() { return {ErrorNumber(ENOSYS), 120}; }

}  // namespace orvatel::test_support::causes
