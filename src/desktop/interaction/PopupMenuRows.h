// The row ids of the popup menus, by name: what a menu's hit test leaves as
// the hovered id and what the left release, the hover help and the tests
// know a row by. Each menu has its own numbers (the same number is another
// row in another menu); the values are those the menus have always used.
//
// The change-colour menu's cells take the ids of the colour table's
// change-colour column (base/ColorScheme.h, `changeColorCell`); only its
// reset cell has an id of its own here. A list row (file type, program,
// language, theme) is its list's first id + its index, its remove mark the
// remove marks' first id + the same index.
#pragma once

// The icon context menu ("iconprops"), top to bottom. The help ids name
// hover help texts of ids no row has.
enum IconMenuRow : int {
    IconRowOpen = 9,
    IconRowOpenWith = 50,
    IconRowRename = 5,
    IconRowCut = 7,
    IconRowCopy = 8,
    IconRowDelete = 6,
    IconRowKeyShortcut = 11,
    IconRowRemoveKeyShortcuts = 13,
    IconRowUnzip = 888,
    IconRowJumpLocation = 15,
    IconRowColor = 1,
    IconRowSize = 21,
    IconRowFadeIn = 901,
    IconRowNoFadeIn = 902,
    IconRowSameSize = 14,
    IconRowSelectSameSize = 30,
    IconRowSelectSameSizeInView = 31,
    IconRowArrange = 32,
    IconRowSort = 42,
    IconRowRefresh = 18,
    IconRowEmptyTrash = 181,
    IconRowProperties = 12,
    IconHelpProperties = 10,
    IconHelpChoosePicture = 16,
    IconHelpRemoveIcon = 17,
};

// The size menu ("size") of a back-space picture.
enum SizeMenuRow : int {
    SizeRowToScreen = 1,
    SizeRowToImage = 2,
};

// The arrange menu ("arrange"): the moves of the marked icons between the
// three spaces.
enum ArrangeMenuRow : int {
    ArrangeRowSendToBack = 1,
    ArrangeRowBringToFront = 2,
    ArrangeRowMoveToMiddle = 3,
};

// The move, copy or link menu ("movecopypaste") after a right-button drop.
enum MoveCopyPasteRow : int {
    DropRowLink = 1,
    DropRowMove = 2,
    DropRowCopy = 3,
};

// The sorting menu ("sortinggroup"): the five sort keys each switch on or
// off, and the two directions. The sorting circle knows its items by them
// too.
enum SortingMenuRow : int {
    SortByName = 1,
    SortByType = 2,
    SortByDate = 3,
    SortBySize = 4,
    SortByDepth = 5,
    SortDescending = 6,
    SortAscending = 7,
};

// The screen menu ("screenprops") of the empty desktop. The help id names a
// hover help text no row has.
enum ScreenMenuRow : int {
    ScreenRowNew = 5,
    ScreenRowOptions = 8,
    ScreenRowPaste = 9,
    ScreenRowSelectAll = 13,
    ScreenRowSelectAllInView = 15,
    ScreenRowSelectionTool = 19,
    ScreenRowSearch = 801,
    ScreenHelpRefresh = 12,
};

// The change-colour menu ("changecolor"): the reset cell; the other cells
// are the colour table's. The help ids name hover help texts of ids no cell
// has; the scheme question's id is the colour command that asks whether the
// built-in scheme replaces the colours.
enum ChangeColorMenuRow : int {
    ColorRowReset = 4,
    ColorHelpTopBar = 7,
    ColorHelpResetAgain = 34,
    ColorRowSchemeQuestion = 34,
};

// The options menu ("options"). The help id names a hover help text no row
// has (the switch of the selection tools' mouse opening).
enum OptionsMenuRow : int {
    OptionsRowPicPreview = 1,
    OptionsRowFileExt = 3,
    OptionsRowLanguage = 4,
    OptionsRowFont = 5,
    OptionsRowColor = 8,
    OptionsRowSelRect = 9,
    OptionsRowHelp = 10,
    OptionsRowStartup = 511,
    OptionsRowCheckUpdates = 800,
    OptionsRowTheme = 808,
    OptionsHelpSelectionMouse = 802,
};

// The add menu ("add"): four fixed rows, the file types with their remove
// marks, "other". The help id names a hover help text no row has.
enum AddMenuRow : int {
    AddRowJumper = 1,
    AddRowNote = 2,
    AddRowOther = 5,
    AddRowDirectory = 6,
    AddRowLink = 7,
    AddRowFileTypes = 8,        // file type i: 8 + i
    AddRowLastFileType = 99,    // the last id a file type row may have
    AddRowRemoveFileType = 100, // the remove mark of file type i: 100 + i
    AddHelpTrash = 3,
};

// The open-with menu ("openwith"): the programs with their remove marks,
// then the row choosing another program.
enum OpenWithMenuRow : int {
    OpenWithRowOther = 1,
    OpenWithRowPrograms = 10,       // program i: 10 + i
    OpenWithRowLastProgram = 99,    // the last id a program row may have
    OpenWithRowRemoveProgram = 100, // the remove mark of program i: 100 + i
};

// The language and theme menus list names only: row i is id i.
enum SettingsListRow : int { SettingsRowFirst = 0 };
