// The files' open-with programs: the programs stored per extension as the menu's rows, opening the marked file with one, choosing another, removing one.
#include "desktop/core/files/DesktopFiles.h"

#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/lang/Lang.h"

#include "app/DialogCentring.h"
#include "desktop/items/Icon.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/ShellShortcut.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/TextDecoding.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <vector>

namespace {

constexpr float kOpenWithMessageMilliseconds = 2000.0f;

// The chooser's file buffer, in characters.
const DWORD kChosenPathLength = 520;

void logLine(const std::string& text) { tz2::getLogger().writeLine(text); }

// The extension programs are stored under: the first marked icon's, for
// a shortcut its target's (as the icon holds it), lower-cased. False
// without a marked file-system item or for a shortcut whose target
// could not be read.
bool openWithExtension(const std::vector<Icon*>& marked, std::wstring& extension)
{
    if (marked.empty()) return false;
    const Icon* icon = marked.front();
    if (!icon || !icon->isFileSystemItem()) return false;
    if (!icon->isLink()) {
        extension = icon->getFile().getExtension();
        return true;
    }
    // A shortcut stands for its target; one that could not be read has no
    // extension to keep programs for.
    if (icon->getLinkTarget().getFullPath().empty()) return false;
    extension = icon->getLinkTarget().getExtension();
    return true;
}

} // namespace

// The programs stored for the one marked icon's extension, then (the
// caller's) the other-program row; with no or several marked icons, or
// configprograms.ini unreadable, false: nothing to show.
bool DesktopFiles::listOpenWithPrograms(std::vector<std::wstring>& texts)
{
    texts.clear();
    if (!m_OpenWith.m_Programs.load()) return false;
    m_OpenWith.m_ProgramList.clear();
    if (m_Items.m_MarkedIcons.size() != 1) return false;
    std::wstring extension;
    if (openWithExtension(m_Items.m_MarkedIcons, extension))
        m_OpenWith.m_ProgramList = m_OpenWith.m_Programs.programsFor(extension);
    for (const std::wstring& program : m_OpenWith.m_ProgramList) {
        // Named as the platform will start it (opening brings the path to
        // that form too).
        std::wstring shown;
        if (!toPlatformPath(program, shown)) shown = program;
        texts.push_back(L"  " + tz2::Filename(shown.c_str()).getName());
    }
    return true;
}

// The marked files with the program of that row.
void DesktopFiles::openMarkedWithProgram(int row)
{
    if (row < 0 || size_t(row) >= m_OpenWith.m_ProgramList.size()) return;
    openMarkedWith(m_OpenWith.m_ProgramList[size_t(row)], false);
}

// Another program through the chooser: a shortcut gives its target (an
// unreadable one: nothing stored or opened); the program is stored for
// the extension where it can be a key with a free index, and the marked
// files are opened with it. True when they were opened.
bool DesktopFiles::chooseOtherProgram()
{
    m_Calls.setSystemCursorVisible(true);
    std::vector<wchar_t> buffer(kChosenPathLength, L'\0');
    m_IconHost.lang.selectGroup(L"openwith");
    const std::wstring title = m_IconHost.lang.getText(L"chooseprogram");
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = m_Calls.dialogOwner();
    dialog.lpstrFilter = L"Program\0*.exe\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = kChosenPathLength;
    dialog.lpstrTitle = title.c_str();
    // The dialog leaves the process's current folder alone: the program's
    // own files are found from it. Centred on the work area, as the
    // program's own dialogs are.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_DONTADDTORECENT | OFN_NOCHANGEDIR |
                   OFN_ENABLEHOOK | OFN_ENABLESIZING;
    dialog.lpfnHook = &tz2::centringFileDialogHook;
    if (!m_OpenWith.m_ChooseProgram || !m_OpenWith.m_ChooseProgram(&dialog)) return false;
    buffer.back() = L'\0';
    std::wstring program = buffer.data();
    if (program.empty()) return false;
    tz2::toForwardSlashes(program);
    if (tz2::Filename(program.c_str()).getExtension() == L"lnk") {
        const std::wstring link = program;
        program = getLinkTarget(link, nullptr, m_ShellLinkFactory);
        tz2::toForwardSlashes(program);
        if (program.empty()) {
            logLine("The chosen shortcut " + tz2::toNarrow(link) +
                    " leads nowhere that could be read: no program is stored or opened.");
            return false;
        }
    }
    // Stored and started as the platform reads it; a path that names no
    // item (a line break, a device, a stream), which the program list could
    // not even hold as one entry, is refused.
    std::wstring platform;
    if (!toPlatformPath(program, platform)) {
        logLine("The chosen program " + tz2::toNarrow(program) + " names no program: it is not stored or opened.");
        showMessage(L"programrefused", kOpenWithMessageMilliseconds);
        return false;
    }
    program = platform;
    if (!m_OpenWith.m_Programs.load()) return false;
    std::wstring extension;
    if (openWithExtension(m_Items.m_MarkedIcons, extension))
        m_OpenWith.m_Programs.add(extension, program);
    else
        logLine("The marked item has no extension to keep " + tz2::toNarrow(program) + " for: it is only opened.");
    openMarkedWith(program, false);
    return true;
}

// The row's program leaves the list of the extension (the lowest index
// holding that path); the menu is refilled by its caller.
void DesktopFiles::removeProgram(int row)
{
    if (row < 0 || size_t(row) >= m_OpenWith.m_ProgramList.size()) return;
    if (!m_OpenWith.m_Programs.load()) return;
    std::wstring extension;
    if (!openWithExtension(m_Items.m_MarkedIcons, extension)) return;
    m_OpenWith.m_Programs.remove(extension, m_OpenWith.m_ProgramList[size_t(row)]);
}
