// The three radial gesture menus as tables: navigation, group shape and selection.
#include "desktop/interaction/GestureMenu.h"

namespace {

using C = GestureCommand;

// Bounds of an angle range: [ included, ( excluded.
constexpr GestureAngleRange::Bound in(float degrees) { return {degrees, true}; }
// Neighbouring ranges share a border angle, so one side takes it with `in` and the other leaves it
// with `ex`. In the navigation menu 225 belongs to `zoomto`, because `prev` ends at ex(225); with
// `in` on both sides two items would hold that angle, with `ex` on both a stroke at it would hover
// none.
constexpr GestureAngleRange::Bound ex(float degrees) { return {degrees, false}; }

} // namespace

const GestureMenuDescription& navigationGestureMenu()
{
    // A `GestureMenu` keeps only a reference to its description, so the table has to be a static
    // that outlives the menu. The fields are filled by position: two of the trailing bools swapped
    // would still compile, so a new field needs its place in all three tables.
    static const GestureMenuDescription description{
        "navigation",
        L"navigation",
        L"navigation",
        230,
        L"navigationshadow",
        {},
        {
            {0, L"zoomto", {in(225), in(315)}, L"navigationto", L"navigationtoback", C::ZoomTo},
            {1, L"prev", {in(135), ex(225)}, L"navigationback", L"navigationbackback", C::StepBack},
            {2, L"zoomaway", {in(45), ex(135)}, L"navigationwaway", L"navigationawayback", C::ZoomAway},
            {3, L"next", {ex(315), ex(45)}, L"navigationforward", L"navigationforwardback", C::StepForward},
        },
        nullptr,
        GestureClick::FireHovered,
        false, // restartsClosing
        true,  // closeMarksPress
        false, // showOnlyWhenClosed
        false, // showStoresPressPixel
        false, // endReleasesLeft
        false, // showsSelectionTool
    };
    return description;
}

// The item indices are the `GroupShape` values.
const GestureMenuDescription& selectGroupGestureMenu()
{
    // The three ranges are unequal but close the circle: 135 degrees for `rect`, 90 for `line`,
    // and 135 for `freeline`, which runs from 270 through 0 to 45.
    static const GestureMenuDescription description{
        "group shape",
        L"selectgroup",
        L"grouping",
        239,
        L"groupingshadow",
        {},
        {
            {0, L"rect", {ex(135), ex(270)}, L"groupingrect", L"groupingrectback", C::ArmRect},
            {1, L"line", {ex(45), in(135)}, L"groupingline", L"groupinglineback", C::ArmLine},
            {2, L"freeline", {in(270), in(45)}, L"groupingfree", L"groupingfreeback", C::ArmFreeLine},
        },
        L"nothingsel",
        GestureClick::FireHoveredAndClose,
        false, // restartsClosing
        true,  // closeMarksPress
        false, // showOnlyWhenClosed
        false, // showStoresPressPixel
        false, // endReleasesLeft
        false, // showsSelectionTool
    };
    return description;
}

// The first three item indices are the `SelectionTool` values.
const GestureMenuDescription& selectionGestureMenu()
{
    // The hidden `sellines` sits between the shadow and the items in the menu's sprite list, so
    // the symbol of item 0 is sprite 3 here and sprite 2 in the other menus.
    // `showStoresPressPixel` goes with `FireFromPress`: opening sets the point from which a click
    // is measured.
    static const GestureMenuDescription description{
        "selection",
        L"selection",
        L"sel",
        239,
        L"selshadow",
        {L"sellines"},
        {
            {0, L"rect", {in(135), ex(225)}, L"selrect", L"selrectback", C::ToolRect},
            {1, L"brush", {ex(315), ex(45)}, L"selbrush", L"selbrushback", C::ToolBrush},
            {2, L"freeline", {in(225), in(315)}, L"selfree", L"selfreeback", C::ToolFreeLine},
            {3, L"plane", {in(45), ex(135)}, L"selplane", L"selplaneback", C::TogglePlane},
        },
        L"nothingsel",
        GestureClick::FireFromPress,
        true,  // restartsClosing
        false, // closeMarksPress
        true,  // showOnlyWhenClosed
        true,  // showStoresPressPixel
        true,  // endReleasesLeft
        true,  // showsSelectionTool
    };
    return description;
}
