// The data object of a drag out of the desktop window (IDataObject) and the
// enumerator of its formats (IEnumFORMATETC): real COM objects, counted with
// interlocked increments, that delete themselves at the last Release.
//
// A data object offers the formats it was made with, each with its storage
// medium. It owns those media from its creation on and releases every one of
// them (ReleaseStgMedium) when it is destroyed, so a drag leaves no block
// behind. GetData hands each caller a fresh copy of a global block, which
// the caller releases. Only TYMED_HGLOBAL media are handed out; nothing is
// set, advised or rendered later.
//
// Main thread (OLE's drag loop calls them there), like all of OLE's
// single-threaded objects.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

struct FileDropList;

class CDataObject : public IDataObject {
public:
    // Takes over the media; `formats` and `media` are parallel.
    CDataObject(std::vector<FORMATETC> formats, std::vector<STGMEDIUM> media);
    CDataObject(const CDataObject&) = delete;
    CDataObject& operator=(const CDataObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** enumerator) override;

private:
    virtual ~CDataObject();
    // The first stored format with the asked clipboard format and aspect
    // whose medium kinds share a bit with the asked ones; -1 for none.
    int findFormat(const FORMATETC& asked) const;

    LONG m_RefCount = 1;
    std::vector<FORMATETC> m_Formats;
    std::vector<STGMEDIUM> m_Media;
};

class CEnumFormatEtc : public IEnumFORMATETC {
public:
    // Deep copies: a format's target device gets its own CoTaskMemAlloc copy.
    CEnumFormatEtc(const FORMATETC* formats, size_t count, size_t index);
    CEnumFormatEtc(const CEnumFormatEtc&) = delete;
    CEnumFormatEtc& operator=(const CEnumFormatEtc&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** enumerator) override;

private:
    virtual ~CEnumFormatEtc();

    LONG m_RefCount = 1;
    size_t m_Index = 0;
    std::vector<FORMATETC> m_Formats;
};

// The file-list format both ways: CF_HDROP, no target device, content, all
// pages, a global block.
FORMATETC fileDropFormat();

// A data object over `count` formats and media. On S_OK `*object` holds one
// reference and the object owns the media; on failure (E_INVALIDARG for a
// null out or a count with null arrays, E_OUTOFMEMORY) the caller keeps them.
HRESULT createDataObject(const FORMATETC* formats, const STGMEDIUM* media, size_t count, IDataObject** object);
// A data object offering our file list of `paths` (see FileDropList.h);
// `written` tells what it carries. E_OUTOFMEMORY when the block or the
// object cannot be made.
HRESULT createFileListDataObject(const std::vector<std::wstring>& paths, FileDropList& written, IDataObject** object);
// An enumerator over deep copies of the formats, at the start. E_INVALIDARG
// for a count of 0 or a null pointer; E_OUTOFMEMORY.
HRESULT createEnumFormatEtc(size_t count, const FORMATETC* formats, IEnumFORMATETC** enumerator);
