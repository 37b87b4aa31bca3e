// The drag-out's data object and its format enumerator.
#include "desktop/items/CDataObject.h"

#include "desktop/items/FileDropList.h"
#include "platform/UniqueHandle.h"

#include <cstring>
#include <new>

namespace {

// A copy of the format whose target device, if any, is its own.
bool copyFormat(const FORMATETC& from, FORMATETC& to)
{
    // The plain assignment also copies the ptd pointer, so both formats share one target device
    // until the lines below give the copy its own.
    to = from;
    if (!from.ptd) return true;
    to.ptd = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(from.ptd->tdSize));
    // On failure the copy's ptd is null, so nothing needs freeing for it.
    if (!to.ptd) return false;
    std::memcpy(to.ptd, from.ptd, from.ptd->tdSize);
    return true;
}

// A new fixed block with the bytes of `block`; null when it cannot be made.
HGLOBAL duplicateGlobalBlock(HGLOBAL block)
{
    // GlobalSize can be larger than the size once asked for, so the copy may carry some extra
    // bytes at its end.
    const SIZE_T size = GlobalSize(block);
    const void* source = GlobalLock(block);
    if (!source) return nullptr;
    // The handle of a GMEM_FIXED block is also its address, which is why the copy is written to
    // without a lock.
    HGLOBAL copy = GlobalAlloc(GMEM_FIXED, size);
    if (copy) std::memcpy(copy, source, size);
    GlobalUnlock(block);
    return copy;
}

} // namespace

// ---- CDataObject -----------------------------------------------------------

CDataObject::CDataObject(std::vector<FORMATETC> formats, std::vector<STGMEDIUM> media)
    : m_Formats(std::move(formats)), m_Media(std::move(media))
{}

CDataObject::~CDataObject()
{
    for (STGMEDIUM& medium : m_Media) ReleaseStgMedium(&medium);
}

HRESULT CDataObject::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_IDataObject || iid == IID_IUnknown) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CDataObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_RefCount)); }

ULONG CDataObject::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const LONG count = InterlockedDecrement(&m_RefCount);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

// Compares medium kind, clipboard format and aspect only; lindex and the target device play no
// part. The medium kinds are bit flags: a caller asking for TYMED_HGLOBAL | TYMED_ISTREAM (1 | 4 =
// 5) matches a stored TYMED_HGLOBAL, since 5 & 1 is 1.
int CDataObject::findFormat(const FORMATETC& asked) const
{
    for (size_t i = 0; i < m_Formats.size(); ++i) {
        const FORMATETC& stored = m_Formats[i];
        if ((stored.tymed & asked.tymed) != 0 && stored.cfFormat == asked.cfFormat && stored.dwAspect == asked.dwAspect)
            return static_cast<int>(i);
    }
    return -1;
}

HRESULT CDataObject::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium) return E_INVALIDARG;
    const int index = findFormat(*format);
    // The index found in m_Formats is used on m_Media as well, so both vectors must have the same
    // length and order.
    if (index < 0 || m_Media[index].tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
    HGLOBAL copy = duplicateGlobalBlock(m_Media[index].hGlobal);
    if (!copy) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    // With no release object set, the receiver's ReleaseStgMedium frees the block itself. The
    // stored medium stays untouched, so the same format can be asked for again.
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

// Filling a medium the caller brings is not supported for any format.
HRESULT CDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return DV_E_FORMATETC; }

HRESULT CDataObject::QueryGetData(FORMATETC* format)
{
    return format && findFormat(*format) >= 0 ? S_OK : DV_E_FORMATETC;
}

HRESULT CDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical)
{
    // The interface wants the target device nulled even when no canonical form is offered, so that
    // the caller does not follow a stray pointer.
    if (canonical) canonical->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT CDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT CDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator)
{
    // Only the formats that can be read are listed; SetData accepts none, so the other direction
    // has nothing to show.
    if (direction != DATADIR_GET) return E_NOTIMPL;
    // The enumerator makes its own copies and may therefore outlive this object.
    return createEnumFormatEtc(m_Formats.size(), m_Formats.data(), enumerator);
}

HRESULT CDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT CDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT CDataObject::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }

// ---- CEnumFormatEtc --------------------------------------------------------

CEnumFormatEtc::CEnumFormatEtc(const FORMATETC* formats, size_t count, size_t index) : m_Index(index)
{
    m_Formats.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // A constructor that throws never gets its destructor run, so the copies made so far are
        // freed by hand. If the third format fails (i = 2), entries 0 and 1 are freed; entry 2 has
        // a null ptd.
        if (!copyFormat(formats[i], m_Formats[i])) {
            for (size_t j = 0; j < i; ++j) CoTaskMemFree(m_Formats[j].ptd);
            throw std::bad_alloc();
        }
    }
}

CEnumFormatEtc::~CEnumFormatEtc()
{
    // CoTaskMemFree accepts null, so formats without a target device need no check.
    for (FORMATETC& format : m_Formats) CoTaskMemFree(format.ptd);
}

HRESULT CEnumFormatEtc::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_IEnumFORMATETC || iid == IID_IUnknown) {
        *object = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CEnumFormatEtc::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_RefCount)); }

ULONG CEnumFormatEtc::Release()
{
    const LONG count = InterlockedDecrement(&m_RefCount);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

// Hands out up to `count` formats from the current position and moves past them. With three
// formats and the position at 2, Next(5) copies one, sets `fetched` to 1 and returns S_FALSE. Each
// target device handed out is a separate copy that the caller frees with CoTaskMemFree.
HRESULT CEnumFormatEtc::Next(ULONG count, FORMATETC* formats, ULONG* fetched)
{
    if (count == 0 || !formats) return E_INVALIDARG;
    ULONG copied = 0;
    while (copied < count && m_Index < m_Formats.size()) {
        // A failed copy ends the run early. The position stays on that format, so the next call
        // starts with it again.
        if (!copyFormat(m_Formats[m_Index], formats[copied])) break;
        ++copied;
        ++m_Index;
    }
    if (fetched) *fetched = copied;
    return copied == count ? S_OK : S_FALSE;
}

HRESULT CEnumFormatEtc::Skip(ULONG count)
{
    // The position may go past the end. With three formats and the position at 2, Skip(1) gives 3
    // and S_OK, while Skip(2) gives 4 and S_FALSE; Next then copies nothing until a Reset.
    m_Index += count;
    return m_Index > m_Formats.size() ? S_FALSE : S_OK;
}

HRESULT CEnumFormatEtc::Reset()
{
    m_Index = 0;
    return S_OK;
}

// The clone starts at this enumerator's current position, not at the beginning, and has its own
// deep copies.
HRESULT CEnumFormatEtc::Clone(IEnumFORMATETC** enumerator)
{
    if (!enumerator) return E_INVALIDARG;
    *enumerator = nullptr;
    // The constructor reports lack of memory by throwing; it is turned into an HRESULT here
    // because exceptions must not cross a COM call.
    try {
        *enumerator = new CEnumFormatEtc(m_Formats.data(), m_Formats.size(), m_Index);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// ---- Factories -------------------------------------------------------------

FORMATETC fileDropFormat() { return FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

HRESULT createDataObject(const FORMATETC* formats, const STGMEDIUM* media, size_t count, IDataObject** object)
{
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    // A count of 0 may come with null arrays and makes an object that offers nothing.
    if (count > 0 && (!formats || !media)) return E_INVALIDARG;
    // An allocation that fails here does so before a CDataObject exists, so no destructor releases
    // the media and they stay with the caller.
    try {
        *object = new CDataObject(std::vector<FORMATETC>(formats, formats + count),
                                  std::vector<STGMEDIUM>(media, media + count));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT createFileListDataObject(const std::vector<std::wstring>& paths, FileDropList& written, IDataObject** object)
{
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    // The wrapper owns the block until the data object has taken it over, so each early return
    // frees it.
    tz2::GlobalMemory block(makeFileDropBlock(paths, written));
    if (!block) return E_OUTOFMEMORY;
    const FORMATETC format = fileDropFormat();
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block.get();
    const HRESULT result = createDataObject(&format, &medium, 1, object);
    // Given up only on success, when the data object releases the block. Doing it on failure would
    // leak the block, and not doing it on success would free it twice.
    if (SUCCEEDED(result)) block.release();
    return result;
}

HRESULT createEnumFormatEtc(size_t count, const FORMATETC* formats, IEnumFORMATETC** enumerator)
{
    if (!enumerator) return E_INVALIDARG;
    *enumerator = nullptr;
    if (count == 0 || !formats) return E_INVALIDARG;
    try {
        *enumerator = new CEnumFormatEtc(formats, count, 0);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}
