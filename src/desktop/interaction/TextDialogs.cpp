// The Rename, Set text and Search dialogs: one edit each, read whole, its Enter and Escape acting once.
#include "desktop/interaction/DesktopDialogWindows.h"

#include "app/window/EditKeyFilter.h"
#include "res/ResourceIds.h"

namespace {

// Runs three small dialogs that each hand the text of one edit to a caller's action. The open
// functions build a dialog object and give it to DialogWindow::create; onInit then fills in the
// texts and installs a key filter on the edit. Enter and Escape arrive through that filter, the
// button through onCommand, and both routes pass the whole text through run. The search dialog
// also acts on each change of its edit.
bool isModifierHeld() { return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0; }

// Runs a copy: the action may end the dialog, and with it whatever holds it.
void run(const DialogTextAction& action, const std::wstring& text)
{
    // An action that was not given is skipped, since calling an empty std::function would throw.
    if (!action) return;
    const DialogTextAction copy = action;
    copy(text);
}

// The caption and the button's text from the language file.
void applyTexts(HWND dialog, int buttonId, const DialogTexts& texts)
{
    SetWindowTextW(dialog, texts.caption.c_str());
    SetDlgItemTextW(dialog, buttonId, texts.button.c_str());
}

// Enter and the button both run the rename action and leave the window open unless the action ends
// it; the filter's other key destroys it without renaming.
class RenameDialog final : public DialogWindow {
public:
    RenameDialog(const DialogTexts& texts, const std::wstring& name, DialogTextAction rename)
        : m_Texts(texts), m_Name(name), m_Rename(std::move(rename))
    {}

private:
    void onInit() override
    {
        applyTexts(window(), IDC_RENAMEBUTTON, m_Texts);
        SetDlgItemTextW(window(), IDC_TEXTEDIT, m_Name.c_str());
        HWND dialog = window();
        // The filter captures the window handle and its own copy of the action, not the dialog
        // object, so it does not depend on the object's lifetime.
        tz2::installEditKeyFilter(control(IDC_TEXTEDIT), [dialog, rename = m_Rename](int key) {
            if (key == VK_RETURN)
                run(rename, controlText(dialog, IDC_TEXTEDIT));
            else
                DestroyWindow(dialog);
        });
    }
    bool onCommand(int id, int) override
    {
        // Returning false leaves the commands of other controls unhandled here.
        if (id != IDC_RENAMEBUTTON) return false;
        run(m_Rename, controlText(window(), IDC_TEXTEDIT));
        return true;
    }

    DialogTexts m_Texts;
    std::wstring m_Name;
    DialogTextAction m_Rename;
};

// Differs from the rename dialog in taking text of several lines: Enter with Shift or Ctrl held
// breaks the line, and plain Enter runs the action.
class SetTextDialog final : public DialogWindow {
public:
    SetTextDialog(const DialogTexts& texts, const std::wstring& text, DialogTextAction rename)
        : m_Texts(texts), m_Text(text), m_Rename(std::move(rename))
    {}

private:
    void onInit() override
    {
        applyTexts(window(), IDC_SETTEXTBUTTON, m_Texts);
        SetDlgItemTextW(window(), IDC_TEXTEDIT, m_Text.c_str());
        HWND dialog = window();
        HWND edit = control(IDC_TEXTEDIT);
        tz2::installEditKeyFilter(edit, [dialog, edit, rename = m_Rename](int key) {
            if (key == VK_ESCAPE)
                DestroyWindow(dialog);
            else if (isModifierHeld())
                SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\n"));
            else
                run(rename, controlText(dialog, IDC_TEXTEDIT));
        });
    }
    bool onCommand(int id, int) override
    {
        if (id != IDC_SETTEXTBUTTON) return false;
        // With Shift or Ctrl held the button does nothing, yet the command still counts as
        // handled.
        if (!isModifierHeld()) run(m_Rename, controlText(window(), IDC_TEXTEDIT));
        return true;
    }

    DialogTexts m_Texts;
    std::wstring m_Text;
    DialogTextAction m_Rename;
};

// Marks while the user types; the button marks again and shows the count with the window left
// open, whereas Enter does the same and then closes it.
class SearchDialog final : public DialogWindow {
public:
    SearchDialog(const DialogTexts& texts, SearchActions actions) : m_Texts(texts), m_Actions(std::move(actions)) {}

private:
    void onInit() override
    {
        // The template's edit starts empty; setting it would mark by the
        // empty text, which unmarks every icon.
        applyTexts(window(), IDC_SEARCHBUTTON, m_Texts);
        HWND dialog = window();
        tz2::installEditKeyFilter(control(IDC_TEXTEDIT), [dialog, actions = m_Actions](int key) {
            if (key == VK_RETURN) {
                run(actions.mark, controlText(dialog, IDC_TEXTEDIT));
                if (actions.showCount) actions.showCount();
            }
            // Reached for both keys: Enter has marked and counted by now, Escape closes without a
            // further marking.
            DestroyWindow(dialog);
        });
    }
    bool onCommand(int id, int code) override
    {
        // EN_CHANGE comes after the edit has changed, so the text read here already holds the new
        // character.
        if (id == IDC_TEXTEDIT && code == EN_CHANGE) {
            run(m_Actions.mark, controlText(window(), IDC_TEXTEDIT));
            return true;
        }
        if (id != IDC_SEARCHBUTTON) return false;
        // Both actions are copied first, because mark may end the dialog and take m_Actions with
        // it before showCount is called.
        const SearchActions actions = m_Actions;
        run(actions.mark, controlText(window(), IDC_TEXTEDIT));
        if (actions.showCount) actions.showCount();
        return true;
    }
    // Handles Enter and Escape when the key message reaches the dialog itself and not the edit;
    // neither marks anything here.
    bool onMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message != WM_KEYDOWN || (wParam != VK_RETURN && wParam != VK_ESCAPE)) return false;
        end();
        return true;
    }

    DialogTexts m_Texts;
    SearchActions m_Actions;
};

} // namespace

HWND openRenameWindow(const DialogPlace& place, const DialogTexts& texts, const std::wstring& name,
                      DialogTextAction rename, DialogWindow::DestroyedAction onDestroyed)
{
    return DialogWindow::create(std::make_unique<RenameDialog>(texts, name, std::move(rename)), place, IDD_RENAME,
                                std::move(onDestroyed));
}

HWND openSetTextWindow(const DialogPlace& place, const DialogTexts& texts, const std::wstring& text,
                       DialogTextAction rename, DialogWindow::DestroyedAction onDestroyed)
{
    return DialogWindow::create(std::make_unique<SetTextDialog>(texts, text, std::move(rename)), place, IDD_SETTEXT,
                                std::move(onDestroyed));
}

// The dialog object passes to create as a unique_ptr, so the caller keeps only the window handle.
HWND openSearchWindow(const DialogPlace& place, const DialogTexts& texts, SearchActions actions,
                      DialogWindow::DestroyedAction onDestroyed)
{
    return DialogWindow::create(std::make_unique<SearchDialog>(texts, std::move(actions)), place, IDD_SEARCH,
                                std::move(onDestroyed));
}
