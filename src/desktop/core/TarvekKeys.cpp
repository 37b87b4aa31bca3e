// Tarvek's keyboard: the bound key handlers and Escape and Enter as forwards to the key handler, and what it asks of the desktop.
#include "desktop/core/Tarvek.h"

#include "app/events/InputEvents.h"

namespace {

int keyOf(tz2::events::Event* event)
{
    if (!event || !event->isKindOf(tz2::input::KeyboardEvent::classRtti())) return -1;
    return static_cast<tz2::input::KeyboardEvent*>(event)->getKey();
}

} // namespace

void Tarvek::onKeyDown(int, tz2::events::Event* event) { m_Keys.onKeyDown(keyOf(event)); }
void Tarvek::onKeyUp(int, tz2::events::Event* event) { m_Keys.onKeyUp(keyOf(event)); }
void Tarvek::onEscape() { m_Keys.onEscape(); }
void Tarvek::onEnter() { m_Keys.onEnter(); }

class Tarvek::AppKeyDesk final : public KeyDesk {
public:
    explicit AppKeyDesk(Tarvek& app) : m_App(app) {}

    bool isOverlayShown(Overlay overlay) const override
    {
        const GestureState& g = m_App.m_Gestures;
        switch (overlay) {
        case Overlay::YesNoQuestion:
            return g.m_YesNoQuestion.isShown();
        case Overlay::SelectGroupMenu:
            return g.m_SelectGroupGestureMenu.isOpen();
        case Overlay::NavigationMenu:
            return g.m_NavigationGestureMenu.isOpen();
        case Overlay::SelectionMenu:
            return g.m_SelectionGestureMenu.isOpen();
        }
        return false;
    }
    bool isOverlayClosing(Overlay overlay) const override
    {
        const GestureState& g = m_App.m_Gestures;
        switch (overlay) {
        case Overlay::YesNoQuestion:
            return g.m_YesNoQuestion.isClosing();
        case Overlay::SelectGroupMenu:
            return g.m_SelectGroupGestureMenu.isClosing();
        case Overlay::NavigationMenu:
            return g.m_NavigationGestureMenu.isClosing();
        case Overlay::SelectionMenu:
            return g.m_SelectionGestureMenu.isClosing();
        }
        return false;
    }
    void closeOverlay(Overlay overlay) override
    {
        switch (overlay) {
        case Overlay::YesNoQuestion:
            m_App.closeYesNoQuestion();
            break;
        case Overlay::SelectGroupMenu:
            m_App.closeSelectGroupGestureMenu();
            break;
        case Overlay::NavigationMenu:
            m_App.closeNavigationGestureMenu();
            break;
        case Overlay::SelectionMenu:
            m_App.closeSelectionGestureMenu();
            break;
        }
    }
    int questionAction() const override { return m_App.m_Gestures.m_YesNoQuestion.getAction(); }
    void answerYesNoQuestion(bool yes) override { m_App.answerYesNoQuestion(yes); }

    bool isMenuOpen(PopupMenuId id) const override { return m_App.m_Menus[id].isOpen(); }
    void closeMenu(PopupMenuId id) override { m_App.m_Menus[id].close(); }
    void forgetChosenColor() override { m_App.m_bColorChosen = false; }
    bool isPopupMenuOpenForInput() const override { return m_App.isPopupMenuOpenForInput(); }
    bool isGestureOverlayUp() const override { return m_App.isGestureOverlayUp(); }

    bool isMoveOrZoomButtonOn() const override { return m_App.isMoveButtonOn() || m_App.isZoomButtonOn(); }
    void releaseBarButtons() override { m_App.releaseBarButtons(); }
    void pressRightButton() override { m_App.pressRightButton(); }
    void releaseRightButton() override { m_App.releaseRightButton(); }
    void pressMiddleButton() override { m_App.pressMiddleButton(); }
    void releaseMiddleButton() override { m_App.releaseMiddleButton(); }

    bool assignKeyShortcut(int key) override { return m_App.assignKeyShortcut(key, m_App.m_Items.m_MarkedIcons); }
    bool zoomToKeyShortcutIcons(int key) override { return m_App.zoomToKeyShortcutIcons(key); }
    bool selectKeyShortcutIcons(int key) override { return m_App.selectKeyShortcutIcons(key); }

    void unmarkAll() override { m_App.unmarkAll(); }
    void sortMarkedIcons() override { m_App.sortMarkedIcons(); }
    void storeMarkedSizes() override { m_App.storeMarkedSizes(); }
    void averageMarkedSize() override { m_App.averageMarkedSize(); }
    bool sortsAscending() const override { return m_App.m_SortOptions.ascending; }
    tz2::Vector2Float pointerInScene() const override { return m_App.pointerInScene(); }
    float normalizedPointerY() const override { return m_App.getNormalizedY(); }

    void markLayoutChanged() override { m_App.markLayoutChanged(); }
    void keepRunning() override { m_App.setKeepRunning(true); }
    std::wstring text(const wchar_t* group, const wchar_t* key) override
    {
        m_App.m_Lang.selectGroup(group);
        return m_App.m_Lang.getText(key);
    }
    void showCentredMessage(const std::wstring& text) override { m_App.showCentredMessage(text, 1500.0f); }
    void renewDeviceObjects() override
    {
        // The device lives: only what was made for it is made anew.
        m_App.onDeviceLost();
        m_App.onDeviceReset();
    }

private:
    Tarvek& m_App;
};

std::unique_ptr<KeyDesk> Tarvek::makeKeyDesk() { return std::make_unique<AppKeyDesk>(*this); }
