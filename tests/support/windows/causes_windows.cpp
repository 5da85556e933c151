/*
 * Pairs each Windows error number with the code the tests expect a failure to carry.
 */
#include <windows.h>

#include "memory_files.hpp"

namespace orvatel::test_support::causes {

Cause NotFound() { return {ErrorNumber(ERROR_FILE_NOT_FOUND), 2}; }
Cause AccessDenied() { return {ErrorNumber(ERROR_ACCESS_DENIED), 5}; }
Cause TooManyOpenFiles() { return {ErrorNumber(ERROR_TOO_MANY_OPEN_FILES), 4}; }
// The one pair whose halves differ: ERROR_DISK_FULL is 112 to Windows, while the expected code is
// 101.
Cause DiskFull() { return {ErrorNumber(ERROR_DISK_FULL), 101}; }
Cause ReadFault() { return {ErrorNumber(ERROR_READ_FAULT), 30}; }
Cause WriteFault() { return {ErrorNumber(ERROR_WRITE_FAULT), 29}; }
Cause NetworkDown() { return {ErrorNumber(WSAENETDOWN), 10050}; }
Cause NotImplemented() { return {ErrorNumber(ERROR_CALL_NOT_IMPLEMENTED), 120}; }

}  // namespace orvatel::test_support::causes
