// The about box, the Add Filetype dialog and the font list.
#include "desktop/interaction/DesktopDialogWindows.h"

#include "app/window/EditKeyFilter.h"
#include "res/ResourceIds.h"

namespace {

// OK is the one command taken here. Answering false for the rest lets the dialog procedure end the
// window on IDCANCEL.
class AboutDialog final : public DialogWindow {
    bool onCommand(int id, int) override
    {
        if (id != IDOK) return false;
        // Destroying the window deletes this object in WM_DESTROY, so nothing but a constant may
        // be returned after it.
        end();
        return true;
    }
};

class AddFileTypeDialog final : public DialogWindow {
public:
    explicit AddFileTypeDialog(AddFileTypeAction add) : m_Add(std::move(add)) {}

private:
    void onInit() override
    {
        // The key handler captures the handle and its own copy of the action instead of `this`, so
        // it reads no member of an object that DestroyWindow deletes.
        HWND dialog = window();
        const AddFileTypeAction add = m_Add;
        for (int id : {IDC_TEXTEDIT, IDC_EXTENSIONEDIT})
            tz2::installEditKeyFilter(
                control(id),
                [dialog, add](int key) {
                    if (key == VK_RETURN)
                        addFrom(dialog, add);
                    else
                        DestroyWindow(dialog);
                },
                true);
    }
    bool onCommand(int id, int) override
    {
        // The button path passes the member itself by reference, which is why addFrom makes a copy
        // before calling it.
        if (id == IDOK) addFrom(window(), m_Add);
        // Close is the close command; every other command is taken and does
        // nothing.
        return id != IDCANCEL;
    }

    // The two texts as typed, less one leading dot of the extension.
    static void addFrom(HWND dialog, const AddFileTypeAction& add)
    {
        // Calling an empty std::function throws, so an absent action ends here.
        if (!add) return;
        // The action may destroy the dialog and m_Add with it; the local copy keeps the callable
        // alive until it returns.
        const AddFileTypeAction copy = add;
        std::wstring extension = controlText(dialog, IDC_EXTENSIONEDIT);
        // Only one dot goes: ".txt" becomes "txt", "..txt" becomes ".txt", and a lone "." becomes
        // empty.
        if (!extension.empty() && extension.front() == L'.') extension.erase(0, 1);
        copy(controlText(dialog, IDC_TEXTEDIT), extension);
    }

    AddFileTypeAction m_Add;
};

class FontListDialog final : public DialogWindow {
    void onInit() override
    {
        // Without an owner this is null, for which GetDC gives the screen's context. ReleaseDC
        // below must get the same handle.
        HWND owner = GetWindow(window(), GW_OWNER);
        HDC context = GetDC(owner);
        if (!context) return;
        fillFontFamilyList(context, control(IDC_FONTCOMBO));
        ReleaseDC(owner, context);
    }
    bool onCommand(int id, int) override
    {
        if (id != IDC_FONTSET) return false;
        // The choice is not used further: Set with a choice ends the list.
        if (SendMessageW(control(IDC_FONTCOMBO), CB_GETCURSEL, 0, 0) != CB_ERR) end();
        // Set without a choice still counts as handled, and the dialog stays open.
        return true;
    }

    static void fillFontFamilyList(HDC context, HWND combo)
    {
        // A null family name enumerates one font of each family. The callback is static, so the
        // combo box travels in the LPARAM.
        EnumFontFamiliesW(context, nullptr, &addFontFamilyToList, reinterpret_cast<LPARAM>(combo));
    }
    static int CALLBACK addFontFamilyToList(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM combo)
    {
        SendMessageW(reinterpret_cast<HWND>(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
        // Any nonzero answer continues the enumeration; zero would stop it after the first family.
        return 1;
    }
};

} // namespace

HWND openAboutWindow(const DialogPlace& place, DialogWindow::DestroyedAction onDestroyed)
{
    return DialogWindow::create(std::make_unique<AboutDialog>(), place, IDD_ABOUT, std::move(onDestroyed));
}

HWND openAddFileTypeWindow(const DialogPlace& place, AddFileTypeAction add, DialogWindow::DestroyedAction onDestroyed)
{
    return DialogWindow::create(std::make_unique<AddFileTypeDialog>(std::move(add)), place, IDD_ADDFILETYPE,
                                std::move(onDestroyed));
}

HWND openFontListWindow(const DialogPlace& place, DialogWindow::DestroyedAction onDestroyed)
{
    return DialogWindow::create(std::make_unique<FontListDialog>(), place, IDD_FONTLIST, std::move(onDestroyed));
}
