// The standard file dialogs of the application: modal, on the calling
// thread, reporting the chosen path through a Filename.
#pragma once

#include <string>

namespace tz2 {

class Filename;

// The standard open-file dialog titled "Load" (the file must exist). On
// confirmation the chosen path gets forward slashes and goes through
// stripProgramFolder before it becomes the full path of `out`; true. Cancel
// answers false and leaves `out` unchanged. Modal: blocks the calling thread.
// The file-type text is not used.
bool showLoadFileDialog(Filename& out, const std::wstring& fileType);

// The same dialog titled "Save", without the must-exist condition; the chosen
// path only gets forward slashes.
bool showSaveFileDialog(Filename& out, const std::wstring& fileType);

} // namespace tz2
