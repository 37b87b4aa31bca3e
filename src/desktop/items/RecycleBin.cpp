// The recycle bin through its shell folder: listing, delete, restore, empty.
#include "desktop/items/RecycleBin.h"

#include "desktop/items/LayoutCodec.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/ShellPaths.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"

#include <oleauto.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace {

// The property set of the recycle bin's own details: where an item was
// deleted from (2) and when (3).
const GUID kDisplacedProperties = {0x9b174b33, 0x40ff, 0x11d2, {0xa2, 0x7e, 0x00, 0xc0, 0x4f, 0xc3, 0x08, 0x71}};
const DWORD kDisplacedFrom = 2;
const DWORD kDisplacedDate = 3;

const FILEOP_FLAGS kDeleteFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_SILENT | FOF_NOERRORUI;

// Context-menu command ids handed out from here on; the restore command is
// the one with the verb "undelete". Wine's menu gives no verbs (and ignores
// the string verb): there Restore is the command at offset 301.
const UINT kFirstCommand = 1;
const UINT kLastCommand = 0x7FFF;
const UINT kWineRestoreOffset = 301;

struct TaskMemDeleter {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};
using IdList = std::unique_ptr<ITEMIDLIST, TaskMemDeleter>;

struct MenuDeleter {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using PopupMenu = std::unique_ptr<std::remove_pointer<HMENU>::type, MenuDeleter>;

std::wstring takeString(STRRET& value, const ITEMIDLIST* child)
{
    wchar_t* text = nullptr;
    if (FAILED(StrRetToStrW(&value, child, &text)) || !text) return std::wstring();
    std::wstring result(text);
    CoTaskMemFree(text);
    return result;
}

// The date as the details show it, read in the user's locale; the marks
// that keep its direction are dropped first.
double parseDate(const std::wstring& shown)
{
    std::wstring text;
    for (wchar_t c : shown)
        if (!(c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E))) text += c;
    DATE date = 0;
    if (text.empty() || FAILED(VarDateFromStr(const_cast<OLECHAR*>(text.c_str()), LOCALE_USER_DEFAULT, 0, &date)))
        return 0;
    return date;
}

// The last string an id list ends with: the UTF-16 units before its
// closing zeros, back to the zero before them.
std::wstring trailingName(const ITEMIDLIST* child, UINT size)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(child);
    size_t end = size >= 2 ? size - 2 : 0; // without the list's terminator
    while (end >= 2 && bytes[end - 1] == 0 && bytes[end - 2] == 0) end -= 2;
    std::wstring name;
    while (end >= 2 && name.size() < MAX_PATH) {
        const wchar_t unit = wchar_t(bytes[end - 2] | (bytes[end - 1] << 8));
        if (unit == 0) break;
        name.insert(name.begin(), unit);
        end -= 2;
    }
    return name;
}

// The index among `indices` of the newest item; the later one of equal dates.
size_t newestOf(const std::vector<RecycleBinItem>& items, const std::vector<size_t>& indices)
{
    size_t best = indices.front();
    for (size_t index : indices)
        if (items[index].deletedAt >= items[best].deletedAt) best = index;
    return best;
}

// A path's remembered items older than its newest one that left the bin
// are never reached again: a restore of the path stops at that one. Only
// it and what came after are kept, so the memory holds no more than one
// line per path beside the items still in the bin.
bool dropUnreachable(std::vector<std::wstring>& ids)
{
    for (size_t i = ids.size(); i-- > 0;)
        if (ids[i].empty()) {
            if (i == 0) return false;
            ids.erase(ids.begin(), ids.begin() + std::ptrdiff_t(i));
            return true;
        }
    return false;
}

} // namespace

RecycleBin::RecycleBin()
{
    tz2::ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.outParam())) || !desktop) return;
    ITEMIDLIST* location = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_BITBUCKET, &location)) || !location) return;
    IdList owned(location);
    if (FAILED(
            desktop->BindToObject(location, nullptr, IID_IShellFolder2, reinterpret_cast<void**>(m_Folder.outParam()))))
        m_Folder.reset();
    findColumns();
}

RecycleBin::RecycleBin(IShellFolder* folder)
{
    if (folder && FAILED(folder->QueryInterface(IID_IShellFolder2, reinterpret_cast<void**>(m_Folder.outParam()))))
        m_Folder.reset();
    findColumns();
}

void RecycleBin::findColumns()
{
    if (!m_Folder) return;
    for (UINT column = 0; column < 32; ++column) {
        SHCOLUMNID id = {};
        if (FAILED(m_Folder->MapColumnToSCID(column, &id))) break;
        if (!IsEqualGUID(id.fmtid, kDisplacedProperties)) continue;
        if (id.pid == kDisplacedFrom) m_OriginColumn = column;
        if (id.pid == kDisplacedDate) m_DateColumn = column;
    }
}

bool RecycleBin::readItem(const ITEMIDLIST* child, RecycleBinItem& item) const
{
    STRRET value = {};
    if (FAILED(m_Folder->GetDisplayNameOf(child, SHGDN_INFOLDER, &value))) return false;
    std::wstring name = takeString(value, child);
    // The shown name may lack the extension its file in the bin keeps.
    value = {};
    std::wstring parsingName;
    if (SUCCEEDED(m_Folder->GetDisplayNameOf(child, SHGDN_FORPARSING, &value))) {
        parsingName = takeString(value, child);
        std::wstring extension;
        if (tz2::getExtension(extension, parsingName) && extension.size() < 7) {
            const std::wstring suffix = L"." + extension;
            if (name.size() <= suffix.size() ||
                CompareStringOrdinal(name.c_str() + name.size() - suffix.size(), int(suffix.size()), suffix.c_str(),
                                     int(suffix.size()), TRUE) != CSTR_EQUAL)
                name += suffix;
        }
    }
    SHELLDETAILS details = {};
    if (FAILED(m_Folder->GetDetailsOf(child, m_OriginColumn, &details))) return false;
    std::wstring folder = takeString(details.str, child);
    if (name.empty() || folder.empty()) return false;
    if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    item.originalPath = folder + name;
    details = {};
    const std::wstring date =
        SUCCEEDED(m_Folder->GetDetailsOf(child, m_DateColumn, &details)) ? takeString(details.str, child) : L"";
    item.deletedAt = parseDate(date);
    const UINT size = ILGetSize(child);
    item.identity = parsingName + L"|" + trailingName(child, size) + L"|" + item.originalPath + L"|" + date;
    item.idList.assign(reinterpret_cast<const char*>(child), size);
    return true;
}

bool RecycleBin::enumerate(std::vector<RecycleBinItem>& items)
{
    if (!m_Folder) return false;
    tz2::ComPtr<IEnumIDList> items_;
    const HRESULT result =
        m_Folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, items_.outParam());
    ++m_ReadCount;
    if (FAILED(result)) return false;
    items.clear();
    if (!items_) return result == S_FALSE;
    ITEMIDLIST* child = nullptr;
    ULONG fetched = 0;
    while (items_->Next(1, &child, &fetched) == S_OK && child) {
        IdList owned(child);
        RecycleBinItem item;
        if (readItem(child, item)) items.push_back(std::move(item));
        child = nullptr;
    }
    return true;
}

bool RecycleBin::readItems(std::vector<RecycleBinItem>& items)
{
    std::vector<RecycleBinItem> read;
    if (!enumerate(read)) return false;
    items = std::move(read);
    return true;
}

bool RecycleBin::hasItems() const
{
    if (!m_Folder) return false;
    tz2::ComPtr<IEnumIDList> items;
    if (m_Folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN,
                              items.outParam()) != S_OK ||
        !items)
        return false;
    ITEMIDLIST* child = nullptr;
    ULONG fetched = 0;
    if (items->Next(1, &child, &fetched) != S_OK || !child) return false;
    CoTaskMemFree(child);
    return true;
}

bool RecycleBin::getKnownItemCount(size_t& count) const
{
    if (!m_KnownCount) return false;
    count = *m_KnownCount;
    return true;
}

bool RecycleBin::refresh(std::vector<size_t>* unmatched)
{
    Listing fresh;
    if (!enumerate(fresh.items)) return false;
    fresh.gone.assign(fresh.items.size(), false);
    for (size_t i = 0; i < fresh.items.size(); ++i) {
        fresh.byPath[pathKey(fresh.items[i].originalPath)].push_back(i);
        fresh.byIdentity.emplace(fresh.items[i].identity, i);
    }
    // Each pending delete takes the newest item of its path that was not
    // there before it and that no delete took yet.
    std::unordered_set<std::wstring> taken;
    for (const auto& entry : m_Remembered)
        for (const std::wstring& id : entry.second)
            if (!id.empty()) taken.insert(id);
    for (const PendingDelete& pending : m_Pending) {
        std::vector<size_t> candidates;
        const auto found = fresh.byPath.find(pending.key);
        if (found != fresh.byPath.end())
            for (size_t index : found->second) {
                const std::wstring& identity = fresh.items[index].identity;
                if (!pending.before.count(identity) && !taken.count(identity)) candidates.push_back(index);
            }
        if (candidates.empty()) {
            if (unmatched) unmatched->push_back(pending.slot);
            continue;
        }
        const std::wstring& identity = fresh.items[newestOf(fresh.items, candidates)].identity;
        taken.insert(identity);
        m_Remembered[pending.key].push_back(identity);
        m_bMemoryChanged = true;
    }
    m_Pending.clear();
    // What left the bin otherwise (another program restored or erased it)
    // stays remembered as gone: the restore that wants it refuses, rather
    // than taking a namesake in its place. Its identity is let go, since a
    // later item of the path may look just like it.
    for (auto& entry : m_Remembered)
        for (std::wstring& id : entry.second)
            if (!id.empty() && !fresh.byIdentity.count(id)) {
                id.clear();
                m_bMemoryChanged = true;
            }
    for (auto& entry : m_Remembered)
        if (dropUnreachable(entry.second)) m_bMemoryChanged = true;
    m_KnownCount = fresh.items.size();
    m_Listing = std::move(fresh);
    if (m_bInBatch) m_bReadInBatch = true;
    return true;
}

FileOutcome RecycleBin::deleteItem(const std::wstring& path)
{
    std::wstring list;
    if (FileOutcome outcome = outcomeOfShellPath(buildShellList({path}, list)); outcome != FileOutcome::Done)
        return outcome;
    if (!m_Folder) return FileOutcome::Failed;
    if (!tz2::fileExists(path)) return FileOutcome::Missing;
    // What the bin held of this path before: the first delete of this
    // object's life looks once.
    PendingDelete pending;
    pending.key = pathKey(path);
    pending.slot = 0;
    // A delete of this path still unmatched made an item that the last
    // look does not show: without a fresh look first, the next look could
    // not tell the two items apart, and would give the older delete the
    // newer item.
    const bool unmatched = std::any_of(m_Pending.begin(), m_Pending.end(),
                                       [&](const PendingDelete& earlier) { return earlier.key == pending.key; });
    if ((!m_Listing || unmatched) && !refresh()) return FileOutcome::Failed;
    settleMemory();
    // Items this object took out since are there no more: under Wine a new
    // item of the path may look just like one of them.
    const auto found = m_Listing->byPath.find(pending.key);
    if (found != m_Listing->byPath.end())
        for (size_t index : found->second)
            if (!m_Listing->gone[index]) pending.before.insert(m_Listing->items[index].identity);

    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = kDeleteFlags;
    const int result = SHFileOperationW(&operation);
    const bool stillThere = tz2::fileExists(path);
    if (result == 0 && !operation.fAnyOperationsAborted && !stillThere) {
        m_Pending.push_back(std::move(pending));
        if (m_KnownCount) ++*m_KnownCount;
        return FileOutcome::Done;
    }
    if (stillThere && operation.fAnyOperationsAborted) return FileOutcome::Kept;
    return FileOutcome::Failed;
}

std::vector<FileOutcome> RecycleBin::deleteItems(const std::vector<std::wstring>& paths)
{
    std::vector<FileOutcome> outcomes;
    outcomes.reserve(paths.size());
    // Deletes still unmatched from earlier are matched by this look too.
    for (PendingDelete& pending : m_Pending) pending.slot = SIZE_MAX;
    // Where the bin held, or this object remembers or has yet to match,
    // items of a path, the last look may be stale (another program restored
    // one, and Wine names the next item of the path alike): a fresh look
    // first tells what was there.
    bool known = false;
    for (const std::wstring& path : paths) {
        const std::wstring key = pathKey(path);
        if (m_Listing && (m_Listing->byPath.count(key) || m_Remembered.count(key))) known = true;
        for (const PendingDelete& pending : m_Pending)
            if (pending.key == key) known = true;
    }
    if (known) refresh();
    for (size_t i = 0; i < paths.size(); ++i) {
        outcomes.push_back(deleteItem(paths[i]));
        if (outcomes.back() == FileOutcome::Done) m_Pending.back().slot = i;
    }
    std::vector<size_t> unmatched;
    if (!m_Pending.empty() && refresh(&unmatched))
        for (size_t slot : unmatched)
            if (slot < outcomes.size()) outcomes[slot] = FileOutcome::DeletedForGood;
    settleMemory();
    return outcomes;
}

bool RecycleBin::lookFor(const std::wstring& key)
{
    // Inside a batch one enumeration serves every restore, unless a delete
    // of this path came after it (its item is not in that enumeration).
    bool fresh = m_bInBatch && m_bReadInBatch && m_Listing;
    for (const PendingDelete& pending : m_Pending)
        if (pending.key == key) fresh = false;
    return fresh || refresh();
}

bool RecycleBin::countRestorable(const std::wstring& path, size_t& count)
{
    count = 0;
    if (!m_Folder) return false;
    const std::wstring key = pathKey(path);
    if (!lookFor(key)) return false;
    settleMemory();
    const auto found = m_Listing->byPath.find(key);
    if (found == m_Listing->byPath.end()) return true;
    size_t present = 0;
    for (size_t index : found->second)
        if (!m_Listing->gone[index]) ++present;
    // The remembered ones first, newest first, up to one that left.
    const auto remembered = m_Remembered.find(key);
    size_t own = 0;
    if (remembered != m_Remembered.end())
        for (auto id = remembered->second.rbegin(); id != remembered->second.rend(); ++id) {
            const auto at = m_Listing->byIdentity.find(*id);
            if (at == m_Listing->byIdentity.end() || m_Listing->gone[at->second]) {
                count = own;
                return true;
            }
            ++own;
        }
    count = present;
    return true;
}

const RecycleBinItem* RecycleBin::chooseItem(const std::wstring& key) const
{
    const auto found = m_Listing->byPath.find(key);
    if (found == m_Listing->byPath.end()) return nullptr;
    std::vector<size_t> present;
    for (size_t index : found->second)
        if (!m_Listing->gone[index]) present.push_back(index);
    if (present.empty()) return nullptr;
    // The newest of this object's own deletes of the path is the one its
    // restore undoes: that very item, or none when it left the bin since.
    const auto remembered = m_Remembered.find(key);
    if (remembered != m_Remembered.end() && !remembered->second.empty()) {
        const auto at = m_Listing->byIdentity.find(remembered->second.back());
        if (at == m_Listing->byIdentity.end() || m_Listing->gone[at->second]) return nullptr;
        return &m_Listing->items[at->second];
    }
    return &m_Listing->items[newestOf(m_Listing->items, present)];
}

bool RecycleBin::invokeRestore(const RecycleBinItem& item) const
{
    const ITEMIDLIST* child = reinterpret_cast<const ITEMIDLIST*>(item.idList.data());
    tz2::ComPtr<IContextMenu> menu;
    if (FAILED(m_Folder->GetUIObjectOf(nullptr, 1, &child, IID_IContextMenu, nullptr,
                                       reinterpret_cast<void**>(menu.outParam()))) ||
        !menu)
        return false;
    PopupMenu popup(CreatePopupMenu());
    if (!popup || FAILED(menu->QueryContextMenu(popup.get(), 0, kFirstCommand, kLastCommand, CMF_NORMAL))) return false;
    UINT restore = UINT(-1);
    bool hasWineRestore = false;
    const int count = GetMenuItemCount(popup.get());
    for (int position = 0; position < count && restore == UINT(-1); ++position) {
        const UINT id = GetMenuItemID(popup.get(), position);
        if (id == UINT(-1) || id < kFirstCommand) continue;
        const UINT offset = id - kFirstCommand;
        if (offset == kWineRestoreOffset) hasWineRestore = true;
        wchar_t verb[64] = {};
        if (SUCCEEDED(menu->GetCommandString(offset, GCS_VERBW, nullptr, reinterpret_cast<char*>(verb), 64)) &&
            lstrcmpiW(verb, L"undelete") == 0)
            restore = offset;
    }
    if (restore == UINT(-1) && hasWineRestore) restore = kWineRestoreOffset;
    if (restore == UINT(-1)) return false;
    CMINVOKECOMMANDINFO invoke = {};
    invoke.cbSize = sizeof(invoke);
    invoke.fMask = CMIC_MASK_FLAG_NO_UI;
    invoke.lpVerb = MAKEINTRESOURCEA(restore);
    invoke.nShow = SW_SHOWNORMAL;
    return SUCCEEDED(menu->InvokeCommand(&invoke));
}

void RecycleBin::forget(const RecycleBinItem& item)
{
    const auto at = m_Listing->byIdentity.find(item.identity);
    if (at != m_Listing->byIdentity.end()) m_Listing->gone[at->second] = true;
    const auto remembered = m_Remembered.find(pathKey(item.originalPath));
    if (remembered == m_Remembered.end()) return;
    std::vector<std::wstring>& ids = remembered->second;
    for (auto id = ids.begin(); id != ids.end(); ++id)
        if (*id == item.identity) {
            ids.erase(id);
            m_bMemoryChanged = true;
            break;
        }
    if (ids.empty()) m_Remembered.erase(remembered);
}

void RecycleBin::settleMemory()
{
    if (!m_bMemoryChanged || m_bInBatch || m_MemoryFile.empty()) return;
    const BinMemory memory(m_Remembered.begin(), m_Remembered.end());
    if (writeLayoutFile(m_MemoryFile, formatBinMemory(memory))) m_bMemoryChanged = false;
}

BinMemoryRead RecycleBin::keepMemoryIn(const std::wstring& file)
{
    m_MemoryFile = file;
    m_Remembered.clear();
    m_bMemoryChanged = false;
    std::wstring text;
    const LayoutFileRead read = readLayoutFile(file, text);
    if (read == LayoutFileRead::Missing) return BinMemoryRead::Missing;
    if (read == LayoutFileRead::Unreadable) return BinMemoryRead::Unreadable;
    BinMemory memory;
    if (read != LayoutFileRead::Read || !parseBinMemory(text, memory)) {
        const std::wstring aside = file + L".damaged";
        tz2::deleteFile(aside);
        tz2::moveFile(file, aside);
        return BinMemoryRead::Damaged;
    }
    m_Remembered.insert(memory.begin(), memory.end());
    for (auto& entry : m_Remembered)
        if (dropUnreachable(entry.second)) m_bMemoryChanged = true;
    return BinMemoryRead::Read;
}

bool RecycleBin::saveMemory()
{
    if (m_MemoryFile.empty()) return true;
    if (!m_Pending.empty()) refresh();
    settleMemory();
    return !m_bMemoryChanged;
}

FileOutcome RecycleBin::restore(const std::wstring& path)
{
    std::wstring native;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(path, native)); outcome != FileOutcome::Done)
        return outcome;
    if (!m_Folder) return FileOutcome::Failed;
    if (tz2::fileExists(path)) return FileOutcome::Taken;
    const std::wstring key = pathKey(path);
    if (!lookFor(key)) return FileOutcome::Failed;
    const RecycleBinItem* item = chooseItem(key);
    if (!item) {
        settleMemory();
        return FileOutcome::Missing;
    }
    if (!invokeRestore(*item) || !tz2::fileExists(path)) {
        settleMemory();
        return FileOutcome::Failed;
    }
    forget(*item);
    if (m_KnownCount && *m_KnownCount > 0) --*m_KnownCount;
    settleMemory();
    return FileOutcome::Done;
}

bool RecycleBin::empty(size_t& left)
{
    left = 0;
    if (!m_Folder) return false;
    const HRESULT result =
        SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND);
    if (!refresh()) return false;
    settleMemory();
    left = m_Listing->items.size();
    // An empty bin answers E_UNEXPECTED on Windows: nothing was left to do.
    return SUCCEEDED(result) || left == 0;
}

void RecycleBin::beginBatch()
{
    m_bInBatch = true;
    m_bReadInBatch = false;
}

void RecycleBin::endBatch()
{
    m_bInBatch = false;
    m_bReadInBatch = false;
    settleMemory();
}

// ---- The memory as text ----------------------------------------------------------------

namespace {

const wchar_t kBinMemoryHeader[] = L"orvide recycle bin 1";

} // namespace

std::wstring formatBinMemory(const BinMemory& memory)
{
    std::wstring text = kBinMemoryHeader;
    text += L'\n';
    for (const auto& entry : memory)
        for (const std::wstring& identity : entry.second) text += entry.first + L'\t' + identity + L'\n';
    return text;
}

bool parseBinMemory(const std::wstring& text, BinMemory& memory)
{
    BinMemory read;
    size_t at = 0;
    bool header = true;
    while (at < text.size()) {
        size_t end = text.find(L'\n', at);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        if (header) {
            if (line != kBinMemoryHeader) return false;
            header = false;
            continue;
        }
        if (line.empty()) continue;
        const size_t tab = line.find(L'\t');
        if (tab == 0 || tab == std::wstring::npos || line.find(L'\t', tab + 1) != std::wstring::npos) return false;
        for (wchar_t c : line)
            if (c < 0x20 && c != L'\t') return false;
        read[line.substr(0, tab)].push_back(line.substr(tab + 1));
    }
    if (header) return false;
    memory = std::move(read);
    return true;
}
