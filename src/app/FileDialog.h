// The standard file dialogs of the application: modal, on the calling
// thread, reporting the chosen path through a Filename.
#pragma once

#include <string>
#include <vector>

namespace tz2 {

class Filename;

// One entry of a file dialog's type list: its name and its pattern
// ("Qv", "*.qv").
struct FileFilter {
    std::wstring name;
    std::wstring pattern;
};

// The filters as the file dialogs take them: name and pattern each closed by
// a zero, the whole closed by one more; empty for none.
std::wstring fileDialogFilter(const std::vector<FileFilter>& filters);

// Both are owned by the calling thread's box owner (`tz2::getBoxOwner`).
//
// The standard open-file dialog titled "Load" (the file must exist). On
// confirmation the chosen path gets forward slashes and goes through
// stripProgramFolder before it becomes the full path of `out`; true. Cancel
// answers false and leaves `out` unchanged. Modal: blocks the calling thread.
// The file-type text is not used; `filters` are offered in their order, the
// first chosen (none: every file shows).
bool showLoadFileDialog(Filename& out, const std::wstring& fileType, const std::vector<FileFilter>& filters = {});

// The same dialog titled "Save", without the must-exist condition; the chosen
// path only gets forward slashes.
bool showSaveFileDialog(Filename& out, const std::wstring& fileType);

} // namespace tz2
