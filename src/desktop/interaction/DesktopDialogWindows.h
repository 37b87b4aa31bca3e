// The desktop's native dialogs on the program's templates: the about box
// (105), Rename (163), Set text (166), Search (168), Add Filetype (167) and
// the font list (165).
//
// Each opener makes one dialog window with a state of its own
// (DialogWindow.h) and answers its handle, or null when it could not be
// made; the caller keeps the handle and its open flag, and clears them in
// `onDestroyed`, which every ending runs. What a dialog does reaches the
// caller through the actions given here, read at each use; an empty action
// does nothing. Enter, Escape and (Add Filetype) Tab in the edits act once,
// on their key-down (app/window/EditKeyFilter.h), since the program's
// message pump runs no dialog keyboard interface; edits are read whole.
// Main thread only.
#pragma once

#include "desktop/interaction/DialogWindow.h"

#include <functional>
#include <string>

// The texts a dialog takes from the language file: its caption and its
// button's text.
struct DialogTexts {
    std::wstring caption;
    std::wstring button;
};

using DialogTextAction = std::function<void(const std::wstring& text)>;

// OK and the close command end it.
HWND openAboutWindow(const DialogPlace& place, DialogWindow::DestroyedAction onDestroyed);

// The edit shows `name`; the Rename button and Enter hand the edit's text to
// `rename`, which ends the dialog when it renames and leaves it open with
// the text when it refuses; Escape and the close command end it.
HWND openRenameWindow(const DialogPlace& place, const DialogTexts& texts, const std::wstring& name,
                      DialogTextAction rename, DialogWindow::DestroyedAction onDestroyed);

// The multi-line edit shows `text`. Enter with Shift or Ctrl held breaks
// the line; plain Enter and the Set button hand the text as typed to
// `rename` (the button does nothing while Shift or Ctrl is held). The keys
// are read as the Enter or the click arrives. Escape and the close command
// end it.
HWND openSetTextWindow(const DialogPlace& place, const DialogTexts& texts, const std::wstring& text,
                       DialogTextAction rename, DialogWindow::DestroyedAction onDestroyed);

// Search: every change of the edit's text (typing, paste, cut, undo) marks
// by the new text (`mark`); the Search button marks and shows the count and
// the dialog stays; Enter marks, shows the count and ends it; Escape, the
// close command and Enter or Escape reaching the dialog itself end it, the
// marks staying.
struct SearchActions {
    DialogTextAction mark;
    std::function<void()> showCount;
};
HWND openSearchWindow(const DialogPlace& place, const DialogTexts& texts, SearchActions actions,
                      DialogWindow::DestroyedAction onDestroyed);

// Add Filetype: Add and Enter in either edit hand the name and the
// extension, one leading dot dropped, to `add`, and the dialog stays with
// its texts; Tab moves between the edits; Close, Escape and the close
// command end it.
using AddFileTypeAction = std::function<void(const std::wstring& name, const std::wstring& extension)>;
HWND openAddFileTypeWindow(const DialogPlace& place, AddFileTypeAction add, DialogWindow::DestroyedAction onDestroyed);

// The font list: the face names of the owner's font families (the screen's
// without an owner), sorted; Set with an entry selected ends it, without
// one does nothing; the close command ends it.
HWND openFontListWindow(const DialogPlace& place, DialogWindow::DestroyedAction onDestroyed);
