#pragma once

namespace orvatel::startup {

// From here on, DLLs are loaded from the system's own folder only: never from
// the program's folder or the current one, where anyone may have left a DLL
// named like one of the system's (a Downloads folder, say). The first thing
// the program does; the window's common controls and file dialogs are loaded
// only at their first use, after it, and so is everything they load.
void RestrictLibrarySearch();

}  // namespace orvatel::startup
