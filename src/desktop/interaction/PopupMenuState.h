// The popup menus of the desktop: the one list of the twelve menus and the
// state one menu keeps while the popup menu frame (PopupMenuFrame.h) opens,
// animates, hovers and closes it.
//
// ORVIDE_POPUP_MENUS is the one list of the menus; `Tarvek` generates the
// menus' named operations (buildAddMenu, isAddMenuOpen, updateAddMenu, ...)
// from it, and `PopupMenus` holds one frame per entry, indexed by
// `PopupMenuId`. Sprites and texts are scene nodes linked under the scene
// element "bar"; the state holds them by reference so that they stay valid
// while the menu uses them. Main thread only.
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

// One menu's frame state. Rectangles are relative to the renderer (0 to 1
// across its width and height); the background sprite holds the menu's place.
struct PopupMenuState {
    PopupMenuState();
    ~PopupMenuState();
    PopupMenuState(const PopupMenuState&) = delete;
    PopupMenuState& operator=(const PopupMenuState&) = delete;

    // Exactly one of the four holds, except that open stays set while a menu
    // shown again while open runs its one-frame opening. Constructed closed.
    bool m_bOpening = false;
    bool m_bClosing = false;
    bool m_bOpen = false;
    bool m_bClosed = true;
    double m_fFadeStart = 0.0; // application clock, seconds; shifted when an animation turns back
    float m_fProgress = 0.0f;  // 0 invisible, 1 full size
    bool m_bPlaceAtPointer = false;
    float m_fMenuWidth = 0.0f; // full size, relative
    float m_fMenuHeight = 0.0f;
    float m_fRowHeight = 0.0f;

    tz2::PtrOf<tz2::Sprite> m_pBackground;
    tz2::PtrOf<tz2::Sprite> m_pShadow;
    tz2::PtrOf<tz2::Sprite> m_pHighlight;
    // The bar that lights a hit cell's partner; only for menus with partners.
    tz2::PtrOf<tz2::Sprite> m_pSecondHighlight;
    // The bars of the partner's partners (a cell's further ancestors),
    // nearest first; only for menus whose partners chain.
    std::vector<tz2::PtrOf<tz2::Sprite>> m_FurtherHighlights;
    // One text per fixed row of the menu's description, in its order.
    std::vector<tz2::PtrOf<tz2::Text>> m_RowTexts;
    // The check marker of each fixed row, in the same order; null for a row
    // without a marker condition. Linked after the row texts, drawn over them.
    std::vector<tz2::PtrOf<tz2::Sprite>> m_RowMarkers;
    // Each fixed row's text fitted to its text at the last show, relative width.
    std::vector<float> m_RowOwnWidths;
    // The list rows' texts: a pool that grows to the longest list shown and
    // never shrinks; the first `m_iListCount` are in use.
    std::vector<tz2::PtrOf<tz2::Text>> m_ListTexts;
    int m_iListCount = 0;
    // The list rows' remove cells, one per list text, when the list has them.
    std::vector<tz2::PtrOf<tz2::Text>> m_RemoveTexts;
    // The list and remove texts fitted to their texts at the last show,
    // relative widths, pool index for pool index.
    std::vector<float> m_ListOwnWidths;
    std::vector<float> m_RemoveOwnWidths;
    // Each text's cell as last laid out, pool index for pool index: the part
    // of its line the hit test, the highlight bars and the check markers
    // take. A line's cells share it without a seam; each text stands inside
    // its cell, the panel's margin from the panel's edges and a gap from the
    // next text.
    std::vector<tz2::RectFloat> m_RowCells;
    std::vector<tz2::RectFloat> m_ListCells;
    std::vector<tz2::RectFloat> m_RemoveCells;
    // Measured from the row font at the last show, in pixels at full size:
    // the gap between two texts of a line.
    float m_fGapPx = 0.0f;

    int m_iHoveredId = -1; // the row under the pointer at the last hit test
};
