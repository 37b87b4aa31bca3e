// A program the drop tests start: another program that drags files onto a
// window with the real mouse. Arguments: x y (screen pixels) and the paths.
// It puts the cursor at x, y, presses the left button there (SendInput),
// runs OLE's drag of a CF_HDROP list of the paths, and from a second thread
// lets the button go (SendInput) a moment later, so that OLE's loop drops
// there as it would for a user. The exit code is the effect
// the target answered (0 none, 1 copy, 2 move), 100 + n when the drag did
// not end in a drop, 200 on bad arguments, 202 when the button never went
// down. A window program, so that no
// console opens.
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class ListDataObject : public IDataObject {
public:
    explicit ListDataObject(std::vector<unsigned char> block) : m_Block(std::move(block)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *object = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_Refs)); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_Refs)); }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        medium->pUnkForRelease = nullptr;
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, m_Block.size());
        if (!medium->hGlobal) return E_OUTOFMEMORY;
        std::memcpy(GlobalLock(medium->hGlobal), m_Block.data(), m_Block.size());
        GlobalUnlock(medium->hGlobal);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        return format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** enumerator) override
    {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        return SHCreateStdEnumFmtEtc(1, &format, enumerator);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    std::vector<unsigned char> m_Block;
    LONG m_Refs = 1;
};

class ButtonDropSource : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *object = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        if (escape) return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

std::vector<unsigned char> fileList(const std::vector<std::wstring>& paths)
{
    std::wstring text;
    for (const std::wstring& path : paths) text += path + L'\0';
    text += L'\0';
    std::vector<unsigned char> block(sizeof(DROPFILES) + text.size() * sizeof(wchar_t), 0);
    DROPFILES header = {};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(block.data(), &header, sizeof(header));
    std::memcpy(block.data() + sizeof(DROPFILES), text.data(), text.size() * sizeof(wchar_t));
    return block;
}

void sendMouse(DWORD flags, int x = 0, int y = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    SendInput(1, &input, sizeof(input));
}

POINT g_Target = {0, 0};

// The user's hand: a moment over the target, then the button goes up.
DWORD WINAPI release(void*)
{
    Sleep(500);
    sendMouse(MOUSEEVENTF_LEFTUP);
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 4) return 200;
    g_Target.x = _wtoi(arguments[1]);
    g_Target.y = _wtoi(arguments[2]);
    std::vector<std::wstring> paths;
    for (int i = 3; i < count; ++i) paths.push_back(arguments[i]);
    LocalFree(arguments);
    if (FAILED(OleInitialize(nullptr))) return 201;

    SetCursorPos(g_Target.x, g_Target.y);
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, g_Target.x, g_Target.y);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    // OLE's loop reads the button's state: it must be down before it starts.
    for (int wait = 0; wait < 200 && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); ++wait) Sleep(10);
    if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000)) return 202;
    ListDataObject data(fileList(paths));
    ButtonDropSource source;
    HANDLE hand = CreateThread(nullptr, 0, release, nullptr, 0, nullptr);
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    if (hand) {
        WaitForSingleObject(hand, 10000);
        CloseHandle(hand);
    }
    OleUninitialize();
    if (result != DRAGDROP_S_DROP) return 100 + (result == DRAGDROP_S_CANCEL ? 1 : 2);
    return static_cast<int>(effect & (DROPEFFECT_COPY | DROPEFFECT_MOVE));
}
