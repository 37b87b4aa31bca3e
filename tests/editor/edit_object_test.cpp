// The Edit Object dialog (template 157) on a fixture class chain: rows root
// class first, action properties never read, one Enter on the value edit
// setting once, the whole text set, the current object followed, a freed
// shown object emptying the dialog.
#include "editor/EditorTestSupport.h"

#include "editor/EditObjectDialog.h"
#include "editor/PropertyRows.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"
#include "res/ResourceIds.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Base: a read-only value and an action held as getter that counts its runs.
class EditFixtureBase : public tz2::Object {
    TZ2_DECLARE_CLASS(EditFixtureBase)
public:
    // Registered without a setter below, so its row must show 42 and keep the value edit disabled.
    int getReadOnly() const { return 42; }
    void ping() { ++pings; }
    int pings = 0;
};

// Derived: an action held as setter and a text value.
class EditFixtureDerived : public EditFixtureBase {
    TZ2_DECLARE_CLASS(EditFixtureDerived)
public:
    void fire() { ++fires; }
    const std::wstring& getText() const { return text; }
    void setText(const std::wstring& value) { text = value; }
    int fires = 0;
    std::wstring text = L"start";
};

// Registration order decides row order: inherited rows come first, then ReadOnly and Ping, then
// Fire and Text, so reordering these calls changes the names the first test expects.
TZ2_DEFINE_CLASS(EditFixtureBase, "EditFixtureBase", tz2::Object)
void EditFixtureBase::describeClass(tz2::ClassBuilder<EditFixtureBase>& c)
{
    c.addProperty("ReadOnly", tz2::tags::PropCurFrame(), &EditFixtureBase::getReadOnly);
    // The action sits in the getter's place with no setter, so a dialog that filled its value
    // column by calling each getter would run it. The pings counter makes such a call visible, and
    // the missing setter makes the row read-only.
    c.addAction("Ping", tz2::tags::PropLoaded(), &EditFixtureBase::ping, nullptr);
}

TZ2_DEFINE_CLASS(EditFixtureDerived, "EditFixtureDerived", EditFixtureBase)
void EditFixtureDerived::describeClass(tz2::ClassBuilder<EditFixtureDerived>& c)
{
    // With the action in the setter's place the row counts as writable: the value edit is enabled
    // though there is nothing to read, and Enter or the Set button runs it.
    c.addAction("Fire", tz2::tags::PropLoaded(), nullptr, &EditFixtureDerived::fire);
    c.addProperty("Text", tz2::tags::PropVisible(), &EditFixtureDerived::getText, &EditFixtureDerived::setText);
}

class EditObjectTest : public ::testing::Test {
protected:
    // The object becomes current before the dialog opens, so opening alone must fill the list. The
    // control handles can be fetched only once the window exists.
    void SetUp() override
    {
        editortest::initControls();
        object = tz2::makePtr<EditFixtureDerived>();
        object->setName(L"fixture");
        tz2::ObjectManager::instance().setCurrentObject(object.get());
        ASSERT_TRUE(dialog.open(nullptr, GetModuleHandleW(nullptr)));
        window = dialog.getWindow();
        list = GetDlgItem(window, IDC_EDIT_PROPERTIES);
        value = GetDlgItem(window, IDC_EDIT_VALUE);
    }
    void TearDown() override
    {
        dialog.close();
        tz2::ObjectManager::instance().reset();
    }

    int rowCount() { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }
    // Reads one cell as the control holds it. The buffer takes 4095 characters and the terminator,
    // enough for the 3000-character text set below; a longer one would come back cut.
    std::wstring cell(int row, int column)
    {
        wchar_t text[4096] = {};
        LVITEMW item = {};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = 4096;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // Gives -1 for an unknown name. Passed on to clickRow, that would address every row at once,
    // since LVM_SETITEMSTATE takes -1 as all items, so the names must match the registered ones.
    int rowNamed(const std::wstring& name)
    {
        for (int row = 0; row < rowCount(); ++row)
            if (cell(row, 0) == name) return row;
        return -1;
    }
    // A click on the row: the list's selection moves there.
    void clickRow(int row)
    {
        LVITEMW state = {};
        // The mask names the bits to change and state gives their new values, so both are needed.
        // The list view then notifies the dialog of the change, as after a real click.
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
    void pressEnterInValue()
    {
        // Messages sent straight to the window bypass the message loop, where TranslateMessage
        // would derive WM_CHAR from the key-down, so the helper sends all three of one key press
        // itself.
        SendMessageW(value, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        SendMessageW(value, WM_CHAR, L'\r', 0x001C0001);
        SendMessageW(value, WM_KEYUP, VK_RETURN, 0xC01C0001);
    }

    tz2::PtrOf<EditFixtureDerived> object;
    EditObjectDialog dialog;
    HWND window = nullptr, list = nullptr, value = nullptr;
};

TEST_F(EditObjectTest, ListsRootClassFirstAndNeverRunsAnAction)
{
    std::vector<std::wstring> names;
    for (int row = 0; row < rowCount(); ++row) names.push_back(cell(row, 0));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Name", L"Id", L"NrReferences", L"DiskSpace", L"ReadOnly", L"Ping",
                                                L"Fire", L"Text"}));
    EXPECT_EQ(cell(rowNamed(L"Name"), 1), L"fixture");
    EXPECT_EQ(cell(rowNamed(L"ReadOnly"), 1), L"42");
    EXPECT_EQ(cell(rowNamed(L"Text"), 1), L"start");
    EXPECT_EQ(cell(rowNamed(L"Ping"), 1), L"") << "an action shows no value";
    EXPECT_EQ(editortest::controlText(window, IDC_EDIT_IDENTITY),
              L"fixture, " + std::to_wstring(object->getId()) + L", EditFixtureDerived");

    clickRow(rowNamed(L"Ping"));
    EXPECT_EQ(editortest::controlText(window, IDC_EDIT_NAME), L"Ping");
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_EDIT_UPDATE, BN_CLICKED), 0);
    clickRow(rowNamed(L"Fire"));
    EXPECT_EQ(object->pings, 0) << "opening, selecting and updating run no action";
    EXPECT_EQ(object->fires, 0);
}

TEST_F(EditObjectTest, SelectingEnablesTheValueEditForWritableRowsOnly)
{
    // Writable means having a setter, whatever the getter: Ping has only a getter and stays
    // disabled, Fire has only a setter and is enabled with empty text.
    struct Case {
        const wchar_t* row;
        bool enabled;
        const wchar_t* value;
    } cases[] = {{L"ReadOnly", false, L"42"}, {L"Ping", false, L""}, {L"Fire", true, L""}, {L"Text", true, L"start"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row, c.row + wcslen(c.row)));
        clickRow(rowNamed(c.row));
        EXPECT_EQ(IsWindowEnabled(value) != FALSE, c.enabled);
        EXPECT_EQ(editortest::controlText(window, IDC_EDIT_VALUE), c.value);
        if (c.enabled) {
            EXPECT_EQ(GetFocus(), value);
        }
    }
}

TEST_F(EditObjectTest, OneEnterRunsTheSetterOnceAndTheWholeTextIsSet)
{
    clickRow(rowNamed(L"Fire"));
    pressEnterInValue();
    EXPECT_EQ(object->fires, 1) << "key-down, character and key-up of one Enter act once";
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_EDIT_SET, BN_CLICKED), 0);
    EXPECT_EQ(object->fires, 2);

    clickRow(rowNamed(L"Text"));
    std::wstring longText;
    // The letters run through the alphabet, so a lost character shifts the rest and shows in the
    // comparison; the last, at 2999, is 2999 % 26 = 9, a 'j'.
    for (int i = 0; i < 3000; ++i) longText += static_cast<wchar_t>(L'a' + i % 26);
    SetWindowTextW(value, longText.c_str());
    pressEnterInValue();
    EXPECT_EQ(object->text, longText);
    EXPECT_EQ(cell(rowNamed(L"Text"), 1), L"start") << "the list keeps the old text until Update";
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_EDIT_UPDATE, BN_CLICKED), 0);
    EXPECT_EQ(cell(rowNamed(L"Text"), 1), longText);
    EXPECT_EQ(object->pings, 0);
}

TEST_F(EditObjectTest, FollowsTheCurrentObjectAndEmptiesWhenTheShownOneIsFreed)
{
    tz2::PtrOf<tz2::Node> other = tz2::makePtr<tz2::Node>();
    other->setName(L"other");
    tz2::ObjectManager::instance().setCurrentObject(other.get());
    dialog.onCurrentObject(other.get()); // the dialog's listener
    // A plain node has just the four inherited rows, without the fixtures' four.
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(cell(0, 1), L"other");

    // Taken before the release, as the id cannot be read from the object afterwards. Clearing
    // other drops the test's reference, and the dialog must not keep the object alive with one of
    // its own.
    const unsigned otherId = other->getId();
    other = nullptr;
    clickRow(0);
    EXPECT_EQ(rowCount(), 0) << "a freed shown object empties the dialog";
    EXPECT_EQ(editortest::controlText(window, IDC_EDIT_IDENTITY), L"");
    EXPECT_FALSE(IsWindowEnabled(value));
    EXPECT_NE(dialog.getShownObjectId(), otherId);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_EDIT_SET, BN_CLICKED), 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_EDIT_UPDATE, BN_CLICKED), 0);
    EXPECT_EQ(rowCount(), 0);

    // Closed, it remembers the current object and shows it at the next opening.
    dialog.close();
    EXPECT_FALSE(dialog.isOpen());
    dialog.onCurrentObject(object.get());
    ASSERT_TRUE(dialog.open(nullptr, GetModuleHandleW(nullptr)));
    // Reopening makes a new window, so the list handle is fetched again; window and value still
    // hold handles of the closed one and must not be used from here on.
    list = GetDlgItem(dialog.getWindow(), IDC_EDIT_PROPERTIES);
    EXPECT_EQ(rowCount(), 8);
}

TEST_F(EditObjectTest, ANameChangeReachesTheIdentityLineAndTheNameRow)
{
    object->setName(L"renamed");
    dialog.nameChanged(object->getId());
    EXPECT_EQ(cell(rowNamed(L"Name"), 1), L"renamed");
    EXPECT_EQ(editortest::controlText(window, IDC_EDIT_IDENTITY),
              L"renamed, " + std::to_wstring(object->getId()) + L", EditFixtureDerived");
    // The object is still alive here, so the rows go because of the call alone and not because the
    // object was freed.
    dialog.forget(object->getId());
    EXPECT_EQ(rowCount(), 0);
}

} // namespace
