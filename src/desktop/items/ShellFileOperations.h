// The desktop's file operations through the Windows shell: the disk moves
// and new items of DiskFileOperations, the recycle bin (RecycleBin.h),
// shell moves and copies into a folder, opening a file, opening it with a
// program, and its properties dialog.
//
// Main thread, COM initialised on it (the desktop's window application
// does; tests do it themselves). The shell's questions and failures are
// owned by the window given (null: none).
#pragma once

#include "desktop/items/FileOperations.h"
#include "desktop/items/RecycleBin.h"

#include <windows.h>

class ShellFileOperations : public DiskFileOperations {
public:
    // Binds the shell's recycle bin itself, or takes the one given.
    explicit ShellFileOperations(HWND owner = nullptr, ShellLinkFactory linkFactory = &createShellLinkObject);
    ShellFileOperations(HWND owner, IShellFolder* recycleBinFolder,
                        ShellLinkFactory linkFactory = &createShellLinkObject);

    RecycleBin& getRecycleBin() { return m_RecycleBin; }

    bool hasRecycleBin() const override { return m_RecycleBin.isBound(); }
    std::vector<FileOutcome> deleteItems(const std::vector<std::wstring>& paths) override;
    bool deleteToRecycleBin(const std::wstring& path) override;
    bool restoreFromRecycleBin(const std::wstring& path) override;
    void beginRecycleBinBatch() override { m_RecycleBin.beginBatch(); }
    void endRecycleBinBatch() override { m_RecycleBin.endBatch(); }
    std::optional<size_t> restorableItems(const std::wstring& path) override;
    // The bin remembers its deletes in `file` from one run to the next.
    BinMemoryRead rememberDeletesIn(const std::wstring& file) { return m_RecycleBin.keepMemoryIn(file); }
    bool keepRecycleBinMemory() override { return m_RecycleBin.saveMemory(); }
    // From the bin's last enumeration and this seam's changes since (a
    // delete command and an undo end with one), else a look of its own.
    bool recycleBinHasItems() override;
    bool emptyRecycleBin(size_t& left) override { return m_RecycleBin.empty(left); }

    // FO_MOVE or FO_COPY with FOF_ALLOWUNDO | FOF_MULTIDESTFILES: the shell
    // asks its own questions and shows its own progress.
    FileOutcome shellMoveItem(const std::wstring& source, const std::wstring& target, bool copy) override;

    // ShellExecuteW with the default verb; above 32 counts as started.
    FileOutcome openItem(const std::wstring& path) override;
    FileOutcome openItemWith(const std::wstring& program, const std::wstring& file) override;
    // ShellExecuteExW, verb "properties", SEE_MASK_INVOKEIDLIST |
    // SEE_MASK_FLAG_NO_UI (a failure is the caller's to report).
    FileOutcome showProperties(const std::wstring& path) override;

private:
    HWND m_Owner;
    RecycleBin m_RecycleBin;
};
