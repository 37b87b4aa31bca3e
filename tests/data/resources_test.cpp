// The program's resources, linked into this test program as into Orvide.exe:
// every dialog template creates with the controls the code addresses, each
// of its class, with its caption and styles; the menu holds the Object Tree
// item; both icons load at every size they carry.
#include "res/ResourceIds.h"
#include "tools/ToolRun.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tooltest::narrow;

namespace {

// Holds the expected dialogs as a table and compares it with windows created from the linked
// templates. For each row the test creates the dialog, checks its caption and style bits, looks up
// each listed control by its id, and destroys the dialog before the next row. The dialog procedure
// changes nothing, so the texts read back are those of the template. The menu and icon tests load
// their resources directly and release them themselves.
struct Control {
    int id;
    const wchar_t* className;
    const wchar_t* text; // null: not compared
};

struct DialogCase {
    int id;
    const wchar_t* caption;
    // Bits named in neither mask are not compared, so a template may carry further styles without
    // failing.
    DWORD style;   // bits that must be set
    DWORD noStyle; // bits that must be clear
    DWORD exStyle; // extended bits that must be set
    std::vector<Control> controls;
};

// Part of the required style of every row in the table.
const DWORD kPopup = WS_POPUP | WS_SYSMENU;

std::vector<DialogCase> dialogCases()
{
    // The order matters: the loops after the table add to the Add Object row by its index, 7. A
    // row put in before it would send those buttons to another dialog.
    std::vector<DialogCase> cases = {
        {IDD_ABOUT, L"Orvide", kPopup | WS_CAPTION, 0, WS_EX_TOOLWINDOW, {{IDOK, L"Button", L"OK"}}},
        {IDD_RENAME,
         L"Rename",
         kPopup | WS_CAPTION,
         0,
         WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
         {{IDC_TEXTEDIT, L"Edit", nullptr}, {IDC_RENAMEBUTTON, L"Button", L"Rename"}}},
        {IDD_SETTEXT,
         L"Set text",
         kPopup | WS_CAPTION,
         0,
         WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
         {{IDC_TEXTEDIT, L"Edit", nullptr}, {IDC_SETTEXTBUTTON, L"Button", L"Set"}}},
        {IDD_SEARCH,
         L"Search",
         kPopup | WS_CAPTION,
         0,
         WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW,
         {{IDC_TEXTEDIT, L"Edit", nullptr}, {IDC_SEARCHBUTTON, L"Button", L"Search"}}},
        {IDD_ADDFILETYPE,
         L"Add Filetype",
         kPopup | WS_CAPTION,
         0,
         0,
         {{IDOK, L"Button", L"Add"},
          {IDCANCEL, L"Button", L"Close"},
          {IDC_TEXTEDIT, L"Edit", nullptr},
          {IDC_EXTENSIONEDIT, L"Edit", nullptr}}},
        {IDD_FONTLIST,
         L"",
         kPopup,
         WS_CAPTION,
         WS_EX_TOPMOST | WS_EX_TOOLWINDOW,
         {{IDC_FONTCOMBO, L"ComboBox", nullptr}, {IDC_FONTSET, L"Button", L"Set"}}},
        {IDD_OBJECTTREE,
         L"Object Tree",
         kPopup | WS_CAPTION,
         0,
         0,
         {{IDC_OBJECTTREE, L"SysTreeView32", nullptr},
          {IDC_TREE_ADDOBJECT, L"Button", L"Add new obj"},
          {IDC_TREE_COPY, L"Button", L"Copy"},
          {IDC_TREE_REMOVE, L"Button", L"Remove"},
          {IDC_TREE_EDIT, L"Button", L"Edit"},
          {IDC_TREE_UPDATE, L"Button", L"Update Tree"},
          {IDC_TREE_UP, L"Button", L"Up"},
          {IDC_TREE_DOWN, L"Button", L"Down"},
          {IDC_TREE_TOBEGIN, L"Button", L"To Begin"},
          {IDC_TREE_TOEND, L"Button", L"To End"},
          {IDOK, L"Button", L"Close"}}},
        {IDD_ADDOBJECT,
         L"Add Object",
         kPopup | WS_CAPTION,
         0,
         0,
         {{IDC_ADD_TYPE, L"ComboBox", nullptr},
          {IDC_ADD_LINK, L"ComboBox", nullptr},
          {IDC_ADD_OBJECT, L"Button", L"Add object"},
          {IDOK, L"Button", L"Add object with link"},
          {IDC_ADD_DRAW, L"Button", L"draw"},
          {IDC_ADD_SET, L"Button", L"set"},
          {IDC_ADD_CHILD, L"Button", L"child"},
          {IDC_ADD_TRANSFORMATION, L"Button", L"transf"},
          {IDC_ADD_MATERIAL, L"Button", L"mat"},
          {IDC_ADD_NODE, L"Button", L"node"},
          {IDC_ADD_BEGIN, L"Button", L"beg"},
          {IDC_ADD_END, L"Button", L"end"},
          {IDC_ADD_CLEAR, L"Button", L"clear"},
          {IDC_ADD_RENDERTOTEXTURE, L"Button", L"rtotex"},
          {IDC_ADD_RENDERTOBACK, L"Button", L"rtobac"},
          {IDC_ADD_POSTPROCESS, L"Button", L"pp"},
          {IDC_ADD_PRESENT, L"Button", L"pres"},
          {IDC_ADD_RENDERFOR, L"Button", L"for"},
          {IDC_ADD_RENDERFOREND, L"Button", L"forend"}}},
        {IDD_MOVEOBJECT,
         L"Move Object",
         kPopup | WS_CAPTION,
         0,
         0,
         {{IDC_MOVE_DESCRIPTION, L"Edit", nullptr},
          {IDC_MOVE_LINK, L"ComboBox", nullptr},
          {IDC_MOVE_TOSET, L"Button", L"Move to Set"},
          {IDC_MOVE_TODRAW, L"Button", L"Move to Draw"},
          {IDC_MOVE_CANCEL, L"Button", L"Cancel"},
          {IDC_MOVE_COPY, L"Button", L"Copy"},
          {IDC_MOVE_MOVE, L"Button", L"Move"}}},
        {IDD_EDITOBJECT,
         L"Edit Object",
         kPopup | WS_CAPTION,
         0,
         0,
         {{IDC_EDIT_IDENTITY, L"Edit", nullptr},
          {IDC_EDIT_PROPERTIES, L"SysListView32", nullptr},
          {IDC_EDIT_NAME, L"Edit", nullptr},
          {IDC_EDIT_VALUE, L"Edit", nullptr},
          {IDC_EDIT_UPDATE, L"Button", L"Update all properties"},
          {IDC_EDIT_SET, L"Button", L"Set Property"}}},
    };
    // The shortcut buttons of the Add Object dialog that do nothing yet.
    for (int id : {1072, 1073, 1074, 1117, 1118, 1119, 1138, 1139})
        cases[7].controls.push_back({id, L"Button", nullptr});
    // Together with the two loops below this adds 30, 15 and 5 buttons, whose caption is compared,
    // unlike that of the eight added above.
    for (int id = 1087; id <= 1116; ++id) cases[7].controls.push_back({id, L"Button", L"Button1"});
    for (int id = 1123; id <= 1137; ++id) cases[7].controls.push_back({id, L"Button", L"Button1"});
    for (int id = 1140; id <= 1144; ++id) cases[7].controls.push_back({id, L"Button", L"Button1"});
    return cases;
}

// Answers TRUE to WM_INITDIALOG, which lets the system set the first focus, and FALSE to all else,
// which leaves the message to the default handling.
INT_PTR CALLBACK quietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::wstring windowText(HWND window)
{
    // Zeroed, so that a window without text gives an empty string. A text longer than 255
    // characters is cut.
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

TEST(Resources, EveryDialogCreatesWithItsControls)
{
    // The tree and list view classes have to be registered before a template that uses them is
    // created; otherwise the dialog creation fails.
    INITCOMMONCONTROLSEX classes = {sizeof(classes),
                                    ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    for (const DialogCase& row : dialogCases()) {
        SCOPED_TRACE("dialog " + std::to_string(row.id));
        // The null module name stands for the running program, which is where the resources are
        // linked in. The dialog has no owner and is modeless, so the call returns at once.
        HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(row.id), nullptr, &quietDialog, 0);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(narrow(windowText(dialog)), narrow(row.caption));
        const DWORD style = DWORD(GetWindowLongPtrW(dialog, GWL_STYLE));
        const DWORD exStyle = DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE));
        // All bits of the mask must be set, not just some. WS_CAPTION, for one, consists of two
        // bits, and a window with a border alone would not pass.
        EXPECT_EQ(style & row.style, row.style) << std::hex << style;
        // For the font list this requires both bits of WS_CAPTION to be clear.
        EXPECT_EQ(style & row.noStyle, 0u) << std::hex << style;
        EXPECT_EQ(exStyle & row.exStyle, row.exStyle) << std::hex << exStyle;
        for (const Control& control : row.controls) {
            SCOPED_TRACE("control " + std::to_string(control.id));
            HWND item = GetDlgItem(dialog, control.id);
            // Fatal, because the class and text checks below need a window.
            ASSERT_NE(item, nullptr);
            wchar_t className[64] = {};
            GetClassNameW(item, className, 64);
            // Window class names ignore case, so "BUTTON" has to match "Button". The function
            // returns CSTR_EQUAL for a match and 0 on failure, so a failed call does not count as
            // equal.
            EXPECT_EQ(CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, className, -1, control.className, -1),
                      CSTR_EQUAL)
                << narrow(className);
            // Edit fields, lists and combo boxes have null here, as they have no fixed caption to
            // compare.
            if (control.text) {
                EXPECT_EQ(narrow(windowText(item)), narrow(control.text));
            }
        }
        DestroyWindow(dialog);
    }
}

TEST(Resources, MenuHoldsTheObjectTreeItem)
{
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINMENU));
    ASSERT_NE(menu, nullptr);
    // GetMenuState answers -1 for an unknown item. Searching by command also finds an item inside
    // a submenu.
    EXPECT_NE(GetMenuState(menu, IDM_OBJECTTREE, MF_BYCOMMAND), UINT(-1));
    // If the item is missing the buffer stays empty, and the comparison below fails cleanly.
    wchar_t text[64] = {};
    GetMenuStringW(menu, IDM_OBJECTTREE, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(narrow(text), "Object Tree");
    // The menu belongs to no window, so nothing else would free it.
    DestroyMenu(menu);
}

TEST(Resources, BothIconsLoad)
{
    for (int id : {IDI_ORVIDE, IDI_ABOUT}) {
        for (int size : {32, 48, 256}) {
            // Loaded without LR_SHARED, so each handle belongs to the caller and is destroyed
            // below.
            HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0);
            // Not fatal, so one missing icon does not hide the results for the other sizes.
            EXPECT_NE(icon, nullptr) << "icon " << id << " at " << size;
            if (icon) DestroyIcon(static_cast<HICON>(icon));
        }
    }
}

} // namespace
