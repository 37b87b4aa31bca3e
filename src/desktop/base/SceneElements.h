// The elements of the loaded scene that the desktop drives, found by name
// when the scene is built, and the blocks, cursor and lines the build makes.
//
// ORVIDE_SCENE_ELEMENTS is the one list, in lookup order:
// X(member, "name", type). An element the scene file lacks leaves its
// member null. Members hold a reference, so an element the scene editor
// takes out of the scene stays valid while the desktop still uses it.
// Main thread only.
#pragma once

#include "desktop/base/SelectionAids.h"
#include "fund/object/Ptr.h"

#include <vector>

namespace tz2 {
class Circle;
class Clear;
class Line;
class Node;
class PostProcess;
class Rect;
class RenderBlock;
class Sprite;
class SpriteBlock;
class Text;
class Texture;
} // namespace tz2

#define ORVIDE_SCENE_ELEMENTS(X)                                      \
    X(m_pKelScene, "KelScene", tz2::Node)                             \
    X(m_pCursorLayer, "cursor", tz2::Node)                            \
    X(m_pBar, "bar", tz2::Node)                                       \
    X(m_pScreenSpace, "screenspace", tz2::Node)                       \
    X(m_pScreenSpace1, "screenspace1", tz2::Node)                     \
    X(m_pScreenSpace2, "screenspace2", tz2::Node)                     \
    X(m_pBackSpace, "backspace", tz2::Node)                           \
    X(m_pPpRect, "pprect", tz2::PostProcess)                          \
    X(m_pPpScreenRect, "ppscreenrect", tz2::PostProcess)              \
    X(m_pPpWorld, "ppworld", tz2::PostProcess)                        \
    X(m_pPpWorldTs, "ppworldts", tz2::Node)                           \
    X(m_pPpColor, "ppcolor", tz2::Node)                               \
    X(m_pPpAddBar, "ppaddbar", tz2::PostProcess)                      \
    X(m_pRect1, "rect1", tz2::Rect)                                   \
    X(m_pRect2, "rect2", tz2::Rect)                                   \
    X(m_pCircle1, "circle1", tz2::Circle)                             \
    X(m_pCircle2, "circle2", tz2::Circle)                             \
    X(m_pLines, "lines", tz2::Node)                                   \
    X(m_pInfoText, "infotext", tz2::Text)                             \
    X(m_pCenterText, "centertext", tz2::Text)                         \
    X(m_pHelpText, "helptext", tz2::Text)                             \
    X(m_pCenterBack, "centerback", tz2::Sprite)                       \
    X(m_pCenterBackShadow, "centerbackshadow", tz2::Sprite)           \
    X(m_pHelpBack, "helpback", tz2::Sprite)                           \
    X(m_pInfoTr, "infotr", tz2::Text)                                 \
    X(m_pInfoTrBack, "infotrback", tz2::Sprite)                       \
    X(m_pInfoTrBackShadow, "infotrbackshadow", tz2::Sprite)           \
    X(m_pSel, "sel", tz2::Sprite)                                     \
    X(m_pSelShadow, "selshadow", tz2::Sprite)                         \
    X(m_pSelFree, "selfree", tz2::Sprite)                             \
    X(m_pSelBrush, "selbrush", tz2::Sprite)                           \
    X(m_pSelRect, "selrect", tz2::Sprite)                             \
    X(m_pSelPlane, "selplane", tz2::Sprite)                           \
    X(m_pSelFreeBack, "selfreeback", tz2::Sprite)                     \
    X(m_pSelBrushBack, "selbrushback", tz2::Sprite)                   \
    X(m_pSelRectBack, "selrectback", tz2::Sprite)                     \
    X(m_pSelPlaneBack, "selplaneback", tz2::Sprite)                   \
    X(m_pSelLines, "sellines", tz2::Sprite)                           \
    X(m_pNavigation, "navigation", tz2::Sprite)                       \
    X(m_pNavigationShadow, "navigationshadow", tz2::Sprite)           \
    X(m_pNavigationForward, "navigationforward", tz2::Sprite)         \
    X(m_pNavigationBack, "navigationback", tz2::Sprite)               \
    X(m_pNavigationTo, "navigationto", tz2::Sprite)                   \
    X(m_pNavigationAway, "navigationwaway", tz2::Sprite)              \
    X(m_pNavigationForwardBack, "navigationforwardback", tz2::Sprite) \
    X(m_pNavigationBackBack, "navigationbackback", tz2::Sprite)       \
    X(m_pNavigationToBack, "navigationtoback", tz2::Sprite)           \
    X(m_pNavigationAwayBack, "navigationawayback", tz2::Sprite)       \
    X(m_pGrouping, "grouping", tz2::Sprite)                           \
    X(m_pGroupingShadow, "groupingshadow", tz2::Sprite)               \
    X(m_pGroupingRect, "groupingrect", tz2::Sprite)                   \
    X(m_pGroupingFree, "groupingfree", tz2::Sprite)                   \
    X(m_pGroupingLine, "groupingline", tz2::Sprite)                   \
    X(m_pGroupingRectBack, "groupingrectback", tz2::Sprite)           \
    X(m_pGroupingFreeBack, "groupingfreeback", tz2::Sprite)           \
    X(m_pGroupingLineBack, "groupinglineback", tz2::Sprite)           \
    X(m_pSorting, "sorting", tz2::Sprite)                             \
    X(m_pSortingDate, "sortingdate", tz2::Sprite)                     \
    X(m_pSortingName, "sortingname", tz2::Sprite)                     \
    X(m_pSortingType, "sortingtype", tz2::Sprite)                     \
    X(m_pSortingSize, "sortingsize", tz2::Sprite)                     \
    X(m_pSortingDepth, "sortingdepth", tz2::Sprite)                   \
    X(m_pSortingAsc, "sortingasc", tz2::Sprite)                       \
    X(m_pSortingDesc, "sortingdesc", tz2::Sprite)                     \
    X(m_pSortingUngroup, "sortingungroup", tz2::Sprite)               \
    X(m_pDelete, "delete", tz2::Sprite)                               \
    X(m_pYesNo, "yesno", tz2::Sprite)                                 \
    X(m_pYesNoShadow, "yesnoshadow", tz2::Sprite)                     \
    X(m_pYesNoCheck, "yesnocheck", tz2::Sprite)                       \
    X(m_pCursorText, "cursortext", tz2::Text)                         \
    X(m_pCursorText2, "cursortext2", tz2::Text)                       \
    X(m_pCursorBack, "cursorback", tz2::Sprite)                       \
    X(m_pCursorBackShadow, "cursorbackshadow", tz2::Sprite)           \
    X(m_pClearBack, "clearback", tz2::Clear)

struct SceneElements {
    SceneElements();
    ~SceneElements();
    SceneElements(const SceneElements&) = delete;
    SceneElements& operator=(const SceneElements&) = delete;

    // The sprite element of that scene name; null when the list has no
    // sprite of that name or the scene lacked it.
    tz2::Sprite* findSprite(const wchar_t* name) const;

#define ORVIDE_SCENE_ELEMENT_MEMBER(member, name, Type) tz2::PtrOf<Type> member;
    ORVIDE_SCENE_ELEMENTS(ORVIDE_SCENE_ELEMENT_MEMBER)
#undef ORVIDE_SCENE_ELEMENT_MEMBER

    // The blocks the build links under the spaces; the icons of each space
    // are drawn through them.
    tz2::PtrOf<tz2::RenderBlock> m_pDesktopBlock;           // under "KelScene"
    tz2::PtrOf<tz2::SpriteBlock> m_pScreenSpaceSpriteBlock; // under "screenspace2"
    tz2::PtrOf<tz2::RenderBlock> m_pScreenSpace1Block;      // under "screenspace1"
    tz2::PtrOf<tz2::RenderBlock> m_pScreenSpace2Block;      // under "screenspace2", after the sprite block
    tz2::PtrOf<tz2::RenderBlock> m_pBackSpaceBlock;         // under "backspace"

    // The program's own cursor and its four pictures (0 normal, 1 move,
    // 2 zoom; `m_iCursorMode` picks one).
    tz2::PtrOf<tz2::Sprite> m_pCursorSprite;
    tz2::PtrOf<tz2::Texture> m_pCursorTexture;
    tz2::PtrOf<tz2::Texture> m_pTransformCursorTexture;
    tz2::PtrOf<tz2::Texture> m_pScaleCursorTexture;
    tz2::PtrOf<tz2::Texture> m_pLoopCursorTexture;
    int m_iCursorMode = 0;

    // Lines of the selection aids not in use (linked under "lines"), and
    // those that show the free-line stroke now.
    LinePool m_LinePool;
    std::vector<tz2::PtrOf<tz2::Line>> m_StrokeLines;
};
