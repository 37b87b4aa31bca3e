// The radial gesture menus: a disc that opens at the pointer with items
// around its centre, operated by a stroke. The pointer moving out from the
// centre hovers the item of its angle; leaving the outer radius fires it and
// closes the menu; a left click outside the inner radius fires it too.
//
// `GestureMenu` runs one menu as its `GestureMenuDescription` says; the
// three menus (navigation, group shape, selection) are three tables
// (GestureMenuTables.cpp) that differ in their sprites, items and commands,
// in what a click does and in a few switches of the selection menu.
//
// An item fires at most once per opening, whether by a stroke or a click
// (`fired`): a stroke that rests past the outer radius through the closing
// fires nothing more.
//
// The sprites are elements of the scene, found by their names through
// `attach`; a menu without all of them stays closed. Everything else it
// reads and changes goes through its `GestureHost`. Radii and strokes are
// renderer pixels; times milliseconds of the menu's tick source. Main
// thread only: the input handlers show, close and pick, the per-frame
// update updates.
#pragma once

#include "desktop/interaction/RadialGesture.h"
#include "fund/object/Ptr.h"

#include <functional>
#include <string>
#include <vector>

class GestureHost;

namespace tz2 {
class Sprite;
}

// A range of stroke angles, degrees, from `from` up to `to`; a range whose
// `from` lies above its `to` runs through 0.
struct GestureAngleRange {
    struct Bound {
        float degrees;
        bool included;
    };
    Bound from;
    Bound to;

    bool contains(float angle) const;
};

// What firing an item does.
enum class GestureCommand {
    ZoomTo,      // fly to the icon under the menu's centre
    StepBack,    // the camera path one step back
    ZoomAway,    // the whole desktop
    StepForward, // the camera path one step forward
    ArmRect,     // arm a new group of that shape from the marked icons
    ArmLine,
    ArmFreeLine,
    ToolRect, // the selection tool
    ToolBrush,
    ToolFreeLine,
    TogglePlane, // plane selection on or off
};

// An item of a menu; a menu lists its items in index order.
struct GestureMenuItem {
    int index;          // its place in the menu; the `GroupShape` or `SelectionTool` value where there is one
    const wchar_t* key; // language key in the menu's group; with "ht" its help
    GestureAngleRange angles;
    const wchar_t* symbol;    // scene sprite of the item
    const wchar_t* highlight; // scene sprite lit while the item is hovered
    GestureCommand command;
};

// What a left click does while the menu is open and not closing.
enum class GestureClick {
    // Within the inner radius it closes the menu; outside, the hovered item
    // fires and the menu stays open.
    FireHovered,
    // Outside the inner radius the hovered item fires; the menu closes.
    FireHoveredAndClose,
    // Measured from the left press pixel: within the inner radius it closes
    // the menu; outside, the item at the angle from the press to the pointer
    // fires and the menu stays open.
    FireFromPress,
};

struct GestureMenuDescription {
    const char* name;             // for the log
    const wchar_t* languageGroup; // of the items' keys
    const wchar_t* background;    // scene sprite of the disc
    unsigned char backgroundAlpha;
    const wchar_t* shadow;
    std::vector<const wchar_t*> hiddenSprites; // further sprites of the menu, kept hidden
    std::vector<GestureMenuItem> items;
    const wchar_t* nothingKey; // the help key while no item is hovered; null: none
    GestureClick click;
    // A close during the closing starts it anew (else it does nothing).
    bool restartsClosing;
    // A close records that the press closed a gesture and clears the
    // pending selection.
    bool closeMarksPress;
    // Showing while open does nothing.
    bool showOnlyWhenClosed;
    // Showing stores the pointer as the left press pixel (where the clicks
    // of `FireFromPress` are measured from).
    bool showStoresPressPixel;
    // The end of the closing clears the left button.
    bool endReleasesLeft;
    // The chosen selection tool and plane selection are drawn marked.
    bool showsSelectionTool;
};

// The three menus.
const GestureMenuDescription& navigationGestureMenu();
const GestureMenuDescription& selectGroupGestureMenu();
const GestureMenuDescription& selectionGestureMenu();

class GestureMenu {
public:
    // A sprite of the scene by its name; null when the scene lacks it.
    using SpriteLookup = std::function<tz2::Sprite*(const wchar_t* name)>;

    // Both are borrowed and outlive the menu.
    GestureMenu(const GestureMenuDescription& description, GestureHost& host,
                tz2::TickSource ticks = &tz2::getPerformanceCounter,
                double frequency = double(tz2::getPerformanceFrequency()));
    ~GestureMenu();
    GestureMenu(const GestureMenu&) = delete;
    GestureMenu& operator=(const GestureMenu&) = delete;

    // Takes the menu's sprites. With any of them missing the menu keeps none
    // and never opens, and the missing names are logged in one line; false
    // then.
    bool attach(const SpriteLookup& findSprite);
    // The animation's timer reads these ticks from now on (tests drive time).
    void setTickSource(tz2::TickSource ticks, double frequency);

    // Opens at the pointer; nothing before `attach` found the sprites.
    void show();
    // Starts the closing animation; nothing while closed.
    void close();
    // The per-frame step while open: animation, hover, colours, and firing
    // when the pointer leaves the outer radius.
    void update();
    // A left-button release while open and not closing.
    void pick();

    bool isAttached() const { return !m_Sprites.empty(); }
    bool isOpen() const { return m_Animation.m_bOpen; }
    bool isClosing() const { return m_Animation.m_bClosing; }
    // The hovered item's index, -1 for none.
    int getHovered() const { return m_iHovered; }
    bool hasFired() const { return m_bFired; }
    const tz2::Vector2Float& getCentre() const { return m_Animation.m_Centre; }
    // The help key of the hovered item, or the description's nothing key.
    const wchar_t* getHelpKey() const;
    const GestureMenuDescription& getDescription() const { return m_Description; }

private:
    // The sprites in `m_Sprites`: background, shadow, the hidden ones, then
    // symbol and highlight of each item.
    enum : size_t { Background, Shadow, FirstHidden };
    tz2::Sprite& sprite(size_t index) const { return *m_Sprites[index]; }
    tz2::Sprite& symbol(size_t item) const;
    tz2::Sprite& highlight(size_t item) const;
    size_t itemCount() const { return m_Description.items.size(); }
    // The item whose range holds the angle; -1 for none.
    int itemAt(float angle) const;
    size_t itemIndexOf(GestureCommand command) const;

    void fire(int item);
    void run(GestureCommand command);
    void armShape(GestureCommand command);
    void colour(float fraction);
    void markSelectionTool(float fraction);

    const GestureMenuDescription& m_Description;
    GestureHost& m_Host;
    std::vector<tz2::PtrOf<tz2::Sprite>> m_Sprites;
    RadialAnimation m_Animation;
    int m_iHovered = -1;
    bool m_bFired = false; // an item fired since the opening
};
