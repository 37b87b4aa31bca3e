// Dropped files through the desktop: the drop target registered on the
// helper window against a test data object (keys and allowed effects, no
// file list, the right button, a failed import), OLE's own loop into the
// registered window and out of it (`dragMarkedOut` onto a target that moves
// or copies), the import of dropped files (one and three, copy, a taken
// name, kinds, a desktop file, a failure among three, an overlong path,
// shortcuts) with the files, icons and records after each, and the move,
// copy or link menu a right-button drop opens (its rows, and leaving it).
#include "desktop/items/CDataObject.h"
#include "desktop/items/CDropSource.h"
#include "desktop/items/CDropTarget.h"
#include "desktop/items/FileDropList.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/ShellFileOperations.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "platform/ComPtr.h"
#include "support/CarryStart.h"
#include "support/DragLoopGuard.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingFileOperations.h"
#include "scene/graphic/Text.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

// Each line is a section, a key and a text, parted by tabs and ended by a newline. The blanks
// inside the texts count: " - Copy" gives "a - Copy 1.txt", and "did not arrive: " is followed at
// once by the item's name, so the expected messages and file names below change with them.
const std::string kDropTexts = "info\tcopyfiles\t - Copy\n"
                               "info\tdropfailed\tdid not arrive: \n"
                               "info\tpathtoolong\tpath too long\n"
                               "movecopypaste\tmove\tMove here\n"
                               "movecopypaste\tcopy\tCopy here\n"
                               "movecopypaste\tlink\tLink here\n";

// A popup window of the test at a known place, standing in for the helper
// window (the fixture desktop makes none) or for another program's window.
class PlacedWindow {
public:
    // The window is visible and topmost because OLE looks for a drop target in the window under
    // the cursor, and one behind another window would not be found. WS_EX_NOACTIVATE keeps it from
    // becoming the foreground window when it is clicked.
    PlacedWindow(int left, int top)
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"OrvideTarvekDropTestWindow";
        RegisterClassW(&windowClass); // fails harmlessly when registered already
        m_Hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, windowClass.lpszClassName, L"drop test",
                                 WS_POPUP | WS_VISIBLE, left, top, kSize, kSize, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        m_Left = left;
        m_Top = top;
    }
    ~PlacedWindow() { DestroyWindow(m_Hwnd); }
    HWND get() const { return m_Hwnd; }
    // Turns a client pixel into a screen pixel. Plain addition is enough because a WS_POPUP window
    // without border or caption has its client area start at its own corner: for a window at (100,
    // 100), at(50, 50) is the screen point (150, 150).
    POINT at(int x, int y) const { return POINT{m_Left + x, m_Top + y}; }

    static constexpr int kSize = 200;

private:
    HWND m_Hwnd = nullptr;
    int m_Left = 0;
    int m_Top = 0;
};

// The headless desktop with the parts these tests reach into opened up. It plays the role of the
// frame loop and the mouse for the drop menu: frameAt runs a frame at a chosen time, pointTo moves
// the pointer, click is the release, and the tests read the state between these steps.
class DropTarvek : public HeadlessTarvek {
public:
    FileOperationLists& records() { return layout().state().m_Ops; }
    void setMenuIcon(Icon* icon) { menuIcon() = icon; }
    CentredMessage& message() { return overlays().centredMessage(); }

    // The move, copy or link menu, on the clock `now`.
    PopupMenuFrame& dropMenu() { return menus()[PopupMenuId::MoveCopyPaste]; }
    // SetUp makes `now` the source of the desktop's clock, so the time has to be set before the
    // update for the menu to see it.
    void frameAt(double seconds)
    {
        now = seconds;
        popupMenus().updateMoveCopyPasteMenu();
    }
    // Through its fade, shown at `now`.
    void openDropMenu()
    {
        // The first frame runs at the opening time and the second 0.3 seconds later, past the
        // fade. `now` stays at the later time, so a test that adds to it afterwards counts from
        // there.
        frameAt(now);
        frameAt(now + 0.3);
    }
    // The pointer moved to the pixel nearest the normalized point (0 to 1
    // from the first pixel to the last), the menu tracking it.
    void pointTo(float x, float y)
    {
        // 999 and 499 are the last pixels of the 1000 x 500 screen set in SetUp. A normalized 0.8
        // across gives 799.2 and so pixel 799; 0.8 down gives 399.2 and so pixel 399. A change of
        // the screen size there needs these two changed as well.
        setPosition(int(std::lround(x * 999.0f)), int(std::lround(y * 499.0f)));
        popupMenus().trackMoveCopyPasteMenu();
    }
    // The pointer onto the middle of a shown row; false when it is not shown.
    bool pointToRow(int row)
    {
        // When the row has no rectangle the pointer is left where it was, so a caller that ignores
        // the false would go on with the old hover.
        tz2::RectFloat rect;
        if (!dropMenu().getRowRect(row, rect)) return false;
        pointTo((rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
        return true;
    }
    // The left release's menu stage; false when no menu took it.
    bool click()
    {
        // The menu stage also reports through `handled`, which the tests don't need; the return
        // value alone says whether a menu took the release.
        bool handled = false;
        return popupMenus().releaseOnPopupMenu(handled);
    }
    // A reference, so that a test can clear the flag first and then see that the step under test
    // set it.
    bool& layoutChanged() { return layout().state().m_bLayoutChanged; }

    // Time in seconds, moved by the tests alone. Fades and delays measured on this clock pass at
    // once, without any waiting.
    double now = 0.0;
};

// Another program's data object: a file list block, or nothing.
class TestDataObject : public IDataObject {
public:
    // With `offersList` false the object refuses the file list format whatever the block holds,
    // which is how a drag of something other than files looks to the target.
    explicit TestDataObject(std::vector<unsigned char> block, bool offersList = true)
        : m_Block(std::move(block)), m_bOffersList(offersList)
    {}
    // Follows the COM rule for both outcomes: a granted interface carries a reference of its own
    // for the caller, and a refused one leaves a null pointer behind.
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
    // The count starts at 1 for the test's own hold and is only counted: reaching zero deletes
    // nothing, because the tests keep these objects as local variables.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_Refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_Refs; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // GetData leans on the same check as QueryGetData, so what the object says it offers and
        // what it hands out cannot differ.
        if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        // A null pUnkForRelease makes the receiver the owner of the memory, which it frees with
        // ReleaseStgMedium. That is why every call allocates a new copy of the block instead of
        // handing out one shared handle.
        medium->pUnkForRelease = nullptr;
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, m_Block.size());
        memcpy(GlobalLock(medium->hGlobal), m_Block.data(), m_Block.size());
        GlobalUnlock(medium->hGlobal);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        // tymed is a set of bits, since a caller may accept several kinds of storage at once. The
        // test is therefore for the global memory bit and not for equality.
        return m_bOffersList && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

private:
    std::vector<unsigned char> m_Block;
    bool m_bOffersList;
    ULONG m_Refs = 1;
};

// Another program's drop target: takes the dropped list and moves or copies
// each file into its folder itself, answering what it did; keeps the data
// object until the test lets it go.
class FolderDropTarget : public IDropTarget {
public:
    FolderDropTarget(std::wstring folder, bool move) : m_Folder(std::move(folder)), m_bMove(move) {}
    std::vector<std::wstring> dropped;
    tz2::ComPtr<IDataObject> kept;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *object = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed answers instead of a count: the object is a local of the test, which revokes the
    // registration before the object goes out of scope, so its lifetime never depends on
    // references.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // `effect` comes in with what the source allows and goes out with the answer. Masking it keeps
    // the answer within what is allowed: a target that moves, offered copy alone, ends at
    // DROPEFFECT_NONE.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override
    {
        *effect &= m_bMove ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect &= m_bMove ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        // The answer is set to none before the list is read, so a data object without a readable
        // file list leaves the source with nothing to act on.
        FileDropList list;
        *effect = DROPEFFECT_NONE;
        if (!readDroppedFiles(data, list)) return S_OK;
        // The pointer is written straight into `kept`, which adds no reference, so one is taken by
        // hand here and is given back when `kept` is reset. The reset in between lets go of an
        // object held from an earlier drop, which the write would otherwise lose.
        data->AddRef();
        kept.reset();
        *kept.outParam() = data;
        for (const std::wstring& path : list.paths) {
            dropped.push_back(path);
            // The part after the last separator is the file's name. For a path without one,
            // find_last_of gives npos, npos + 1 wraps to 0, and the whole text is used.
            const std::wstring target = m_Folder + L"\\" + path.substr(path.find_last_of(L"\\/") + 1);
            if (m_bMove)
                MoveFileW(path.c_str(), target.c_str());
            else
                CopyFileW(path.c_str(), target.c_str(), TRUE);
        }
        *effect = m_bMove ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        return S_OK;
    }

private:
    std::wstring m_Folder;
    bool m_bMove;
};

// Deletes everything inside the folder, going down into subfolders first, and keeps the folder
// itself. A folder that is missing or cannot be searched is left as it is, without an error.
void emptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // These two entries name the folder itself and its parent. Going into them would run the
        // recursion in circles or delete things outside the folder.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"/" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // RemoveDirectoryW takes only an empty folder, so the contents have to go first.
            emptyFolder(path);
            RemoveDirectoryW(path.c_str());
        } else {
            // DeleteFileW refuses a file marked read-only, so the attributes are reset before the
            // deletion.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The fixture joins its paths with a forward slash, while the dropped lists here carry backslashes
// as another program's would. The desktop therefore has to bring both spellings together, which
// iconOf and the record checks rely on.
std::wstring backslashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// The encoder also reports which paths it wrote. The tests that need just the bytes drop that
// second answer here.
std::vector<unsigned char> listOf(const std::vector<std::wstring>& paths)
{
    FileDropList written;
    return encodeFileDropList(paths, written);
}

// A record as the snapshot files write it: code, target, source.
std::wstring recordText(const FileOperationRecord& record)
{
    return std::to_wstring(int(record.getCode())) + L"|" + record.getTarget() + L"|" + record.getSource();
}

// Each test gets an emptied desktop folder, a folder outside it and a desktop without a visible
// window. File operations run for real through a recorder, so a test can check the files on disk,
// the icons, the undo records and the calls that were made, or make one call fail.
class TarvekDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // OleInitialize and not plain CoInitialize: RegisterDragDrop and DoDragDrop need OLE
        // itself on the thread that calls them. TearDown holds the matching OleUninitialize.
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        // A file left in the desktop folder would take its name, and a test expecting "a.txt"
        // would get "a - Copy 1.txt".
        emptyFolder(m_Desktop);
        m_Outside = tz2test::makeTempFolder(L"outside");
        m_Tarvek = std::make_unique<DropTarvek>();
        ASSERT_TRUE(m_Tarvek->setUp());
        ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + kDropTexts));
        // The recorder passes the calls on to m_Shell, so files really move, while the test can
        // count the calls and choose one to fail.
        m_Tarvek->setFileOperations(&m_Recording);
        m_Tarvek->setScreenSize(1000, 500);
        m_Tarvek->clock().setSource([this] { return m_Tarvek->now; });
        m_Tarvek->popupMenus().buildMoveCopyPasteMenu();
        ASSERT_TRUE(m_Tarvek->dropMenu().isBuilt());
        // A normalized position divided by 0.1 gives desktop units: the middle of the screen, 0.5,
        // lies at 5 units. The expected icon centres below are worked out this way.
        m_Tarvek->views().m_DesktopView = CameraView{0.0f, 0.0f, 0.1f, 0.1f}; // 10 units across
        m_Origin = m_Tarvek->makeIcon(m_Tarvek->themePath(L"origin.png"), IconKind::Origin);
        m_Origin->setSize(0.27f);
        // The visible part runs from 0 to 10 units, so at -20 the origin icon stands far from
        // every drop point used here and takes no place that an arriving icon might want.
        m_Origin->jumpToCentre(tz2::Vector2Float(-20.0f, -20.0f));
        m_Tarvek->items().m_pOriginIcon = m_Origin;
        // m_Message owns the text and the desktop's message gets the bare pointer, which TearDown
        // takes back before the desktop goes.
        m_Message = new tz2::Text;
        m_Tarvek->message().attach(m_Message.get(), nullptr, nullptr);
    }

    void TearDown() override
    {
        // The order matters: the registration and the message's pointer are taken back while the
        // desktop still exists, the desktop goes next, and OLE is closed last because the earlier
        // steps may still use it.
        m_Tarvek->files().revokeDropTarget();
        m_Tarvek->message().attach(nullptr, nullptr, nullptr);
        m_Tarvek.reset();
        OleUninitialize();
    }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }
    std::wstring outside(const std::wstring& name) const { return m_Outside + L"/" + name; }
    void makeFile(const std::wstring& path, const std::string& bytes = "x")
    {
        // A failed ASSERT leaves just this helper and not the calling test. The test is marked as
        // failed but runs on without the file.
        ASSERT_TRUE(tz2::writeFile(path, bytes.data(), bytes.size()));
    }

    // The comparison is by exact text, so the path has to be spelled as desk() spells it, with a
    // forward slash and the same case. The pointer belongs to the desktop and is null when no icon
    // has that path.
    Icon* iconOf(const std::wstring& path) const
    {
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->getFile().getFullPath() == path) return icon.get();
        return nullptr;
    }
    // Counts icons that stand for files or folders. The origin icon made in SetUp is not one of
    // them, so an untouched desktop gives 0.
    size_t fileIconCount() const
    {
        size_t count = 0;
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons) count += icon->isFileSystemItem() ? 1 : 0;
        return count;
    }
    // The texts keep the order of the list, in which newer records stand at the end. The menu test
    // relies on this when it cuts off the records that were there before.
    std::vector<std::wstring> forwardRecords() const
    {
        std::vector<std::wstring> texts;
        for (const FileOperationRecord& record : m_Tarvek->records().m_ForwardOps) texts.push_back(recordText(record));
        return texts;
    }

    // The message shown ("" for none); the next one can show afterwards.
    std::wstring takeMessage()
    {
        CentredMessage& message = m_Tarvek->message();
        if (!message.isShown()) return L"";
        const std::wstring text = m_Message->getText();
        message.hide();
        // This wait is real time and not the test's `now`. The extra 20 milliseconds put the
        // update safely past the end of the fade, so that the next message is not held back by
        // this one.
        Sleep(DWORD(CentredMessage::FadeMilliseconds) + 20);
        message.update();
        return text;
    }

    // A drop of the paths at a client pixel, as the drop target hands it.
    DWORD drop(const std::vector<std::wstring>& paths, DWORD effect, size_t refused = 0)
    {
        // Goes straight to importDrop, past OLE and the drop target, so the import can be checked
        // without a window. `effect` is what the drop target would have settled on, and `refused`
        // is the number of paths that the decoding of the list left out.
        FileDrop files;
        for (const std::wstring& path : paths) files.files.paths.push_back(backslashed(path));
        files.files.refused = refused;
        // The middle of the 1000 x 500 client area, which is about 5 units each way on the
        // desktop.
        files.point = tz2::Vector2Float(500.0f, 250.0f);
        files.effect = effect;
        files.allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        return m_Tarvek->files().importDrop(files);
    }

    // A right-button drag of the paths onto the helper window, dropped at
    // its client pixel (50, 50); the drop target's answer.
    DWORD rightDrop(const PlacedWindow& helper, const std::vector<std::wstring>& paths)
    {
        std::vector<std::wstring> listed;
        for (const std::wstring& path : paths) listed.push_back(backslashed(path));
        // The data object lives no longer than this call, while the drop may wait much longer for
        // the menu. What waits can therefore rest on nothing but the paths already read from it.
        TestDataObject data(listOf(listed));
        const POINT point = helper.at(50, 50);
        CDropTarget* target = m_Tarvek->dragDrop().m_pDropTarget;
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragEnter(&data, MK_RBUTTON, POINTL{point.x, point.y}, &effect);
        // DragEnter has overwritten `effect` with its answer, so the allowed effects are put back
        // before Drop, as OLE passes them anew with each call.
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        // The key state is 0 because the button is already up when a drop arrives. The target has
        // to remember from DragEnter that this was a right-button drag.
        target->Drop(&data, 0, POINTL{point.x, point.y}, &effect);
        return effect;
    }
    // The drop has been let go: nothing waits and nothing is pending.
    bool dropLetGo() const
    {
        // A drop is held in two places, the choice waiting for the menu and the list of dropped
        // files. Both must be empty, or a later choice could act on old paths.
        return !m_Tarvek->dragDrop().m_DropChoice.isPending() && m_Tarvek->dragDrop().m_DroppedFiles.empty();
    }

    std::wstring m_Desktop;
    std::wstring m_Outside;
    // Declared before m_Recording, which keeps a pointer to it, and both before m_Tarvek, which is
    // given the recorder. Members are destroyed in reverse order, so none of them outlives what it
    // points to.
    ShellFileOperations m_Shell{nullptr, static_cast<IShellFolder*>(nullptr)};
    tz2test::RecordingFileOperations m_Recording{&m_Shell};
    std::unique_ptr<DropTarvek> m_Tarvek;
    Icon* m_Origin = nullptr;
    tz2::PtrOf<tz2::Text> m_Message;
};

// ---- Import --------------------------------------------------------------------

TEST_F(TarvekDropTest, OneMovedFileArrivesAtTheDropPointWithItsRecords)
{
    makeFile(outside(L"a.txt"), "outside a");
    EXPECT_EQ(drop({outside(L"a.txt")}, DROPEFFECT_MOVE), DWORD(DROPEFFECT_MOVE));
    EXPECT_FALSE(tz2::fileExists(outside(L"a.txt")));
    EXPECT_EQ(tz2test::readFileBytes(desk(L"a.txt")), "outside a");
    Icon* icon = iconOf(desk(L"a.txt"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getKind(), IconKind::File);
    EXPECT_TRUE(icon->isMarked());
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{icon});
    // Exactly on the drop point (the middle of the client area, to the
    // pointer's pixel) in desktop units.
    const tz2::Vector2Float point = m_Tarvek->dragDrop().m_DropPoint;
    // The drop pixel 500 of 0 to 999 gives 0.5005 and not exactly 0.5, which is what the tolerance
    // of 0.002 is for. The icon's centre is then compared closely with the stored point itself,
    // about 5.005 units.
    EXPECT_NEAR(point.x, 0.5f, 0.002f);
    EXPECT_NEAR(point.y, 0.5f, 0.002f);
    EXPECT_NEAR(icon->getCentre().x, point.x / 0.1f, 1e-4f);
    EXPECT_NEAR(icon->getCentre().y, point.y / 0.1f, 1e-4f);
    EXPECT_EQ(forwardRecords(), std::vector<std::wstring>{L"1|" + desk(L"a.txt") + L"|" + outside(L"a.txt")});
    ASSERT_EQ(m_Tarvek->records().m_BackOps.size(), 1u);
    // The back record has the same code with target and source changed round, so that running it
    // takes the file back to where it came from.
    EXPECT_EQ(recordText(m_Tarvek->records().m_BackOps[0]), L"1|" + outside(L"a.txt") + L"|" + desk(L"a.txt"));
    EXPECT_TRUE(m_Tarvek->layout().state().m_bLayoutChanged);
    // Neither flag may outlast the import, since both belong to this one drop.
    EXPECT_FALSE(m_Tarvek->dragDrop().m_bUseDropPoint);
    EXPECT_FALSE(m_Tarvek->dragDrop().m_bExactDrop);
}

TEST_F(TarvekDropTest, ThreeFilesLandAroundThePointWithoutOverlapAndACopyRecordsNothing)
{
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt"}) makeFile(outside(name));
    EXPECT_EQ(drop({outside(L"1.txt"), outside(L"2.txt"), outside(L"3.txt")}, DROPEFFECT_COPY), DWORD(DROPEFFECT_COPY));
    std::vector<Icon*> icons;
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt"}) {
        EXPECT_TRUE(tz2::fileExists(outside(name))) << "a copy keeps the source";
        Icon* icon = iconOf(desk(name));
        ASSERT_NE(icon, nullptr);
        icons.push_back(icon);
    }
    // The marked list holds the new icons in the order in which the files were dropped.
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, icons);
    for (size_t i = 0; i < icons.size(); ++i) {
        const tz2::Vector2Float centre = icons[i]->getCentre();
        // Several files share one point, so none gets it exactly. The point is (5, 5) in units,
        // and each centre must lie farther from it than the icon's own size.
        EXPECT_GT(std::hypot(centre.x - 5.0f, centre.y - 5.0f), icons[i]->getSize()) << "around, not on the point";
        for (size_t j = i + 1; j < icons.size(); ++j) {
            const tz2::Vector2Float other = icons[j]->getCentre();
            // Icons are treated as squares that overlap when their centres are closer than this on
            // both axes. Two icons of size 0.27 have a reach of 0.27, so being that far apart on
            // one axis is enough.
            const float reach = (icons[i]->getSize() + icons[j]->getSize()) / 2.0f;
            EXPECT_FALSE(std::fabs(centre.x - other.x) < reach && std::fabs(centre.y - other.y) < reach)
                << i << " overlaps " << j;
        }
    }
    EXPECT_TRUE(forwardRecords().empty());
    EXPECT_TRUE(m_Tarvek->records().m_BackOps.empty());
}

TEST_F(TarvekDropTest, ATakenNameGivesTheCopyNameAndKeepsTheDesktopFile)
{
    makeFile(desk(L"a.txt"), "desktop a");
    Icon* existing = m_Tarvek->makeIcon(desk(L"a.txt"), IconKind::File);
    makeFile(outside(L"a.txt"), "outside a");
    EXPECT_EQ(drop({outside(L"a.txt")}, DROPEFFECT_MOVE), DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(tz2test::readFileBytes(desk(L"a.txt")), "desktop a");
    // The free name is made from the name without its extension, the " - Copy" text, a blank and a
    // number starting at 1, and then the extension.
    EXPECT_EQ(tz2test::readFileBytes(desk(L"a - Copy 1.txt")), "outside a");
    Icon* arrived = iconOf(desk(L"a - Copy 1.txt"));
    ASSERT_NE(arrived, nullptr);
    EXPECT_NE(arrived, existing);
    EXPECT_FALSE(existing->isMarked());
    EXPECT_EQ(forwardRecords(), std::vector<std::wstring>{L"1|" + desk(L"a - Copy 1.txt") + L"|" + outside(L"a.txt")});
}

TEST_F(TarvekDropTest, TheKindComesFromTheItem)
{
    struct Case {
        const wchar_t* name;
        bool folder;
        IconKind kind;
    };
    // The names are chosen to mislead a guess from the text: a folder with a dot in its name must
    // stay a folder, and a file without an extension must stay a file.
    const Case cases[] = {
        {L"plainfolder", true, IconKind::Folder},
        {L"dotted.folder", true, IconKind::Folder},
        {L"noextension", false, IconKind::File},
        {L"report.pdf", false, IconKind::File},
    };
    std::vector<std::wstring> paths;
    for (const Case& c : cases) {
        if (c.folder)
            ASSERT_TRUE(CreateDirectoryW(outside(c.name).c_str(), nullptr));
        else
            makeFile(outside(c.name));
        paths.push_back(outside(c.name));
    }
    EXPECT_EQ(drop(paths, DROPEFFECT_MOVE), DWORD(DROPEFFECT_MOVE));
    for (const Case& c : cases) {
        Icon* icon = iconOf(desk(c.name));
        ASSERT_NE(icon, nullptr) << tz2::toNarrow(c.name);
        EXPECT_EQ(icon->getKind(), c.kind) << tz2::toNarrow(c.name);
    }
}

TEST_F(TarvekDropTest, ADesktopFileIsOnlyMarkedAndNoMoveIsReported)
{
    makeFile(desk(L"here.txt"));
    Icon* here = m_Tarvek->makeIcon(desk(L"here.txt"), IconKind::File);
    makeFile(desk(L"other.txt"));
    Icon* other = m_Tarvek->makeIcon(desk(L"other.txt"), IconKind::File);
    // Another icon is marked beforehand, so the test shows that the drop replaces the marking and
    // does not merely add to it.
    other->setMarked(true);
    m_Tarvek->items().m_MarkedIcons = {other};
    // The path comes in capitals and with backslashes, while the icon has small letters and a
    // forward slash. It must still be recognized as the same file, or the desktop would move the
    // file onto itself under a copy name.
    EXPECT_EQ(drop({desk(L"HERE.TXT")}, DROPEFFECT_MOVE), DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{here});
    EXPECT_FALSE(other->isMarked());
    EXPECT_TRUE(m_Recording.calls().empty());
    EXPECT_TRUE(tz2::fileExists(desk(L"here.txt")));

    // With a file from elsewhere beside it, that one arrives; the answer is
    // still none, so the source deletes nothing.
    makeFile(outside(L"new.txt"));
    EXPECT_EQ(drop({desk(L"here.txt"), outside(L"new.txt")}, DROPEFFECT_MOVE), DWORD(DROPEFFECT_NONE));
    EXPECT_NE(iconOf(desk(L"new.txt")), nullptr);
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons.size(), 2u);
}

TEST_F(TarvekDropTest, TheSecondOfThreeFailingLeavesTheOthersWithIconsAndRecords)
{
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt"}) makeFile(outside(name));
    // Calls are counted from 0, so this fails the second of the three moves.
    m_Recording.failCall(1);
    // One failure turns the whole answer into none, although two files did arrive. The answer
    // covers all files at once, and a reported move would allow the source to delete the one that
    // stayed behind.
    EXPECT_EQ(drop({outside(L"1.txt"), outside(L"2.txt"), outside(L"3.txt")}, DROPEFFECT_MOVE), DWORD(DROPEFFECT_NONE));
    EXPECT_NE(iconOf(desk(L"1.txt")), nullptr);
    EXPECT_EQ(iconOf(desk(L"2.txt")), nullptr);
    EXPECT_NE(iconOf(desk(L"3.txt")), nullptr);
    EXPECT_TRUE(tz2::fileExists(outside(L"2.txt")));
    EXPECT_FALSE(tz2::fileExists(desk(L"2.txt")));
    // The failed file leaves no record, so undoing this drop would not touch a file that never
    // moved.
    EXPECT_EQ(forwardRecords(), (std::vector<std::wstring>{L"1|" + desk(L"1.txt") + L"|" + outside(L"1.txt"),
                                                           L"1|" + desk(L"3.txt") + L"|" + outside(L"3.txt")}));
    EXPECT_EQ(takeMessage(), L"did not arrive: 2.txt");
}

TEST_F(TarvekDropTest, AnOverlongPathIsLeftOutAndNamed)
{
    makeFile(outside(L"ok.txt"));
    // Another program's block with a path of 300 characters beside ours.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L".txt";
    // The paths of a CF_HDROP block follow one another, each ended by a null character, with one
    // more null ending the list. The long path has 307 characters (3 + 300 + 4), beyond the 260 of
    // MAX_PATH.
    std::wstring paths = backslashed(outside(L"ok.txt")) + L'\0' + longPath + L'\0' + L'\0';
    // The block starts with the 20 bytes of a DROPFILES header. Byte 0 is the low byte of the
    // offset at which the paths begin, and byte 16 is the flag saying that they are wide
    // characters; the rest stays zero.
    std::vector<unsigned char> block(20 + paths.size() * sizeof(wchar_t), 0);
    block[0] = 20;
    block[16] = 1;
    memcpy(block.data() + 20, paths.data(), paths.size() * sizeof(wchar_t));
    FileDropList list;
    ASSERT_TRUE(decodeFileDropList(block.data(), block.size(), list));
    EXPECT_EQ(list.refused, 1u);
    ASSERT_EQ(list.paths.size(), 1u);
    // The count of refused paths travels with the drop. Even though the one remaining file
    // arrives, the answer is none and the message speaks of the path that was left out.
    EXPECT_EQ(drop(list.paths, DROPEFFECT_MOVE, list.refused), DWORD(DROPEFFECT_NONE));
    EXPECT_NE(iconOf(desk(L"ok.txt")), nullptr);
    EXPECT_EQ(takeMessage(), L"path too long");
}

// A drive, the desktop folder, a folder holding it or a path that names no
// item refuses the whole drop before anything is looked at or moved, and
// says which.
TEST_F(TarvekDropTest, ADriveOrTheDesktopFolderItselfRefusesTheDropAtOnce)
{
    makeFile(outside(L"ok.txt"));
    makeFile(outside(L"a.txt"));
    const std::wstring parent = m_Desktop.substr(0, m_Desktop.find_last_of(L"/\\"));
    // `path` is what is dropped and `named` is how the message shows it: the last part of the
    // path, or the whole root for a drive, which has no last part.
    struct Row {
        const char* name;
        std::wstring path;
        std::wstring named;
    };
    const Row rows[] = {
        {"a drive that does not hold the desktop", L"Z:\\", L"Z:\\"},
        {"the drive that holds it", m_Desktop.substr(0, 2) + L"\\", m_Desktop.substr(0, 2) + L"\\"},
        {"the desktop folder", m_Desktop, m_Desktop.substr(m_Desktop.find_last_of(L"/\\") + 1)},
        {"the desktop folder, a trailing dot", m_Desktop + L".",
         m_Desktop.substr(m_Desktop.find_last_of(L"/\\") + 1) + L"."},
        {"a folder holding it", parent, parent.substr(parent.find_last_of(L"/\\") + 1)},
        {"a device", outside(L"con"), L"con"},
        {"a stream", outside(L"a.txt:hidden"), L"a.txt:hidden"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_Recording.clearCalls();
        // The good file stands first in the list. An import that checked the paths one by one
        // while moving would already have moved it before it met the bad one.
        EXPECT_EQ(drop({outside(L"ok.txt"), row.path}, DROPEFFECT_MOVE), DWORD(DROPEFFECT_NONE));
        EXPECT_TRUE(m_Recording.calls().empty()) << "nothing is moved, not even the file beside it";
        EXPECT_TRUE(tz2::fileExists(outside(L"ok.txt")));
        EXPECT_EQ(iconOf(desk(L"ok.txt")), nullptr);
        EXPECT_TRUE(m_Tarvek->dragDrop().m_DroppedFiles.empty());
        EXPECT_TRUE(forwardRecords().empty());
        EXPECT_EQ(takeMessage(), L"did not arrive: " + row.named);
    }

    // A path the platform reads without its trailing blank or dot arrives
    // under the name it has, and is recorded so.
    EXPECT_EQ(drop({outside(L"a.txt ")}, DROPEFFECT_MOVE), DWORD(DROPEFFECT_MOVE));
    EXPECT_NE(iconOf(desk(L"a.txt")), nullptr);
    EXPECT_EQ(forwardRecords(), std::vector<std::wstring>{L"1|" + desk(L"a.txt") + L"|" + outside(L"a.txt")});
    // Just a.txt has an icon: none of the refused drops above left one behind.
    EXPECT_EQ(fileIconCount(), 1u);
}

TEST_F(TarvekDropTest, ShortcutsToDroppedFilesTakeTheCopyNameAndACreationRecord)
{
    tz2test::ComScope com;
    makeFile(outside(L"report.pdf"));
    // The same steps that a drop goes through before a menu choice: the point first, then each
    // file, then the action on the gathered list.
    m_Tarvek->onDropBegin(tz2::Vector2Float(500.0f, 250.0f));
    m_Tarvek->onDropFile(backslashed(outside(L"report.pdf")));
    m_Tarvek->files().linkDroppedFiles();
    // A shortcut takes the numbered copy name even when the plain "report.lnk" is free, as the
    // next check shows.
    EXPECT_TRUE(tz2::fileExists(desk(L"report - Copy 1.lnk")));
    EXPECT_FALSE(tz2::fileExists(desk(L"report.lnk")));
    Icon* link = iconOf(desk(L"report - Copy 1.lnk"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getKind(), IconKind::File);
    EXPECT_TRUE(link->isMarked());
    // Code 2 has no source, so the record's text ends in a bare separator.
    EXPECT_EQ(forwardRecords(), std::vector<std::wstring>{L"2|" + desk(L"report - Copy 1.lnk") + L"|"});
    EXPECT_TRUE(tz2::fileExists(outside(L"report.pdf")));
}

// ---- The drop target on the helper window ------------------------------------------

TEST_F(TarvekDropTest, TheRegisteredTargetTakesFileListsAndAnswersWhatWasDone)
{
    PlacedWindow helper(100, 100);
    m_Tarvek->setHelperWindow(helper.get());
    ASSERT_TRUE(m_Tarvek->files().registerDropTarget());
    ASSERT_TRUE(m_Tarvek->files().registerDropTarget()) << "a second registration keeps the first";
    CDropTarget* target = m_Tarvek->dragDrop().m_pDropTarget;
    ASSERT_NE(target, nullptr);

    struct Case {
        const char* name;
        DWORD keys;
        DWORD allowed;
        DWORD answer;
        bool moved;
    };
    // Without a key the answer is a move where allowed, and Ctrl asks for a copy. When the source
    // does not allow what the key asks for, the answer falls back to the one effect that it does
    // allow.
    const Case cases[] = {
        {"no key, both allowed: move", 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE, true},
        {"Ctrl: copy", MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, false},
        {"Shift, only copy allowed: copy", MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_COPY, false},
        {"Ctrl, only move allowed: move", MK_CONTROL, DROPEFFECT_MOVE, DROPEFFECT_MOVE, true},
    };
    int serial = 0;
    for (const Case& c : cases) {
        // A new name for each round, so that no file meets one from an earlier round and gets a
        // copy name, which would make the checks by name fail.
        const std::wstring name = L"f" + std::to_wstring(++serial) + L".txt";
        makeFile(outside(name));
        TestDataObject data(listOf({backslashed(outside(name))}));
        const POINT point = helper.at(50, 50);
        DWORD effect = c.allowed;
        EXPECT_EQ(target->DragEnter(&data, c.keys | MK_LBUTTON, POINTL{point.x, point.y}, &effect), S_OK);
        EXPECT_EQ(effect, c.answer) << c.name;
        // `effect` carries the allowed effects in and the answer out, so it has to be set again
        // before each call.
        effect = c.allowed;
        EXPECT_EQ(target->Drop(&data, c.keys, POINTL{point.x, point.y}, &effect), S_OK);
        EXPECT_EQ(effect, c.answer) << c.name;
        EXPECT_TRUE(tz2::fileExists(desk(name))) << c.name;
        EXPECT_EQ(tz2::fileExists(outside(name)), !c.moved) << c.name;
        EXPECT_NE(iconOf(desk(name)), nullptr) << c.name;
    }

    // No file list: none throughout, nothing unmarked.
    Icon* marked = iconOf(desk(L"f1.txt"));
    // Exactly one icon is marked here, so that a drag without files passing over the desktop can
    // be seen to leave the marking alone.
    m_Tarvek->selection().unmarkAll();
    marked->setMarked(true);
    m_Tarvek->items().m_MarkedIcons = {marked};
    TestDataObject noList({}, false);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The screen point (150, 150) is client pixel (50, 50) of the helper window, which stands at
    // (100, 100).
    EXPECT_EQ(target->DragEnter(&noList, MK_LBUTTON, POINTL{150, 150}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{150, 150}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(&noList, 0, POINTL{150, 150}, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{marked});

    // Enter, leave, enter: the second drag is judged afresh and works.
    makeFile(outside(L"again.txt"));
    TestDataObject again(listOf({backslashed(outside(L"again.txt"))}));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragEnter(&again, MK_LBUTTON, POINTL{150, 150}, &effect);
    // Leaving must clear what the target remembered of the drag, so that the second DragEnter
    // reads the list again and does not build on the first answer.
    target->DragLeave();
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragEnter(&again, MK_LBUTTON, POINTL{150, 150}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->Drop(&again, 0, POINTL{150, 150}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    EXPECT_TRUE(tz2::fileExists(desk(L"again.txt")));

    // The right button: the drop waits for the menu, which opens; nothing
    // moves, none.
    makeFile(outside(L"right.txt"));
    TestDataObject right(listOf({backslashed(outside(L"right.txt"))}));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragEnter(&right, MK_RBUTTON, POINTL{150, 150}, &effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->Drop(&right, 0, POINTL{150, 150}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_TRUE(tz2::fileExists(outside(L"right.txt")));
    EXPECT_FALSE(tz2::fileExists(desk(L"right.txt")));
    EXPECT_TRUE(m_Tarvek->popupMenus().isMoveCopyPasteMenuOpen());
    ASSERT_TRUE(m_Tarvek->dragDrop().m_DropChoice.isPending());
    EXPECT_EQ(m_Tarvek->dragDrop().m_DropChoice.pending().files.paths,
              std::vector<std::wstring>{backslashed(outside(L"right.txt"))});
    // With the menu's hook bound, the hook has it; still nothing is done.
    std::vector<std::wstring> offered;
    m_Tarvek->dragDrop().m_DropChoice.setHook([&](const FileDrop& waiting) { offered = waiting.files.paths; });
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Ctrl is held this time and would mean a copy with the left button. With the right button the
    // drop still goes to the choice, so no file is touched.
    target->DragEnter(&right, MK_RBUTTON | MK_CONTROL, POINTL{150, 150}, &effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->Drop(&right, MK_CONTROL, POINTL{150, 150}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(offered, std::vector<std::wstring>{backslashed(outside(L"right.txt"))});
    EXPECT_TRUE(tz2::fileExists(outside(L"right.txt")));
    // The hook refers to the local `offered`, so it has to be taken off before the test ends. It
    // would also catch any later right-button drop.
    m_Tarvek->dragDrop().m_DropChoice.setHook(nullptr);

    // A failed import: none, the source keeps its file.
    makeFile(outside(L"fails.txt"));
    // The number of calls made so far is the index of the next one: after five calls, numbered 0
    // to 4, this fails number 5. The test thus need not know how many operations ran before.
    m_Recording.failCall(m_Recording.calls().size());
    TestDataObject failing(listOf({backslashed(outside(L"fails.txt"))}));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->DragEnter(&failing, MK_LBUTTON, POINTL{150, 150}, &effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target->Drop(&failing, 0, POINTL{150, 150}, &effect);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_TRUE(tz2::fileExists(outside(L"fails.txt")));
    EXPECT_EQ(iconOf(desk(L"fails.txt")), nullptr);
}

// ---- The move, copy or link menu after a right-button drop --------------------------

TEST_F(TarvekDropTest, TheDropMenuOpensAtTheDropPointAndItsRowsMoveCopyOrLink)
{
    PlacedWindow helper(100, 100);
    m_Tarvek->setHelperWindow(helper.get());
    ASSERT_TRUE(m_Tarvek->files().registerDropTarget());
    struct Case {
        const char* name;
        int row;
        const wchar_t* arrives; // the desktop item made
        bool sourceStays;
        // Either empty, for no record, or exactly three texts. An empty third text stands for a
        // record without a source.
        std::vector<std::wstring> records; // the forward records pushed: {code, target, source}
    } cases[] = {
        {"move", 2, L"moved.txt", false, {L"1", L"moved.txt", L"moved.txt"}},
        {"copy", 3, L"copied.txt", true, {}},
        {"link", 1, L"linked - Copy 1.lnk", true, {L"2", L"linked - Copy 1.lnk", L""}},
    };
    const std::wstring names[] = {L"moved.txt", L"copied.txt", L"linked.txt"};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring source = outside(names[index++]);
        makeFile(source, "dropped");
        const size_t recordsBefore = m_Tarvek->records().m_ForwardOps.size();
        // `index` has already been raised by the line that picks the name, so the rounds start at
        // 10, 20 and 30 seconds, well apart from each other's fades.
        m_Tarvek->now = 10.0 * index;
        // The answer is none whatever is chosen later, because OLE wants it before the menu is
        // used. A chosen move is then done by the desktop itself, not by the source.
        EXPECT_EQ(rightDrop(helper, {source}), DWORD(DROPEFFECT_NONE)) << "the source keeps its file";
        ASSERT_TRUE(m_Tarvek->popupMenus().isMoveCopyPasteMenuOpen());
        EXPECT_TRUE(tz2::fileExists(source));
        m_Tarvek->openDropMenu();
        // At the drop point (client pixel 50, 50), 26 px up and left of it.
        const tz2::Vector2Float point = m_Tarvek->dragDrop().m_DropPoint;
        // Pixel 50 of 0 to 999 gives about 0.05005, and the menu's place is measured from this
        // stored point.
        EXPECT_NEAR(point.x, 50.0f / 999.0f, 1e-5f);
        const tz2::RectFloat panel = m_Tarvek->dropMenu().getRect();
        EXPECT_NEAR(panel.left, point.x - 0.026f, 1e-5f);
        EXPECT_NEAR(panel.top, point.y - 0.026f, 1e-5f);

        ASSERT_TRUE(m_Tarvek->pointToRow(c.row));
        EXPECT_EQ(m_Tarvek->dropMenu().getHoveredId(), c.row);
        // The flag may still be set from an earlier round. Cleared here, a true afterwards can
        // only come from the chosen row.
        m_Tarvek->layoutChanged() = false;
        ASSERT_TRUE(m_Tarvek->click());
        EXPECT_FALSE(m_Tarvek->popupMenus().isMoveCopyPasteMenuOpen());
        EXPECT_TRUE(m_Tarvek->layoutChanged());
        EXPECT_TRUE(dropLetGo());

        EXPECT_EQ(tz2::fileExists(source), c.sourceStays);
        Icon* arrived = iconOf(desk(c.arrives));
        ASSERT_NE(arrived, nullptr);
        EXPECT_TRUE(tz2::fileExists(desk(c.arrives)));
        EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{arrived});
        const std::vector<std::wstring> all = forwardRecords();
        // The records of earlier rounds stay in the list, so only those added after the count was
        // taken are compared. For a copy that leaves nothing.
        const std::vector<std::wstring> pushed(all.begin() + long(recordsBefore), all.end());
        std::vector<std::wstring> expected;
        if (!c.records.empty())
            expected.push_back(c.records[0] + L"|" + desk(c.records[1]) + L"|" +
                               (c.records[2].empty() ? L"" : outside(c.records[2])));
        EXPECT_EQ(pushed, expected);
        // One more frame a second later carries the closed menu past its fade before the next
        // round opens it again.
        m_Tarvek->frameAt(m_Tarvek->now + 1.0);
    }
}

TEST_F(TarvekDropTest, LeavingTheDropMenuRunsNothingAndLetsTheDropGo)
{
    PlacedWindow helper(100, 100);
    m_Tarvek->setHelperWindow(helper.get());
    ASSERT_TRUE(m_Tarvek->files().registerDropTarget());
    makeFile(outside(L"stays.txt"));
    struct Case {
        const char* name;
        // What each case does to leave the menu: in the first the pointer moves far away from the
        // panel, in the second the menu is closed from outside, as for a press elsewhere.
        std::function<void(DropTarvek&)> leave;
    } cases[] = {
        {"the pointer leaves it", [](DropTarvek& t) { t.pointTo(0.8f, 0.8f); }},
        {"a right press elsewhere", [](DropTarvek& t) { t.popupMenus().closePopupMenus(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder keeps its calls over both rounds, so the check is against the count at the
        // start of the round and not against zero.
        const size_t callsBefore = m_Recording.calls().size();
        m_Tarvek->now += 10.0;
        rightDrop(helper, {outside(L"stays.txt")});
        m_Tarvek->openDropMenu();
        // A click beside the rows (the panel's top margin) runs nothing and
        // leaves the menu open.
        const tz2::RectFloat panel = m_Tarvek->dropMenu().getRect();
        // Two pixels below the panel's top edge lies above the first row but still inside the
        // panel, so no row is hovered and the pointer has not left the menu.
        m_Tarvek->pointTo(panel.left + 0.01f, panel.top + 2.0f / 499.0f);
        EXPECT_EQ(m_Tarvek->dropMenu().getHoveredId(), -1);
        // The menu takes the release although no row runs. Otherwise the click would go on to
        // whatever lies behind the menu.
        ASSERT_TRUE(m_Tarvek->click());
        EXPECT_TRUE(m_Tarvek->popupMenus().isMoveCopyPasteMenuOpen());
        EXPECT_FALSE(dropLetGo());

        c.leave(*m_Tarvek);
        EXPECT_FALSE(m_Tarvek->popupMenus().isMoveCopyPasteMenuOpen());
        EXPECT_TRUE(dropLetGo());
        EXPECT_FALSE(m_Tarvek->click()) << "no menu takes the next release";
        EXPECT_EQ(m_Recording.calls().size(), callsBefore) << "no file operation";
        EXPECT_TRUE(tz2::fileExists(outside(L"stays.txt")));
        EXPECT_FALSE(tz2::fileExists(desk(L"stays.txt")));
        EXPECT_EQ(fileIconCount(), 0u);
        m_Tarvek->frameAt(m_Tarvek->now + 1.0);
    }

    // A right-button drop of a desktop file only marks it: nothing to ask.
    makeFile(desk(L"here.txt"));
    // The file is already on the desktop, so a move, copy or link choice would have no purpose.
    // The drop ends at once with the marking, and nothing may stay pending.
    Icon* here = m_Tarvek->makeIcon(desk(L"here.txt"), IconKind::File);
    rightDrop(helper, {desk(L"here.txt")});
    EXPECT_FALSE(m_Tarvek->popupMenus().isMoveCopyPasteMenuOpen());
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{here});
    EXPECT_TRUE(dropLetGo());
}

// ---- OLE's own loop ----------------------------------------------------------------

TEST_F(TarvekDropTest, DoDragDropBringsFilesToTheHelperWindowUntilItIsRevoked)
{
    PlacedWindow helper(100, 100);
    m_Tarvek->setHelperWindow(helper.get());
    ASSERT_TRUE(m_Tarvek->files().registerDropTarget());
    const POINT over = helper.at(40, 60);
    // OLE's loop finds the target window from the real cursor position, so the cursor itself has
    // to stand over the window before the drag starts.
    ASSERT_TRUE(SetCursorPos(over.x, over.y));
    makeFile(outside(L"ole.txt"));
    FileDropList written;
    // One guard covers both drags, so the check at the end speaks for the one that drops and the
    // one that finds no target.
    tz2test::DragLoopGuard guard;
    FileDragResult result = dragFilesOut({backslashed(outside(L"ole.txt"))}, DROPEFFECT_MOVE, written);
    EXPECT_TRUE(result.dropped());
    EXPECT_EQ(result.effect, DWORD(DROPEFFECT_MOVE));
    EXPECT_FALSE(tz2::fileExists(outside(L"ole.txt")));
    Icon* icon = iconOf(desk(L"ole.txt"));
    ASSERT_NE(icon, nullptr);
    // At the drop point: 40, 60 of the client area's 1000 x 500 pixels.
    EXPECT_NEAR(icon->getCentre().x, 0.04f / 0.1f, 0.01f);
    // 40 of 1000 pixels is 0.04 and so 0.4 units; 60 of 500 is 0.12 and so 1.2 units. The pixels
    // are really counted against 999 and 499, which gives about 0.4004 and 1.2024, within the
    // tolerances.
    EXPECT_NEAR(icon->getCentre().y, 0.12f / 0.1f, 0.03f);

    m_Tarvek->files().revokeDropTarget();
    EXPECT_EQ(m_Tarvek->dragDrop().m_pDropTarget, nullptr);
    makeFile(outside(L"late.txt"));
    // The cursor has not moved and the window is still there, so the missing registration alone
    // makes this drag end without a drop.
    result = dragFilesOut({backslashed(outside(L"late.txt"))}, DROPEFFECT_MOVE, written);
    EXPECT_EQ(result.effect, DWORD(DROPEFFECT_NONE));
    EXPECT_TRUE(tz2::fileExists(outside(L"late.txt")));
    EXPECT_FALSE(tz2::fileExists(desk(L"late.txt")));
    EXPECT_FALSE(guard.fired()) << "a drag did not end by itself";
}

// Another program drags two files with the real mouse (SendInput, its own
// OLE loop): they arrive at the point where its button went up.
TEST_F(TarvekDropTest, AnotherProgramDragsTwoFilesOntoTheHelperWindowWithTheMouse)
{
    PlacedWindow helper(100, 100);
    m_Tarvek->setHelperWindow(helper.get());
    ASSERT_TRUE(m_Tarvek->files().registerDropTarget());
    makeFile(outside(L"one.txt"), "one");
    makeFile(outside(L"two.txt"), "two");
    wchar_t self[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    std::wstring program(self);
    // The dragging program is expected in the same folder as the test program.
    program = program.substr(0, program.find_last_of(L"\\/")) + L"\\dragsource.exe";
    const POINT drop = helper.at(120, 80);
    // Two numbers for the screen point of the drop, then the paths. Program and paths stand in
    // quotes because a blank inside one would split it into two arguments. The string is not const
    // because CreateProcessW may write into the buffer it is given.
    std::wstring command = L"\"" + program + L"\" " + std::to_wstring(drop.x) + L" " + std::to_wstring(drop.y) +
                           L" \"" + backslashed(outside(L"one.txt")) + L"\" \"" + backslashed(outside(L"two.txt")) +
                           L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    // Both handles get an owner at once, so they are closed even when a later ASSERT leaves the
    // test early.
    tz2::KernelHandle thread(process.hThread);
    tz2::KernelHandle child(process.hProcess);
    // The drop target answers from this thread's messages while the other
    // program's loop runs.
    const ULONGLONG end = GetTickCount64() + 60000;
    HANDLE waited = child.get();
    // The other process's calls to the drop target arrive as messages on this thread. Without
    // handling them its drag would wait for an answer that never comes. WAIT_OBJECT_0 means that
    // the process has ended; a message or the 100 millisecond timeout leads to another round, for
    // at most 60 seconds.
    while (GetTickCount64() < end && MsgWaitForMultipleObjects(1, &waited, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DWORD code = 999;
    ASSERT_TRUE(GetExitCodeProcess(child.get(), &code));
    // `code` keeps the value STILL_ACTIVE after the process is ended here, so the check that
    // follows fails and a drag that hangs is not taken for a success.
    if (code == STILL_ACTIVE) TerminateProcess(child.get(), 999); // its drag never ended: it goes with the test
    ASSERT_EQ(code, DWORD(DROPEFFECT_MOVE)) << "the other program's drag answered 100+ when it did not drop";
    EXPECT_EQ(tz2test::readFileBytes(desk(L"one.txt")), "one");
    EXPECT_EQ(tz2test::readFileBytes(desk(L"two.txt")), "two");
    EXPECT_FALSE(tz2::fileExists(outside(L"one.txt")));
    // The drop point is where the button went up (120, 80 of the client
    // area's 1000 x 500); both icons stand around it.
    EXPECT_NEAR(m_Tarvek->dragDrop().m_DropPoint.x, 0.12f, 0.005f);
    EXPECT_NEAR(m_Tarvek->dragDrop().m_DropPoint.y, 0.16f, 0.01f);
    // The same point in desktop units, 1.2 and 1.6. Two icons cannot both stand exactly on it, so
    // each is only asked to lie within eight of its own sizes.
    const tz2::Vector2Float point(0.12f / 0.1f, 0.16f / 0.1f);
    for (const wchar_t* name : {L"one.txt", L"two.txt"}) {
        Icon* icon = iconOf(desk(name));
        ASSERT_NE(icon, nullptr) << tz2::toNarrow(name);
        const tz2::Vector2Float centre = icon->getCentre();
        EXPECT_LT(std::hypot(centre.x - point.x, centre.y - point.y), 8.0f * icon->getSize()) << tz2::toNarrow(name);
    }
}

TEST_F(TarvekDropTest, DraggingMarkedOutLetsMovedIconsGoAndKeepsCopiedOnesMarked)
{
    for (bool move : {true, false}) {
        SCOPED_TRACE(move ? "a target that moves" : "a target that copies");
        const std::wstring elsewhere = tz2test::makeTempFolder(move ? L"moveto" : L"copyto");
        PlacedWindow other(400, 100);
        FolderDropTarget target(backslashed(elsewhere), move);
        ASSERT_EQ(RegisterDragDrop(other.get(), &target), S_OK);
        const POINT over = other.at(30, 30);
        ASSERT_TRUE(SetCursorPos(over.x, over.y));

        const std::wstring a = move ? L"ma.txt" : L"ca.txt";
        const std::wstring b = move ? L"mb.txt" : L"cb.txt";
        makeFile(desk(a));
        makeFile(desk(b));
        Icon* first = m_Tarvek->makeIcon(desk(a), IconKind::File);
        Icon* second = m_Tarvek->makeIcon(desk(b), IconKind::File);
        first->setSize(0.27f);
        second->setSize(0.27f);
        m_Tarvek->selection().unmarkAll();
        // The origin icon is marked together with the two files, to show that it is neither handed
        // to the target nor unmarked when the files leave.
        for (Icon* icon : {first, second, m_Origin}) {
            icon->setMarked(true);
            m_Tarvek->items().m_MarkedIcons.push_back(icon);
        }
        // Sets up the state of a carry under way, with the left button down and the marked icons
        // held, which is what a drag out of the desktop starts from.
        m_Tarvek->input().m_bLeftDown = true;
        tz2test::startCarry(m_Tarvek->mouse(), *first);
        {
            tz2test::DragLoopGuard guard;
            // Returns only when OLE's loop has ended, so everything after it sees the finished
            // drag.
            m_Tarvek->files().dragMarkedOut();
            EXPECT_FALSE(guard.fired()) << "the drag did not end by itself";
        }
        // The registration goes before `target` and the window do, since both are locals of this
        // round.
        RevokeDragDrop(other.get());

        // Only the files go: the origin is no file.
        EXPECT_EQ(target.dropped, (std::vector<std::wstring>{backslashed(desk(a)), backslashed(desk(b))}));
        // The test sends no release of its own, so the desktop must clear the button, the held
        // icons and the gesture itself. Otherwise it would go on carrying the icons after the
        // drag.
        EXPECT_FALSE(m_Tarvek->input().m_bLeftDown);
        EXPECT_FALSE(m_Tarvek->mouse().view().markedHeld);
        EXPECT_FALSE(m_Tarvek->mouse().isGestureRunning()) << "the carry ended with the drag";
        EXPECT_FALSE(m_Tarvek->dragDrop().m_bDraggingOut);
        if (move) {
            EXPECT_EQ(iconOf(desk(a)), nullptr);
            EXPECT_EQ(iconOf(desk(b)), nullptr);
            // The icons of moved files leave the icon list but live on among the removed ones
            // while they shrink, which is why `first` can still be read below.
            EXPECT_EQ(m_Tarvek->items().m_RemovedIcons.size(), 2u);
            EXPECT_EQ(first->getTargetSize(), 0.0f) << "it shrinks away";
            EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{m_Origin});
        } else {
            EXPECT_EQ(iconOf(desk(a)), first);
            EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, (std::vector<Icon*>{first, second, m_Origin}));
            EXPECT_TRUE(first->isMarked() && second->isMarked());
        }
        // The target's hold is the last one on the data object: once it
        // lets go, the object (and with it the block) is freed.
        ASSERT_TRUE(target.kept);
        IDataObject* data = target.kept.get();
        // The test takes a reference of its own before the target lets go, so the object is still
        // there to be asked. If the target's hold was the last other one, this Release brings the
        // count to 0; a higher number would mean that the drag code still holds the object.
        data->AddRef();
        target.kept.reset();
        EXPECT_EQ(data->Release(), 0u);
        m_Tarvek->items().m_RemovedIcons.clear();
    }
}

} // namespace
