// The recycle bin of the tests is the build's own trash: scripts/wine-run.sh
// points XDG_DATA_HOME (where Wine keeps the freedesktop trash) into the
// build's Wine home, and `make test` empties it before the tests run. A
// test that deletes to or restores from the bin checks this first and
// refuses to run anywhere else, so it never touches a user's bin.
//
// ctest gives every test that includes this header one lock, so that no
// two of them use the bin at once (one of them empties it).
#pragma once

#include <string>

namespace tz2test {

// True when XDG_DATA_HOME lies inside the build's Wine home
// (ORVIDE_BUILD_DIR/wine/home); else false with the reason in `why`.
bool isPrivateTrash(std::string& why);

// The trash folder as a Windows path (Z: and "/"), for a look at its
// files; empty when it is not the private one.
std::wstring privateTrashFolder();

} // namespace tz2test
