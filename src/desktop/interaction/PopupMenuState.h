// The state of the in-scene popup menus: one state block per menu, the same
// layout for all twelve, indexed by `PopupMenuId`.
//
// ORVIDE_POPUP_MENUS is the one list of the menus; `Tarvek` generates the
// menus' named operations (buildAddMenu, isAddMenuOpen, updateAddMenu, ...)
// from it, and the popup menu frame walks the blocks. Sprites and texts are
// scene nodes linked under the scene element "bar"; the blocks hold them by
// reference so that they stay valid while a menu uses them. Main thread only.
#pragma once

#include "fund/math/Rect.h"
#include "fund/object/Ptr.h"

#include <vector>

namespace tz2 {
class Sprite;
class Text;
} // namespace tz2

// X(Name): the menu's name as its operations spell it.
#define ORVIDE_POPUP_MENUS(X) \
    X(IconProps)              \
    X(Size)                   \
    X(Arrange)                \
    X(MoveCopyPaste)          \
    X(SortingGroup)           \
    X(ScreenProps)            \
    X(ChangeColor)            \
    X(Options)                \
    X(Add)                    \
    X(OpenWith)               \
    X(Language)               \
    X(Theme)

enum class PopupMenuId : int {
#define ORVIDE_POPUP_MENU_ID(Name) Name,
    ORVIDE_POPUP_MENUS(ORVIDE_POPUP_MENU_ID)
#undef ORVIDE_POPUP_MENU_ID
        Count
};

constexpr int kPopupMenuCount = static_cast<int>(PopupMenuId::Count);

struct PopupMenuState {
    PopupMenuState();
    ~PopupMenuState();
    PopupMenuState(const PopupMenuState&) = delete;
    PopupMenuState& operator=(const PopupMenuState&) = delete;

    tz2::RectFloat m_Rect; // position and size, normalized
    // Constructed closed; the frame moves through opening, shown and closing.
    bool m_bOpening = false;
    bool m_bClosing = false;
    bool m_bShown = false;
    bool m_bClosed = true;
    double m_fFadeStart = 0.0; // application clock, seconds
    tz2::PtrOf<tz2::Sprite> m_pBackground;
    tz2::PtrOf<tz2::Sprite> m_pShadow;
    tz2::PtrOf<tz2::Sprite> m_pHighlight;
    std::vector<tz2::PtrOf<tz2::Text>> m_RowTexts;
    int m_iHoveredRow = -1;
    // The next button release after the menu closed is no click.
    bool m_bSwallowNextRelease = false;
};

struct PopupMenus {
    PopupMenuState m_States[kPopupMenuCount];

    PopupMenuState& operator[](PopupMenuId id) { return m_States[static_cast<int>(id)]; }
    const PopupMenuState& operator[](PopupMenuId id) const { return m_States[static_cast<int>(id)]; }
};
