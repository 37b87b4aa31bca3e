// OLE drag-and-drop: the drop target against a test data object (the keys
// against the allowed effects as one table; no file list: none throughout;
// enter, leave, enter; the right button waits for the menu hook; failed,
// partial and unreadable drops answer none), the drag-out's data object and
// its format enumerator, the media it frees, the drop source's answers, and
// OLE's own loop: DoDragDrop over a registered window brings the files,
// nothing after the revoke, and a drag whose release the thread never saw
// drops at once.
#include "desktop/items/CDataObject.h"
#include "desktop/items/CDropSource.h"
#include "desktop/items/CDropTarget.h"
#include "desktop/items/DropChoice.h"
#include "desktop/items/DropReceiver.h"
#include "desktop/items/FileDropList.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "platform/ComPtr.h"
#include "platform/UniqueHandle.h"
#include "support/DragLoopGuard.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <psapi.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A data object of another program: offers a file list block (or nothing)
// and counts what is asked of it.
class TestDataObject : public IDataObject {
public:
    // The block is handed out byte for byte, so a test can pass a list that is malformed on
    // purpose. With offersList false the object still holds its block but QueryGetData refuses it,
    // which is how a drag without files is played.
    explicit TestDataObject(std::vector<unsigned char> block, bool offersList = true)
        : m_Block(std::move(block)), m_bOffersList(offersList)
    {}
    // Counted on entry to GetData, so refused requests count too. QueryGetData does not count,
    // which lets a test tell asking for the format apart from fetching the data.
    int getDataCalls = 0;
    // Makes GetData fail while QueryGetData still says yes: the drag looks acceptable on entering
    // and the failure shows when the data is fetched.
    bool failGetData = false;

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
    // The count is kept but nothing is deleted at zero, because the tests put these objects on the
    // stack. The object must therefore outlive the target it was dragged over.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_Refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_Refs; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        ++getDataCalls;
        if (failGetData || QueryGetData(format) != S_OK) return DV_E_FORMATETC;
        medium->tymed = TYMED_HGLOBAL;
        // With no release object the caller owns the memory and ReleaseStgMedium frees it. That is
        // why every call allocates a new block instead of lending m_Block.
        medium->pUnkForRelease = nullptr;
        medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, m_Block.size());
        std::memcpy(GlobalLock(medium->hGlobal), m_Block.data(), m_Block.size());
        GlobalUnlock(medium->hGlobal);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        // tymed is a bit mask in which a caller may name several media, so the test is for the
        // global memory bit and not for equality.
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

// The application side: records each import and answers as told (by
// default the effect asked).
class TestReceiver : public DropReceiver {
public:
    std::vector<FileDrop> drops;
    // While this is true, importDrop returns the effect it was given, as if the import had done
    // just what was asked, and `answer` is ignored. Set it to false to play an import that failed
    // or did something else.
    bool answerAsked = true;
    DWORD answer = DROPEFFECT_NONE;

    DWORD importDrop(const FileDrop& drop) override
    {
        // Stored as a copy, so the tests can look at the drop after the data object and the drag
        // are gone.
        drops.push_back(drop);
        return answerAsked ? drop.effect : answer;
    }
};

// Counts the releases of a storage medium's release object.
class ReleaseCounter : public IUnknown {
public:
    int releases = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts, never zero: the counter lives on the stack and only the number of Release
    // calls matters. AddRef calls are not recorded, so a holder that added a reference and gave it
    // back would show up as one release more.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ++releases;
        return 1;
    }
};

// The bytes another program would offer for these paths. What the encoder reports as written is
// dropped here, so a path it leaves out is simply absent from the block.
std::vector<unsigned char> listOf(const std::vector<std::wstring>& paths)
{
    FileDropList written;
    return encodeFileDropList(paths, written);
}

// The tests compare the whole vector, so both the spelling and the order of the paths have to
// survive encoding and reading.
const std::vector<std::wstring> kTwo = {L"C:\\elsewhere\\a.txt", L"C:\\elsewhere\\b"};

// A bare popup without border or caption, so its client area starts at its top left corner on the
// screen. A screen point becomes a client point by subtracting kLeft and kTop: (200, 200) gives
// (50, 80). It is topmost and visible because OLE's loop looks for the window under the cursor.
class TestWindow {
public:
    TestWindow()
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"OrvideDropTestWindow";
        RegisterClassW(&windowClass); // fails harmlessly when registered already
        m_Hwnd = CreateWindowExW(WS_EX_TOPMOST, L"OrvideDropTestWindow", L"drop test", WS_POPUP | WS_VISIBLE, kLeft,
                                 kTop, kSize, kSize, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TestWindow() { DestroyWindow(m_Hwnd); }
    HWND get() const { return m_Hwnd; }

    static constexpr int kLeft = 150;
    static constexpr int kTop = 120;
    static constexpr int kSize = 300;

private:
    HWND m_Hwnd = nullptr;
};

// Drag-and-drop needs OLE initialised on the thread that uses it, so each test does it and undoes
// it. The COM pointers of a test are locals of its body and are gone before TearDown uninitialises
// OLE; one kept as a fixture member would outlive that call.
class OleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        m_Log = tz2test::makeTempFolder(L"log") + L"/logger.log";
        tz2::getLogger().init(tz2::Filename(m_Log.c_str()));
    }
    void TearDown() override { OleUninitialize(); }

    // Reads the file anew on each call, so a test sees what was logged up to that moment.
    std::string log() const { return tz2test::readFileBytes(m_Log); }

    std::wstring m_Log;
};

// One drag over a target: enter, over and drop with the same keys. The
// answers of the three and the receiver's record.
struct DragAnswers {
    // Start values that match no effect used here. drag() overwrites each with the allowed effects
    // before its call, since the effect parameter carries the allowed ones in and the chosen one
    // out.
    DWORD enter = 0xFFFF;
    DWORD over = 0xFFFF;
    DWORD drop = 0xFFFF;
};

// Plays the calls in the order OLE makes them. The point is in screen coordinates, and the default
// lies inside TestWindow. Every call must return S_OK, even for a refused drag: refusal is told
// through the effect alone.
DragAnswers drag(CDropTarget& target, IDataObject* data, DWORD keys, DWORD allowed, POINTL point = {200, 200})
{
    DragAnswers answers;
    answers.enter = allowed;
    EXPECT_EQ(target.DragEnter(data, keys, point, &answers.enter), S_OK);
    // Set again because DragEnter has replaced the allowed effects with its answer. Without this a
    // target that chose move would be offered only move from here on.
    answers.over = allowed;
    EXPECT_EQ(target.DragOver(keys, point, &answers.over), S_OK);
    answers.drop = allowed;
    // At the drop the button is already up, so its bit is taken out: MK_RBUTTON | MK_CONTROL
    // arrives as MK_CONTROL. The target has to remember from the calls before which button was
    // dragging.
    EXPECT_EQ(target.Drop(data, keys & ~(MK_LBUTTON | MK_RBUTTON), point, &answers.drop), S_OK);
    return answers;
}

// Each row is checked twice, on dropEffectFromKeys alone and through the three calls of a whole
// drag, so that the target cannot drift from the rule it is built on.
TEST_F(OleTest, TheKeysChooseAmongTheAllowedEffects)
{
    const DWORD copy = DROPEFFECT_COPY;
    const DWORD move = DROPEFFECT_MOVE;
    const DWORD both = copy | move;
    const DWORD none = DROPEFFECT_NONE;
    // The rule behind the rows: Ctrl prefers copy, even together with Shift, and everything else
    // prefers move. When the preferred effect is not allowed the other one is taken, so Ctrl with
    // only move allowed gives move. Link is not chosen even where it is the only one offered.
    struct Case {
        const char* name;
        DWORD keys;
        DWORD allowed;
        DWORD effect;
    } cases[] = {
        {"no key, copy allowed", 0, copy, copy},
        {"no key, move allowed", 0, move, move},
        {"no key, both: move", 0, both, move},
        {"no key, link only", 0, DROPEFFECT_LINK, none},
        {"no key, nothing allowed", 0, none, none},
        {"Ctrl, both: copy", MK_CONTROL, both, copy},
        {"Ctrl, move only: move", MK_CONTROL, move, move},
        {"Shift, both: move", MK_SHIFT, both, move},
        {"Shift, copy only: copy", MK_SHIFT, copy, copy},
        {"Ctrl and Shift, both: copy", MK_CONTROL | MK_SHIFT, both, copy},
        {"Alt, both: move", MK_ALT, both | DROPEFFECT_LINK, move},
    };
    TestWindow window;
    for (const Case& c : cases) {
        EXPECT_EQ(dropEffectFromKeys(c.keys, c.allowed), c.effect) << c.name;
        // Receiver, choice and target are new for each row, so that no drop or remembered button
        // of one row can satisfy the next.
        TestReceiver receiver;
        DropChoice choice;
        tz2::ComPtr<CDropTarget> target;
        target.adopt(new CDropTarget(window.get(), receiver, choice));
        TestDataObject data(listOf(kTwo));
        const DragAnswers answers = drag(*target.get(), &data, MK_LBUTTON | c.keys, c.allowed);
        EXPECT_EQ(answers.enter, c.effect) << c.name;
        EXPECT_EQ(answers.over, c.effect) << c.name;
        EXPECT_EQ(answers.drop, c.effect) << c.name;
        // A refused drop must not reach the receiver at all, and there is no record to look at
        // below.
        if (c.effect == none) {
            EXPECT_TRUE(receiver.drops.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(receiver.drops.size(), 1u) << c.name;
        const FileDrop& drop = receiver.drops[0];
        EXPECT_EQ(drop.files.paths, kTwo) << c.name;
        EXPECT_EQ(drop.effect, c.effect) << c.name;
        // The receiver gets the full set the source allowed and not just the chosen effect: for
        // Ctrl with both allowed, effect is copy and allowedEffects is copy and move.
        EXPECT_EQ(drop.allowedEffects, c.allowed) << c.name;
        // These are the keys of the Drop call, with the button already taken out by drag(), hence
        // c.keys without the MK_LBUTTON that was passed in.
        EXPECT_EQ(drop.keyState, c.keys) << c.name;
        EXPECT_FALSE(drop.rightButton) << c.name;
        // The point in the window's client pixels.
        EXPECT_EQ(drop.point, tz2::Vector2Float(200.0f - TestWindow::kLeft, 200.0f - TestWindow::kTop)) << c.name;
    }
}

// The same block as in the accepted drags, only not offered. The right button is among the keys to
// show that a refused drag leaves nothing waiting in the choice either.
TEST_F(OleTest, ADragWithoutAFileListIsRefusedThroughout)
{
    TestWindow window;
    TestReceiver receiver;
    DropChoice choice;
    tz2::ComPtr<CDropTarget> target;
    target.adopt(new CDropTarget(window.get(), receiver, choice));
    TestDataObject data(listOf(kTwo), false);
    for (DWORD keys : {DWORD(MK_LBUTTON), DWORD(MK_LBUTTON | MK_CONTROL), DWORD(MK_RBUTTON)}) {
        const DragAnswers answers = drag(*target.get(), &data, keys, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        // The DROPEFFECT constants are plain signed integers while the answers are DWORD; the
        // casts give EXPECT_EQ two operands of one type.
        EXPECT_EQ(answers.enter, DWORD(DROPEFFECT_NONE));
        EXPECT_EQ(answers.over, DWORD(DROPEFFECT_NONE));
        EXPECT_EQ(answers.drop, DWORD(DROPEFFECT_NONE));
    }
    // The target decides by asking for the format. It must not fetch the data of a drag it
    // refuses.
    EXPECT_EQ(data.getDataCalls, 0);
    EXPECT_TRUE(receiver.drops.empty());
    EXPECT_FALSE(choice.isPending());
}

// What the target remembers of a drag must end with DragLeave or Drop. The steps run on one target
// on purpose, since a new one would have nothing to carry over.
TEST_F(OleTest, EnterLeaveEnterJudgesEachDragAfresh)
{
    TestWindow window;
    TestReceiver receiver;
    DropChoice choice;
    tz2::ComPtr<CDropTarget> target;
    target.adopt(new CDropTarget(window.get(), receiver, choice));
    TestDataObject files(listOf(kTwo));
    TestDataObject other(listOf(kTwo), false);
    const POINTL point = {200, 200};

    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target->DragEnter(&files, MK_LBUTTON, point, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    ASSERT_EQ(target->DragLeave(), S_OK);
    // Back again with the same drag: still accepted and dropped.
    EXPECT_EQ(drag(*target.get(), &files, MK_LBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE).drop, DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(receiver.drops.size(), 1u);

    // An accepted drag that leaves does not make the next one acceptable.
    effect = DROPEFFECT_COPY;
    // An accepted enter and leave directly before the drag of `other`. If DragLeave kept the
    // acceptance, the drop below would answer copy.
    ASSERT_EQ(target->DragEnter(&files, MK_LBUTTON, point, &effect), S_OK);
    ASSERT_EQ(target->DragLeave(), S_OK);
    EXPECT_EQ(drag(*target.get(), &other, MK_LBUTTON, DROPEFFECT_COPY).drop, DWORD(DROPEFFECT_NONE));
    // Nor does a drop without an enter.
    effect = DROPEFFECT_COPY;
    // This object does offer a list, so the refusal can only come from the missing DragEnter. The
    // drag before it ended in a Drop, which has to clear the state just as a leave does.
    ASSERT_EQ(target->Drop(&files, 0, point, &effect), S_OK);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(receiver.drops.size(), 1u);
}

// The answer to the source is none because nothing has been done with the files while the choice
// is open. A source told move may delete its originals, which the waiting drop still needs.
TEST_F(OleTest, ARightButtonDropWaitsForTheChoiceAndAnswersNone)
{
    TestWindow window;
    TestReceiver receiver;
    DropChoice choice;
    tz2::ComPtr<CDropTarget> target;
    target.adopt(new CDropTarget(window.get(), receiver, choice));
    TestDataObject data(listOf(kTwo));

    // Without a hook the drop waits, and the log says so.
    EXPECT_EQ(drag(*target.get(), &data, MK_RBUTTON | MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE).drop,
              DWORD(DROPEFFECT_NONE));
    EXPECT_TRUE(receiver.drops.empty());
    ASSERT_TRUE(choice.isPending());
    EXPECT_EQ(choice.pending().files.paths, kTwo);
    // True although the Drop call carried no button bit, so it comes from what the target kept of
    // the earlier calls.
    EXPECT_TRUE(choice.pending().rightButton);
    // The effect the keys would have chosen travels with the waiting drop: Ctrl was held and both
    // were allowed, so copy. The drop below is made without Ctrl and carries move.
    EXPECT_EQ(choice.pending().effect, DWORD(DROPEFFECT_COPY));
    EXPECT_NE(log().find("right-button drop of 2 files waits"), std::string::npos) << log();

    // With a hook: it is called with the drop, which waits for it; a new
    // drop replaces the old one.
    std::vector<FileDrop> offered;
    // The first drop is still pending here and is not taken before the next one, which is what
    // makes the replacement visible: take() below returns D:\x.txt and not the two earlier paths.
    choice.setHook([&](const FileDrop& drop) { offered.push_back(drop); });
    TestDataObject one(listOf({L"D:\\x.txt"}));
    EXPECT_EQ(drag(*target.get(), &one, MK_RBUTTON, DROPEFFECT_COPY | DROPEFFECT_MOVE).drop, DWORD(DROPEFFECT_NONE));
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].files.paths, std::vector<std::wstring>{L"D:\\x.txt"});
    EXPECT_EQ(offered[0].effect, DWORD(DROPEFFECT_MOVE));
    // take() hands the drop over and empties the choice. The receiver stays unused throughout:
    // carrying out the drop is left to whoever takes it.
    const FileDrop taken = choice.take();
    EXPECT_EQ(taken.files.paths, std::vector<std::wstring>{L"D:\\x.txt"});
    EXPECT_FALSE(choice.isPending());
    EXPECT_TRUE(receiver.drops.empty());
}

// The source allows only move in each case, and the answer is move only when every file was moved.
// Anything less must be answered with none, because a source that hears move may delete files that
// were not taken.
TEST_F(OleTest, WhatWasNotDoneToEveryFileIsAnsweredWithNone)
{
    TestWindow window;
    // 3 + 300 = 303 characters, more than the 260 of MAX_PATH.
    const std::wstring tooLong = L"C:\\" + std::wstring(300, L'x');
    struct Case {
        const char* name;
        std::vector<unsigned char> list;
        bool failGetData;
        DWORD answer; // the receiver's; 0xFFFF: the effect asked
        // How often importDrop is expected to be called. It is 1 in the rows where the import ran
        // and its answer was not accepted, and 0 where no usable path reached the receiver.
        size_t imports;
        size_t refused; // paths the receiver is told were left out
        DWORD result;
    } cases[] = {
        {"imported", listOf(kTwo), false, 0xFFFF, 1, 0, DROPEFFECT_MOVE},
        {"the import failed", listOf(kTwo), false, DROPEFFECT_NONE, 1, 0, DROPEFFECT_NONE},
        {"copied though a move was asked", listOf(kTwo), false, DROPEFFECT_COPY, 1, 0, DROPEFFECT_NONE},
        {"a link, which the source does not allow", listOf(kTwo), false, DROPEFFECT_LINK, 1, 0, DROPEFFECT_NONE},
        {"a path left out", listOf({kTwo[0]}), false, 0xFFFF, 1, 1, DROPEFFECT_NONE},
        {"only paths left out", {}, false, 0xFFFF, 0, 0, DROPEFFECT_NONE},
        {"an empty list", listOf({}), false, 0xFFFF, 0, 0, DROPEFFECT_NONE},
        {"an unreadable list", {1, 2, 3}, false, 0xFFFF, 0, 0, DROPEFFECT_NONE},
        {"GetData fails", listOf(kTwo), true, 0xFFFF, 0, 0, DROPEFFECT_NONE},
    };
    // Lists that carry a path we do not take: our encoder would leave it out.
    auto withTooLong = [&](std::vector<std::wstring> paths) {
        std::vector<unsigned char> bytes = listOf({});
        // Keeps the 20 bytes of the DROPFILES header (offset 4, point 8, two flags of 4 each) and
        // cuts off whatever follows, so that the paths can be appended right behind it.
        bytes.resize(20);
        for (const std::wstring& path : paths) {
            for (wchar_t ch : path) {
                // Wide characters go in as UTF-16 with the low byte first: L'C' is 0x0043 and
                // becomes 43 00.
                bytes.push_back(static_cast<unsigned char>(ch & 0xFF));
                bytes.push_back(static_cast<unsigned char>(ch >> 8));
            }
            // Two zero bytes make the wide terminator that ends each path.
            bytes.push_back(0);
            bytes.push_back(0);
        }
        // One more wide zero after the last path's own terminator ends the list.
        bytes.push_back(0);
        bytes.push_back(0);
        return bytes;
    };
    // Rows 4 and 5 get their real lists here, replacing what the table holds. The indexes follow
    // the order of the rows, so a row inserted above them has to move these two lines along.
    cases[4].list = withTooLong({kTwo[0], tooLong});
    cases[5].list = withTooLong({tooLong});
    for (const Case& c : cases) {
        TestReceiver receiver;
        // 0xFFFF in the table means that the receiver echoes the effect asked; any other value is
        // returned as it stands.
        receiver.answerAsked = c.answer == 0xFFFF;
        receiver.answer = c.answer;
        DropChoice choice;
        tz2::ComPtr<CDropTarget> target;
        target.adopt(new CDropTarget(window.get(), receiver, choice));
        TestDataObject data(c.list);
        data.failGetData = c.failGetData;
        EXPECT_EQ(drag(*target.get(), &data, MK_LBUTTON, DROPEFFECT_MOVE).drop, c.result) << c.name;
        EXPECT_EQ(receiver.drops.size(), c.imports) << c.name;
        // Only with an import is there a first drop to read. For the row with one path left out it
        // reports 1 refused, and the answer is none although the receiver itself said move.
        if (c.imports) {
            EXPECT_EQ(receiver.drops[0].files.refused, c.refused) << c.name;
        }
    }
    // Looked up once after the loop: all cases write to the same log, so this shows that at least
    // one of them reported it.
    EXPECT_NE(log().find("file list could not be read"), std::string::npos);
}

TEST_F(OleTest, TheDataObjectHandsOutCopiesAndEnumeratesItsOneFormat)
{
    FileDropList written;
    tz2::ComPtr<IDataObject> data;
    ASSERT_EQ(createFileListDataObject(kTwo, written, data.outParam()), S_OK);
    EXPECT_EQ(written.paths, kTwo);

    FORMATETC format = fileDropFormat();
    EXPECT_EQ(data->QueryGetData(&format), S_OK);
    // Each refused request below differs from the offered one in a single field (format, medium,
    // then aspect), so every field is shown to be compared on its own.
    FORMATETC text = {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(data->QueryGetData(&text), DV_E_FORMATETC);
    FORMATETC onStream = format;
    onStream.tymed = TYMED_ISTREAM;
    EXPECT_EQ(data->QueryGetData(&onStream), DV_E_FORMATETC);
    FORMATETC thumbnail = format;
    thumbnail.dwAspect = DVASPECT_THUMBNAIL;
    EXPECT_EQ(data->QueryGetData(&thumbnail), DV_E_FORMATETC);

    STGMEDIUM first = {};
    STGMEDIUM second = {};
    ASSERT_EQ(data->GetData(&format, &first), S_OK);
    ASSERT_EQ(data->GetData(&format, &second), S_OK);
    // Different handles show that each call makes its own copy. The first is released before the
    // second is read, which would fail if they shared memory.
    EXPECT_NE(first.hGlobal, second.hGlobal);
    EXPECT_EQ(first.pUnkForRelease, nullptr);
    FileDropList read;
    ASSERT_TRUE(readFileDropBlock(first.hGlobal, read));
    EXPECT_EQ(read.paths, kTwo);
    ReleaseStgMedium(&first);
    ASSERT_TRUE(readFileDropBlock(second.hGlobal, read));
    EXPECT_EQ(read.paths, kTwo);
    ReleaseStgMedium(&second);
    STGMEDIUM none = {};
    EXPECT_EQ(data->GetData(&text, &none), DV_E_FORMATETC);
    // Refused even for the format that GetData serves, as this call would need the caller's own
    // storage filled.
    EXPECT_EQ(data->GetDataHere(&format, &none), DV_E_FORMATETC);
    EXPECT_EQ(data->SetData(&format, &none, FALSE), E_NOTIMPL);
    EXPECT_EQ(data->DAdvise(&format, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data->DUnadvise(0), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(data->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
    FORMATETC canonical = format;
    // Any pointer that is not null will do, as it is not followed here. It lets the check below
    // see that the call really clears ptd.
    canonical.ptd = reinterpret_cast<DVTARGETDEVICE*>(&canonical);
    EXPECT_EQ(data->GetCanonicalFormatEtc(&format, &canonical), E_NOTIMPL);
    EXPECT_EQ(canonical.ptd, nullptr);

    tz2::ComPtr<IUnknown> unknown;
    EXPECT_EQ(data->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.outParam())), S_OK);
    // Not null beforehand, so that the null below must have been written by QueryInterface.
    void* target = &canonical;
    EXPECT_EQ(data->QueryInterface(IID_IDropTarget, &target), E_NOINTERFACE);
    EXPECT_EQ(target, nullptr);

    tz2::ComPtr<IEnumFORMATETC> formats;
    IEnumFORMATETC* unused = nullptr;
    EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &unused), E_NOTIMPL);
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.outParam()), S_OK);
    FORMATETC got[2] = {};
    // A value the enumerator cannot return for one format, so the count read below was really
    // written.
    ULONG fetched = 9;
    // Two asked, one there: S_FALSE with the one delivered. The next call finds the end and
    // reports 0, and asking for none at all is an argument error.
    EXPECT_EQ(formats->Next(2, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(got[0].cfFormat, CF_HDROP);
    EXPECT_EQ(got[0].tymed, DWORD(TYMED_HGLOBAL));
    EXPECT_EQ(formats->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(formats->Next(0, got, &fetched), E_INVALIDARG);
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Skip(1), S_OK);
    EXPECT_EQ(formats->Skip(1), S_FALSE);
    // A clone starts at the position of its original. After the skips that is the end, so without
    // this reset the clone would have nothing to deliver.
    EXPECT_EQ(formats->Reset(), S_OK);
    tz2::ComPtr<IEnumFORMATETC> clone;
    ASSERT_EQ(formats->Clone(clone.outParam()), S_OK);
    // The count pointer may be null because only one element is asked for.
    EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0].cfFormat, CF_HDROP);

    // The factories' refusals.
    EXPECT_EQ(createDataObject(&format, nullptr, 1, nullptr), E_INVALIDARG);
    IDataObject* noData = nullptr;
    EXPECT_EQ(createDataObject(&format, nullptr, 1, &noData), E_INVALIDARG);
    EXPECT_EQ(createEnumFormatEtc(0, &format, formats.outParam()), E_INVALIDARG);
    EXPECT_EQ(createEnumFormatEtc(1, nullptr, formats.outParam()), E_INVALIDARG);
    EXPECT_EQ(createDropSource(nullptr), E_INVALIDARG);
}

TEST_F(OleTest, TheEnumeratorKeepsDeepCopiesOfTargetDevices)
{
    // A device record of its own size, copied and freed with the enumerator.
    const size_t size = sizeof(DVTARGETDEVICE) + 32;
    // The record is 32 bytes longer than its structure, as real ones are with their names behind
    // the fixed part. tdSize is what tells a copier the full length.
    DVTARGETDEVICE* device = static_cast<DVTARGETDEVICE*>(CoTaskMemAlloc(size));
    std::memset(device, 0x5A, size);
    device->tdSize = DWORD(size);
    FORMATETC format = {CF_HDROP, device, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    tz2::ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(createEnumFormatEtc(1, &format, formats.outParam()), S_OK);
    // Wipes everything but tdSize, the first field, before freeing. A copy that only kept the
    // pointer would then show zeros or freed memory instead of the pattern.
    std::memset(reinterpret_cast<unsigned char*>(device) + sizeof(DWORD), 0, size - sizeof(DWORD));
    CoTaskMemFree(device);
    FORMATETC got = {};
    ASSERT_EQ(formats->Next(1, &got, nullptr), S_OK);
    ASSERT_NE(got.ptd, nullptr);
    EXPECT_EQ(got.ptd->tdSize, DWORD(size));
    // The very last byte, past sizeof(DVTARGETDEVICE), shows that the copy went by tdSize and not
    // by the size of the structure.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(got.ptd)[size - 1], 0x5A);
    // The device that Next returns belongs to the caller. It has to be a copy apart from the
    // enumerator's own, or this free and the enumerator's would hit the same memory.
    CoTaskMemFree(got.ptd);
}

TEST_F(OleTest, TheDataObjectReleasesItsMediaWhenItGoes)
{
    ReleaseCounter counter;
    const FORMATETC formats[2] = {fileDropFormat(), {CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}};
    // These own the memory. As the media name a release object, ReleaseStgMedium calls that object
    // and leaves the handle alone, so the blocks are not freed twice.
    tz2::GlobalMemory blocks[2] = {tz2::GlobalMemory(GlobalAlloc(GMEM_MOVEABLE, 64)),
                                   tz2::GlobalMemory(GlobalAlloc(GMEM_MOVEABLE, 64))};
    STGMEDIUM media[2] = {};
    for (int i = 0; i < 2; ++i) {
        media[i].tymed = TYMED_HGLOBAL;
        media[i].hGlobal = blocks[i].get();
        media[i].pUnkForRelease = &counter;
    }
    IDataObject* data = nullptr;
    ASSERT_EQ(createDataObject(formats, media, 2, &data), S_OK);
    // A pair that leaves the count where it was: the media must survive a Release that is not the
    // last. The last one then gives up both media, one release for each.
    data->AddRef();
    data->Release();
    EXPECT_EQ(counter.releases, 0);
    data->Release();
    EXPECT_EQ(counter.releases, 2);
}

// The drag-out's own data object: each drag's block goes with the object.
// A kept block would leave some 190 MiB behind here.
TEST_F(OleTest, FileListDataObjectsLeaveNoBlockBehind)
{
    // Each path has 22 + 220 = 242 characters, 486 bytes with its terminator. 2000 of them make
    // about 972,000 bytes per block.
    std::vector<std::wstring> paths;
    for (int i = 0; i < 2000; ++i)
        paths.push_back(L"C:\\Users\\test\\Desktop\\" + std::wstring(220, wchar_t(L'a' + i % 26)));
    // The process's committed memory (Wine leaves PrivateUsage at 0).
    auto privateBytes = [] {
        PROCESS_MEMORY_COUNTERS counters = {};
        counters.cb = sizeof(counters);
        K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
        return counters.PagefileUsage;
    };
    // Taken after the paths are built, so their own memory is not part of the difference.
    const SIZE_T before = privateBytes();
    const FORMATETC format = fileDropFormat();
    for (int drag = 0; drag < 200; ++drag) {
        FileDropList written;
        tz2::ComPtr<IDataObject> data;
        ASSERT_EQ(createFileListDataObject(paths, written, data.outParam()), S_OK);
        // The names repeat after 26 paths, so this also shows that duplicates are kept. A
        // shortened list would make the blocks too small for the memory check to mean anything.
        ASSERT_EQ(written.paths.size(), paths.size());
        STGMEDIUM copy = {};
        FORMATETC asked = format;
        ASSERT_EQ(data->GetData(&asked, &copy), S_OK);
        ASSERT_GE(GlobalSize(copy.hGlobal), size_t(900000));
        ReleaseStgMedium(&copy);
    }
    // 200 kept blocks would come to about 185 MiB. The 50 MiB leave room for what the heap holds
    // on to by itself.
    EXPECT_LT(privateBytes(), before + 50u * 1024 * 1024);
}

// Stand for the state of the button at this moment, so the tests do not depend on the real mouse.
bool buttonHeld() { return true; }
bool buttonUp() { return false; }

// The keys OLE reports against the button as it is now: a release the
// keys never showed (it went to another window) drops all the same.
TEST_F(OleTest, TheDropSourceDropsOnReleaseSeenOrNotAndCancelsOnEscape)
{
    // Escape is judged first and cancels whatever the button does. Otherwise a release shown by
    // either the keys or the probe is enough to drop, and the drag goes on only while both say
    // held.
    const struct {
        const char* name;
        BOOL escape;
        DWORD keys;
        DragButtonProbe button;
        HRESULT answer;
    } cases[] = {
        {"held", FALSE, MK_LBUTTON, &buttonHeld, S_OK},
        {"held with Ctrl and Shift", FALSE, MK_LBUTTON | MK_CONTROL | MK_SHIFT, &buttonHeld, S_OK},
        {"released", FALSE, MK_CONTROL, &buttonUp, DRAGDROP_S_DROP},
        {"released, not yet up now", FALSE, 0, &buttonHeld, DRAGDROP_S_DROP},
        {"released where the keys never showed it", FALSE, MK_LBUTTON, &buttonUp, DRAGDROP_S_DROP},
        {"Escape while held", TRUE, MK_LBUTTON, &buttonHeld, DRAGDROP_S_CANCEL},
        {"Escape after an unseen release", TRUE, MK_LBUTTON, &buttonUp, DRAGDROP_S_CANCEL},
        {"Escape after the release", TRUE, 0, &buttonUp, DRAGDROP_S_CANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tz2::ComPtr<IDropSource> source;
        *source.outParam() = new CDropSource(c.button);
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer);
        // Asked again, the same: the answer keeps nothing.
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.answer);
        EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    }
    // The one the desktop makes: the keys alone settle the release and Escape.
    tz2::ComPtr<IDropSource> made;
    ASSERT_EQ(createDropSource(made.outParam()), S_OK);
    EXPECT_EQ(made->QueryContinueDrag(FALSE, MK_CONTROL), DRAGDROP_S_DROP);
    EXPECT_EQ(made->QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(createDropSource(nullptr), E_INVALIDARG);
}

// OLE's own loop: the cursor over a registered window of this thread, a
// source whose button is up drops at once.
TEST_F(OleTest, DoDragDropBringsTheFilesToTheRegisteredWindowUntilItIsRevoked)
{
    TestWindow window;
    ASSERT_NE(window.get(), nullptr);
    TestReceiver receiver;
    DropChoice choice;
    // The pointer is kept for two later uses: reading the last drop point and naming the target to
    // revoke.
    CDropTarget* target = registerDropTarget(window.get(), receiver, choice);
    ASSERT_NE(target, nullptr);
    // A second registration on the same window is refused and leaves the
    // first in place.
    EXPECT_EQ(registerDropTarget(window.get(), receiver, choice), nullptr);
    const POINT over = {TestWindow::kLeft + 40, TestWindow::kTop + 60};
    ASSERT_TRUE(SetCursorPos(over.x, over.y));

    // The data object frees its block when OLE and we let go of it.
    ReleaseCounter counter;
    FileDropList written;
    tz2::GlobalMemory block(makeFileDropBlock(kTwo, written));
    const FORMATETC format = fileDropFormat();
    STGMEDIUM medium = {};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block.get();
    medium.pUnkForRelease = &counter;
    tz2::ComPtr<IDataObject> data;
    ASSERT_EQ(createDataObject(&format, &medium, 1, data.outParam()), S_OK);
    tz2::ComPtr<IDropSource> source;
    ASSERT_EQ(createDropSource(source.outParam()), S_OK);
    DWORD effect = DROPEFFECT_NONE;
    {
        // Ends a drag that would otherwise go on and hang the test. Its scope covers just this
        // call, so fired() speaks of this drag alone.
        tz2test::DragLoopGuard guard;
        EXPECT_EQ(DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
        EXPECT_FALSE(guard.fired()) << "the drag did not end by itself";
    }
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    ASSERT_EQ(receiver.drops.size(), 1u);
    EXPECT_EQ(receiver.drops[0].files.paths, kTwo);
    // The cursor was put at (190, 180) on the screen; less the window's corner at (150, 120) that
    // is (40, 60).
    EXPECT_EQ(receiver.drops[0].point, tz2::Vector2Float(40.0f, 60.0f));
    EXPECT_EQ(target->getLastDropPoint(), tz2::Vector2Float(40.0f, 60.0f));
    data.reset();
    // Our reference was the last one, so a count of 1 directly after the reset shows that OLE kept
    // none.
    EXPECT_EQ(counter.releases, 1);

    // The drag of a file list, as the desktop drags its marked files out.
    receiver.answerAsked = false;
    receiver.answer = DROPEFFECT_COPY;
    tz2test::DragLoopGuard guard;
    // The path goes in with forward slashes and must arrive with backslashes, as the check of the
    // second drop shows.
    const FileDragResult out = dragFilesOut({L"C:/Users/test/Desktop/c.txt"}, DROPEFFECT_COPY, written);
    EXPECT_TRUE(out.dropped());
    EXPECT_EQ(out.effect, DWORD(DROPEFFECT_COPY));
    ASSERT_EQ(receiver.drops.size(), 2u);
    EXPECT_EQ(receiver.drops[1].files.paths, std::vector<std::wstring>{L"C:\\Users\\test\\Desktop\\c.txt"});

    revokeDropTarget(window.get(), target);
    // The cursor has not moved and the window is still there, so only the revoke explains that no
    // third drop arrives.
    const FileDragResult afterRevoke = dragFilesOut(kTwo, DROPEFFECT_COPY | DROPEFFECT_MOVE, written);
    EXPECT_EQ(afterRevoke.effect, DWORD(DROPEFFECT_NONE));
    EXPECT_EQ(receiver.drops.size(), 2u);
    EXPECT_FALSE(guard.fired()) << "a drag did not end by itself";
}

// This thread's key state as OLE's loop reads it, with the left button
// down, while the object lives; then as it was.
class LeftButtonLeftDown {
public:
    // SetKeyboardState changes only the calling thread's table, the one OLE's loop reads; the real
    // button is untouched. The high bit, 0x80, marks a key as down. A constructor cannot use
    // ASSERT, so the outcome is kept for isSet().
    LeftButtonLeftDown()
    {
        GetKeyboardState(m_Saved);
        BYTE keys[256];
        std::memcpy(keys, m_Saved, sizeof(keys));
        keys[VK_LBUTTON] = 0x80;
        m_bSet = SetKeyboardState(keys) != FALSE;
    }
    // Puts the saved table back, so that later drags on this thread do not start with a button
    // that seems held.
    ~LeftButtonLeftDown() { SetKeyboardState(m_Saved); }
    bool isSet() const { return m_bSet; }

private:
    BYTE m_Saved[256] = {};
    bool m_bSet = false;
};

// OLE's loop takes the keys from the messages this thread has seen. When
// the press came here and the release went to another window, they still
// show the button down: the drag drops at once over the window under the
// cursor, instead of following the pointer until the next click.
TEST_F(OleTest, DoDragDropWhoseReleaseThisThreadNeverSawDropsAtOnce)
{
    TestWindow window;
    TestReceiver receiver;
    DropChoice choice;
    CDropTarget* target = registerDropTarget(window.get(), receiver, choice);
    ASSERT_NE(target, nullptr);
    const POINT over = {TestWindow::kLeft + 70, TestWindow::kTop + 30};
    ASSERT_TRUE(SetCursorPos(over.x, over.y));
    FileDropList written;
    tz2::ComPtr<IDataObject> data;
    ASSERT_EQ(createFileListDataObject(kTwo, written, data.outParam()), S_OK);
    tz2::ComPtr<IDropSource> source;
    *source.outParam() = new CDropSource(&buttonUp);

    HRESULT result = E_FAIL;
    DWORD effect = DROPEFFECT_NONE;
    {
        // Lives only around the drag, so the keys are restored before the results are checked. The
        // guard is declared after it and therefore goes first.
        LeftButtonLeftDown stale;
        ASSERT_TRUE(stale.isSet());
        BYTE keys[256] = {};
        ASSERT_TRUE(GetKeyboardState(keys));
        ASSERT_TRUE(keys[VK_LBUTTON] & 0x80) << "the thread's keys show the button down";
        tz2test::DragLoopGuard guard;
        // The thread's keys say held on every turn, so only the source's probe, buttonUp, can end
        // this drag with a drop.
        result = DoDragDrop(data.get(), source.get(), DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
        EXPECT_FALSE(guard.fired()) << "the drag followed the pointer until the guard's Escape";
    }
    EXPECT_EQ(result, DRAGDROP_S_DROP);
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    ASSERT_EQ(receiver.drops.size(), 1u);
    EXPECT_EQ(receiver.drops[0].files.paths, kTwo);
    EXPECT_EQ(receiver.drops[0].point, tz2::Vector2Float(70.0f, 30.0f));
    revokeDropTarget(window.get(), target);
}

} // namespace
