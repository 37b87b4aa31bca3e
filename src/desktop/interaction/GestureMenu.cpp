// One radial gesture menu: its sprites, opening, closing, per-frame hover and colours, clicks and firing.
#include "desktop/interaction/GestureMenu.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/interaction/GestureHost.h"
#include "desktop/interaction/input/SelectionTools.h"
#include "desktop/items/Group.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>

namespace {

// Replaces the scheme's own alpha, so symbols and highlights are drawn at full opacity whatever
// the colour table holds.
tz2::ColorRGBAUChar opaque(const tz2::ColorRGBAUChar& color)
{
    return tz2::ColorRGBAUChar(color.r, color.g, color.b, 255);
}

bool above(float angle, const GestureAngleRange::Bound& bound)
{
    return angle > bound.degrees || (bound.included && angle == bound.degrees);
}

bool below(float angle, const GestureAngleRange::Bound& bound)
{
    return angle < bound.degrees || (bound.included && angle == bound.degrees);
}

} // namespace

// A range whose start exceeds its end wraps through zero: from 315 to 45 takes 350 by the first
// test and 10 by the second, but not 180. Equal bounds take that single angle, and only when both
// are included.
bool GestureAngleRange::contains(float angle) const
{
    if (from.degrees <= to.degrees) return above(angle, from) && below(angle, to);
    return above(angle, from) || below(angle, to);
}

GestureMenu::GestureMenu(const GestureMenuDescription& description, GestureHost& host, tz2::TickSource ticks,
                         double frequency)
    : m_Description(description), m_Host(host), m_Animation(ticks, frequency)
{}

GestureMenu::~GestureMenu() = default;

// After the fixed and the hidden sprites, each item holds two neighbouring slots, symbol then
// highlight. With no hidden sprites, item 1 has its symbol at FirstHidden + 2 and its highlight at
// FirstHidden + 3.
tz2::Sprite& GestureMenu::symbol(size_t item) const
{
    return sprite(FirstHidden + m_Description.hiddenSprites.size() + 2 * item);
}

tz2::Sprite& GestureMenu::highlight(size_t item) const
{
    return sprite(FirstHidden + m_Description.hiddenSprites.size() + 2 * item + 1);
}

// Collects the sprites by name, all or none. The order in which the names are pushed is the index
// layout that symbol() and highlight() compute, so both must change together. An empty lookup
// counts every sprite as missing, and all missing names go into one log line.
bool GestureMenu::attach(const SpriteLookup& findSprite)
{
    std::vector<const wchar_t*> names{m_Description.background, m_Description.shadow};
    names.insert(names.end(), m_Description.hiddenSprites.begin(), m_Description.hiddenSprites.end());
    for (const GestureMenuItem& item : m_Description.items) {
        names.push_back(item.symbol);
        names.push_back(item.highlight);
    }
    std::vector<tz2::PtrOf<tz2::Sprite>> found;
    std::string missing;
    for (const wchar_t* name : names) {
        tz2::Sprite* element = findSprite ? findSprite(name) : nullptr;
        if (!element) missing += " \"" + tz2::toNarrow(name) + "\"";
        found.emplace_back(element);
    }
    // Emptied before the check, so a failed attach does not leave sprites from an earlier one in
    // use.
    m_Sprites.clear();
    if (!missing.empty()) {
        m_Host.log(std::string("Gesture menu ") + m_Description.name + ": the scene lacks" + missing +
                   "; the menu stays closed");
        return false;
    }
    m_Sprites = std::move(found);
    return true;
}

void GestureMenu::setTickSource(tz2::TickSource ticks, double frequency)
{
    m_Animation.m_AnimTimer = tz2::Timer(ticks, frequency);
}

int GestureMenu::itemAt(float angle) const
{
    // The first match wins, so where ranges overlap or share an included bound the earlier item in
    // the description is taken. An angle in a gap gives -1.
    for (size_t i = 0; i < itemCount(); ++i)
        if (m_Description.items[i].angles.contains(angle)) return int(i);
    return -1;
}

// Answers itemCount() when no item has the command; callers must test for that before using the
// result as an index.
size_t GestureMenu::itemIndexOf(GestureCommand command) const
{
    for (size_t i = 0; i < itemCount(); ++i)
        if (m_Description.items[i].command == command) return i;
    return itemCount();
}

const wchar_t* GestureMenu::getHelpKey() const
{
    return m_iHovered >= 0 ? m_Description.items[size_t(m_iHovered)].key : m_Description.nothingKey;
}

// ---- Opening and closing -------------------------------------------------------

void GestureMenu::show()
{
    // Without this flag, showing an open menu starts it again at the current pointer.
    if (m_Description.showOnlyWhenClosed && isOpen()) return;
    if (!isAttached()) return;
    m_Host.keepRunning();
    m_Host.markAnimating();
    // Each opening may fire once; this makes the next fire possible.
    m_bFired = false;
    m_iHovered = -1;

    // Background and shadow lie below FirstHidden and show at once. Everything else is hidden
    // first, then the symbols are turned on, which leaves the extra sprites and the highlights
    // off.
    for (size_t i = 0; i < m_Sprites.size(); ++i) sprite(i).setVisible(i < FirstHidden);
    for (size_t item = 0; item < itemCount(); ++item) symbol(item).setVisible(true);

    const tz2::Vector2Int pixel = m_Host.getPointerPixel();
    m_Animation.open(m_Host.getPointer(), pixel);
    const tz2::Vector2Int renderer = m_Host.getRendererSize();
    // Size zero at the new centre keeps the sprites from appearing where, and as large as, an
    // earlier opening left them. update() grows them.
    for (const tz2::PtrOf<tz2::Sprite>& each : m_Sprites)
        placeGestureSquare(*each, m_Animation.m_Centre, 0.0f, renderer);
    if (m_Description.showStoresPressPixel) m_Host.measureStrokesFrom(pixel);
}

void GestureMenu::close()
{
    if (!isOpen()) return;
    // During closing, another call is ignored unless the description lets it restart the closing
    // animation.
    if (isClosing() && !m_Description.restartsClosing) return;
    m_Host.keepRunning();
    m_Host.markAnimating();
    m_Animation.beginClosing();
    if (m_Description.closeMarksPress) {
        m_Host.notePressClosedGesture();
        m_Host.dropPendingSelection();
    }
}

// ---- The frame ---------------------------------------------------------------------

void GestureMenu::update()
{
    // Runs one frame: finishes a closing that has shrunk to nothing, otherwise places the sprites,
    // finds the hovered item, colours it, and fires when the pointer leaves the outer radius.
    if (!isOpen()) return;
    float size = m_Animation.progress();
    if (isClosing() && size <= 0.0f) {
        // The end of the closing: the sprites are hidden and the hover forgotten, and the return
        // skips placing and hit testing for a menu that is gone.
        for (const tz2::PtrOf<tz2::Sprite>& each : m_Sprites) each->setVisible(false);
        m_Animation.end();
        m_iHovered = -1;
        m_Host.markAnimating();
        m_Host.dropPendingSelection();
        if (m_Description.endReleasesLeft) m_Host.letGoOfLeftButton();
        return;
    }
    // Tested before the clamp below. After it the size could never exceed 1, and a resting open
    // menu would ask for frames forever.
    if (size <= 1.0f) m_Host.markAnimating();
    size = std::min(size, 1.0f);

    const float inner = m_Host.getMinRadius();
    const float outer = m_Host.getMaxRadius();
    const tz2::Vector2Int renderer = m_Host.getRendererSize();
    for (const tz2::PtrOf<tz2::Sprite>& each : m_Sprites)
        placeGestureSquare(*each, m_Animation.m_Centre, (inner + outer) * size, renderer);

    // Hovering is measured from the menu's centre, whereas a FireFromPress click measures from the
    // press pixel.
    const GestureStroke stroke = GestureStroke::between(m_Animation.m_CentrePixel, m_Host.getPointerPixel());
    const float distance = stroke.length();
    const float fraction = gestureFraction(distance, inner, outer);

    for (size_t item = 0; item < itemCount(); ++item) highlight(item).setVisible(false);
    // On or inside the inner radius nothing is hovered. All highlights were just cleared, so at
    // most one is lit here.
    m_iHovered = distance <= inner ? -1 : itemAt(stroke.angle());
    if (m_iHovered >= 0) highlight(size_t(m_iHovered)).setVisible(true);
    colour(fraction);

    // Crossing the outer radius closes the menu and fires the hovered item without a click. Over a
    // gap the index is -1 and nothing fires, but the opening's single fire is then still unspent,
    // so moving onto an item out there during the closing does fire it.
    if (distance > outer) {
        // Resting outside through the closing neither restarts it nor fires
        // again.
        if (!isClosing()) close();
        fire(m_iHovered);
    }
    // Must follow colour(), whose plain symbol and highlight colours it overrides for the current
    // choice.
    if (m_Description.showsSelectionTool) markSelectionTool(fraction);
}

void GestureMenu::colour(float fraction)
{
    const ColorScheme& colors = m_Host.getColors();
    const bool leftDown = m_Host.isLeftDown();
    tz2::ColorRGBAUChar lit;
    tz2::ColorRGBAUChar litText;
    // A held button shows the full marked colours, and a menu that has fired shows the plain hover
    // colours. Otherwise the highlight blends between the two by the pointer's fraction.
    if (leftDown) {
        lit = opaque(colors.m_ColorMenuMarked);
        litText = opaque(colors.m_ColorMenuTextMarked);
    } else if (m_bFired) {
        lit = opaque(colors.m_ColorMenuOver);
        litText = opaque(colors.m_ColorMenuTextOver);
    } else {
        lit = blendGestureColor(colors.m_ColorMenuOver, colors.m_ColorMenuMarked, fraction, 255);
        litText = blendGestureColor(colors.m_ColorMenuTextOver, colors.m_ColorMenuTextMarked, fraction, 255);
    }
    const tz2::ColorRGBAUChar& menu = colors.m_ColorMenu;
    // The background's alpha comes from the description, not from the colour scheme.
    sprite(Background).setColor(tz2::ColorRGBAUChar(menu.r, menu.g, menu.b, m_Description.backgroundAlpha));
    for (size_t item = 0; item < itemCount(); ++item) {
        highlight(item).setColor(lit);
        symbol(item).setColor(int(item) == m_iHovered ? litText : opaque(colors.m_ColorMenuText));
    }
}

void GestureMenu::markSelectionTool(float fraction)
{
    // Indexed by the integer value of the current tool, so the order must match the numbering in
    // SelectionTools.
    static const GestureCommand kTools[] = {GestureCommand::ToolRect, GestureCommand::ToolBrush,
                                            GestureCommand::ToolFreeLine};
    const ColorScheme& colors = m_Host.getColors();
    const SelectionTools& tools = m_Host.getSelectionTools();
    const int tool = int(tools.tool());
    // A tool value outside 0 to 2, or a menu without that tool's item, yields itemCount() and
    // marks nothing.
    const size_t chosen = tool >= 0 && tool < 3 ? itemIndexOf(kTools[tool]) : itemCount();
    if (chosen < itemCount()) {
        symbol(chosen).setColor(opaque(colors.m_ColorMenuTextMarked));
        highlight(chosen).setColor(opaque(colors.m_ColorMenuMarked));
        highlight(chosen).setVisible(true);
    }
    const size_t plane = itemIndexOf(GestureCommand::TogglePlane);
    if (plane >= itemCount()) return;
    // The plane item is lit while the tools do not take all depths, hovered or not.
    if (!tools.takesAllDepths()) {
        highlight(plane).setColor(opaque(colors.m_ColorMenuMarked));
        highlight(plane).setVisible(true);
        // Under the pointer the symbol gets a blend of its own in place of the text colour
        // colour() gave it.
        if (int(plane) != m_iHovered)
            symbol(plane).setColor(opaque(colors.m_ColorMenuTextMarked));
        else
            symbol(plane).setColor(blendGestureColor(colors.m_ColorMenuMarked, colors.m_ColorMenu, fraction, 255));
    } else if (isClosing()) {
        // With all depths taken, the closing menu drops this highlight even if the pointer still
        // hovers over the item; before closing, the normal hover stays.
        highlight(plane).setVisible(false);
    }
}

// ---- Clicks and firing ------------------------------------------------------------

void GestureMenu::pick()
{
    // A click during the closing must neither fire nor begin another close.
    if (!isOpen() || isClosing()) return;
    const float inner = m_Host.getMinRadius();
    const tz2::Vector2Int pointer = m_Host.getPointerPixel();
    switch (m_Description.click) {
    // A click within the inner radius closes. Farther out it fires the item found by the last
    // update() and leaves the menu open.
    case GestureClick::FireHovered:
        if (GestureStroke::between(m_Animation.m_CentrePixel, pointer).length() <= inner)
            close();
        else
            fire(m_iHovered);
        break;
    // Closes wherever the click lands, after firing the hovered item if the pointer is beyond the
    // inner radius.
    case GestureClick::FireHoveredAndClose:
        if (GestureStroke::between(m_Animation.m_CentrePixel, pointer).length() > inner) fire(m_iHovered);
        close();
        break;
    // Takes the direction from the press pixel and looks the item up anew, so m_iHovered plays no
    // part and the item can differ from the highlighted one.
    case GestureClick::FireFromPress: {
        const GestureStroke stroke = GestureStroke::between(m_Host.getPressPixel(), pointer);
        if (stroke.length() <= inner)
            close();
        else
            fire(itemAt(stroke.angle()));
        break;
    }
    }
}

void GestureMenu::fire(int item)
{
    if (item < 0 || m_bFired) return;
    // Set before the command runs, so a call that comes back here meanwhile cannot fire twice. It
    // stays set until the next show(), so later clicks in the same opening fire nothing.
    m_bFired = true;
    run(m_Description.items[size_t(item)].command);
}

void GestureMenu::run(GestureCommand command)
{
    switch (command) {
    case GestureCommand::ZoomTo:
        // Aims at the menu's centre, where it was opened, not at the present pointer. Marked icons
        // are included only while the left button is up.
        m_Host.zoomToIconAt(m_Animation.m_Centre, !m_Host.isLeftDown(), true, false);
        break;
    case GestureCommand::StepBack:
        m_Host.stepCameraPathBack();
        break;
    case GestureCommand::ZoomAway:
        m_Host.zoomOutToTop();
        break;
    case GestureCommand::StepForward:
        m_Host.stepCameraPathForward();
        break;
    case GestureCommand::ArmRect:
    case GestureCommand::ArmLine:
    case GestureCommand::ArmFreeLine:
        armShape(command);
        break;
    case GestureCommand::ToolRect:
        m_Host.getSelectionTools().choose(SelectionToolRect);
        break;
    case GestureCommand::ToolBrush:
        m_Host.getSelectionTools().choose(SelectionToolBrush);
        break;
    case GestureCommand::ToolFreeLine:
        m_Host.getSelectionTools().choose(SelectionToolFreeLine);
        break;
    case GestureCommand::TogglePlane:
        m_Host.getSelectionTools().toggleAllDepths();
        break;
    }
}

// The arrangement the shape keys arm: the next left press anchors it and
// its release makes the group.
void GestureMenu::armShape(GestureCommand command)
{
    // With nothing marked no shape is armed, though the opening's one fire is already used up.
    if (!m_Host.hasMarkedIcons()) return;
    const bool reverse = !m_Host.isSortAscending();
    switch (command) {
    case GestureCommand::ArmLine:
        m_Host.armGroupDrawing(GroupShape::Line, reverse);
        break;
    case GestureCommand::ArmRect:
        // The rectangle is armed without reversal whatever the sort order; the line and the free
        // path are reversed when sorting is descending.
        m_Host.armGroupDrawing(GroupShape::Rectangle, false);
        break;
    default:
        m_Host.armGroupDrawing(GroupShape::FreePath, reverse);
        break;
    }
}
