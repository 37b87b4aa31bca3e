// The icon's rename with its undo records, its key shortcuts, and the file's date and size.
#include "desktop/items/Icon.h"

#include "desktop/base/DesktopSettings.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/FileOperations.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/PathRules.h"
#include "fund/io/file/File.h"

#include <algorithm>

namespace {

// "notes" and "txt" give "notes.txt"; an empty extension adds no dot.
std::wstring leafOf(const std::wstring& name, const std::wstring& extension)
{
    return extension.empty() ? name : name + L"." + extension;
}

} // namespace

bool Icon::rename(const std::wstring& newName)
{
    // Scene items have no file behind them: only the label changes, with no check of the name and
    // no undo record.
    if (!isFileSystemItem()) {
        m_Label = newName;
        createLabelTexture();
        return true;
    }
    if (!m_pHost || !isValidItemName(newName)) return false;

    std::wstring name = newName, extension = m_Extension;
    const bool showExtension = m_pHost->settings.m_bShowExt;
    // With extensions shown, a typed "a.md" changes the extension as well. With them hidden,
    // "a.md" typed for a txt file is all name and gives "a.md.txt".
    if (showExtension) {
        const tz2::Filename typed(newName.c_str());
        name = typed.getName();
        extension = typed.getExtension();
    }
    // Checked again because the split and the added extension can give a name different from the
    // typed one.
    if (!isValidItemName(leafOf(name, extension))) return false;
    const tz2::Filename renamed(m_File.getDirectory(), name, extension);
    const std::wstring& oldPath = m_File.getFullPath();
    const std::wstring& newPath = renamed.getFullPath();
    // An unchanged path counts as success, without a file operation or undo record.
    if (newPath == oldPath) return true;

    std::wstring oldLabel;
    getDisplayName(oldLabel);
    // The icon's fields change only after the file was renamed, so a failure leaves them as they
    // were.
    if (!m_pHost->services.getFileOperations().renameItem(oldPath, newPath)) return false;

    // `oldPath` refers into `m_File`, which the next line overwrites; the undo record needs this
    // copy.
    const std::wstring source = oldPath;
    m_File = renamed;
    m_Extension = extension;
    m_Label = showExtension ? leafOf(name, extension) : newName;
    m_pHost->services.getFileOperationRecords().pushRename(source, newPath, oldLabel, m_Label);
    createLabelTexture();
    return true;
}

// Takes over a path the file already has: unlike `rename`, it neither touches the disk nor pushes
// an undo record.
void Icon::followRename(const std::wstring& path)
{
    if (!isFileSystemItem()) return;
    m_File = tz2::Filename(path.c_str());
    m_File.toForwardSlashes();
    m_Extension = m_File.getExtension();
    m_Label = m_File.getName();
    if (m_pHost && m_pHost->settings.m_bShowExt) m_Label = leafOf(m_Label, m_Extension);
    createLabelTexture();
}

void Icon::addKeyShortcut(int key, bool exclusive)
{
    if (std::find(m_KeyShortcuts.begin(), m_KeyShortcuts.end(), key) != m_KeyShortcuts.end()) return;
    if (exclusive) m_KeyShortcuts.clear();
    m_KeyShortcuts.push_back(key);
    updateKeyShortcutBadge();
}

void Icon::removeKeyShortcut(int key)
{
    // A key that is not held removes nothing; the badge is redrawn all the same.
    m_KeyShortcuts.erase(std::remove(m_KeyShortcuts.begin(), m_KeyShortcuts.end(), key), m_KeyShortcuts.end());
    updateKeyShortcutBadge();
}

void Icon::clearKeyShortcuts()
{
    m_KeyShortcuts.clear();
    updateKeyShortcutBadge();
}

bool Icon::readFileDate() { return tz2::getFileLastWriteTime(m_Date, m_File.getFullPath()); }

bool Icon::readFileSize()
{
    // False for folders, whose size fields stay as they are.
    if (m_Kind == IconKind::Folder) return false;
    return tz2::getFileSize(m_File.getFullPath(), m_uFileSizeHigh, m_uFileSizeLow);
}

int Icon::compareFileSize(const Icon& other) const
{
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1 with low 0
    // is 4294967296 and ranks above high 0 with low 4294967295.
    const uint64_t mine = (uint64_t(m_uFileSizeHigh) << 32) | m_uFileSizeLow;
    const uint64_t theirs = (uint64_t(other.m_uFileSizeHigh) << 32) | other.m_uFileSizeLow;
    // Compared instead of subtracted, because a 64-bit difference need not fit an int.
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}
