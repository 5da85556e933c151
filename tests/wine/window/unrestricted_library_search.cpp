// For the program built without its restriction on where DLLs come from: the
// control case that shows a planted DLL would be loaded if it were not there.
#include "library_search.hpp"

namespace orvatel::startup {

void RestrictLibrarySearch() {}

}  // namespace orvatel::startup
