// Tarvek's marked icons: the list, the select-all family, the rectangle selection, the queries, the pick and the plates.
#include "desktop/core/Tarvek.h"

#include "desktop/core/IconPick.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/Filename.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>
#include <functional>

namespace {

bool inActiveSpace(const Icon& icon, const SpaceState& spaces)
{
    return icon.isInScreenSpace() == spaces.m_bScreenSpaceMode;
}

// Every member and corner marker of the group meets the rectangle: the
// whole group lies under the selection.
bool isGroupUnderRect(const Group& group, const tz2::RectFloat& rect)
{
    std::vector<Icon*> icons;
    group.collectIcons(icons);
    return std::all_of(icons.begin(), icons.end(),
                       [&rect](const Icon* icon) { return !icon || icon->isHitBySelectionRect(rect); });
}

bool isLineMarker(const Group& group, const Icon* icon)
{
    return icon == group.getLineStart() || icon == group.getLineEnd();
}

// The select-all family's step: the chosen icons become the marked ones;
// the caller builds the plates again.
void selectOnly(Selection& selection, SpaceState& spaces, const std::function<bool(const Icon&)>& chosen)
{
    selection.markOnly(chosen);
    // The marking remembered at the last switch of the space mode is no
    // longer the user's: the next click is not spent forgetting it.
    spaces.m_ScreenSpaceMarked.clear();
    spaces.m_DesktopSpaceMarked.clear();
}

} // namespace

// ---- The list ---------------------------------------------------------------------

void Tarvek::collectMarkedIcons() { m_Selection.collect(); }

void Tarvek::removeFromMarked(Icon* icon) { m_Selection.remove(icon); }

void Tarvek::restoreMarkFlags() { m_Selection.restoreFlags(); }

// `m_Items.m_MarkedIcons` and the icons' marked flags stay in step
// through these and `m_Selection`; "the active space" is the screen
// space in screen-space mode, else the desktop and back space.
// Nothing marked, the plates rebuilt.
void Tarvek::unmarkAll()
{
    m_Selection.unmarkAll();
    buildSelectionRects();
}

// The select-all family: the icons of the active space (in view, of
// the menu icon's exact size) become the marked ones, all others
// unmarked, and the marking remembered at the last switch of the space
// mode is forgotten; the same-size ones do nothing without a menu icon.
void Tarvek::selectAll()
{
    selectOnly(m_Selection, m_Camera.spaces(),
               [this](const Icon& icon) { return inActiveSpace(icon, m_Camera.spaces()); });
    buildSelectionRects();
}

void Tarvek::selectAllInView()
{
    selectOnly(m_Selection, m_Camera.spaces(),
               [this](const Icon& icon) { return inActiveSpace(icon, m_Camera.spaces()) && icon.isInView(); });
    buildSelectionRects();
}

void Tarvek::selectAllSameSize()
{
    if (!m_Menus.context().m_pMenuIcon) return;
    const float size = m_Menus.context().m_pMenuIcon->getSize();
    selectOnly(m_Selection, m_Camera.spaces(), [this, size](const Icon& icon) {
        return inActiveSpace(icon, m_Camera.spaces()) && icon.getSize() == size;
    });
    buildSelectionRects();
}

void Tarvek::selectAllSameSizeInView()
{
    if (!m_Menus.context().m_pMenuIcon) return;
    const float size = m_Menus.context().m_pMenuIcon->getSize();
    selectOnly(m_Selection, m_Camera.spaces(), [this, size](const Icon& icon) {
        return inActiveSpace(icon, m_Camera.spaces()) && icon.getSize() == size && icon.isInView();
    });
    buildSelectionRects();
}

// Unmarks all, then marks every icon whose file name without extension
// begins with the text (case-sensitive; the empty text marks none).
void Tarvek::selectByName(const std::wstring& text)
{
    unmarkAll();
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) {
        if (!icon->nameStartsWith(text)) continue;
        icon->setMarked(true);
        m_Items.m_MarkedIcons.push_back(icon.get());
    }
}

// "<count>found" as the centred message for 2000 ms.
void Tarvek::showFoundCount()
{
    m_Lang.selectGroup(L"textcenter");
    m_Frame.overlays().showCentredMessage(std::to_wstring(m_Items.m_MarkedIcons.size()) + m_Lang.getText(L"found"),
                                          2000.0f);
}

// The end of a rectangle selection: each selectable icon of the active
// space `rect` meets is marked with `ctrl`, unmarked with `shift`, else
// toggled; a group's line markers only when the whole group lies under it.
// The caller collects the marked icons.
void Tarvek::applySelectionRectangle(const tz2::RectFloat& rect, bool ctrl, bool shift)
{
    for (const tz2::PtrOf<Icon>& entry : m_Items.m_Icons) {
        Icon* icon = entry.get();
        if (!inActiveSpace(*icon, m_Camera.spaces()) || !icon->isHitBySelectionRect(rect) || !icon->isSelectable())
            continue;
        Group* group = icon->getGroup();
        // A line group's end markers follow the selection only when all of
        // the group lies under it.
        if (group && isLineMarker(*group, icon) && !isGroupUnderRect(*group, rect)) continue;
        icon->setMarked(ctrl ? true : shift ? false : !icon->isMarked());
        if (group) group->setMarkersMarked(!group->anyMemberUnmarked());
    }
}

// After a brush, free-hand or click selection: a group's markers follow
// whether all its members are marked.
void Tarvek::refreshGroupMarks()
{
    for (const tz2::PtrOf<Icon>& entry : m_Items.m_Icons) {
        Icon* icon = entry.get();
        Group* group = icon->getGroup();
        if (!icon->isMarked() || !group) continue;
        if (!group->isFullyMarked() && isLineMarker(*group, icon) && group->anyMemberMarked()) icon->setMarked(false);
        group->setMarkersMarked(!group->anyMemberUnmarked());
    }
}

// ---- Queries ----------------------------------------------------------------------

// The queries on the marked icons (items/Selection.h).
#define TARVEK_SELECTION_QUERY(result, name, query) \
    result Tarvek::name() const { return m_Selection.query(); }
SELECTION_QUERIES(TARVEK_SELECTION_QUERY)
#undef TARVEK_SELECTION_QUERY

// ---- The pick ---------------------------------------------------------------------

// The first icon under the point (normalized) that the rules allow, or
// null; `m_Input.hover().m_pPickedIcon` then holds it, or else the allowed icon
// nearest to the point on the screen (each measured through the view of
// its own space). That nearest one is also the hover state's nearest icon,
// which is null when an icon lies under the point (the focal depth and the
// middle zoom read it for the rest of the gesture).
Icon* Tarvek::pickIcon(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText)
{
    const IconPick pick = pickIconAt(m_Items.m_Icons, m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode, point,
                                     IconPickRules{includeMarked, sameSpaceOnly, includeText});
    m_Input.hover().m_pPickedIcon = pick.under ? pick.under : pick.nearest;
    m_Input.hover().m_pNearestIcon = pick.nearest;
    return pick.under;
}

// ---- The plates -------------------------------------------------------------------

// The plates behind the marked icons (interaction/SelectionPlates.h):
// the build gathers them and makes missing frames and plates, hidden;
// the update (the frame's phase 13) builds and shows one pair per
// plate (the frame's phase 2 colours them).
void Tarvek::buildSelectionRects()
{
    SelectionPlates& plates = m_SelectionPlates;
    if (!m_Shell.settings().m_bShowSelRect) {
        plates.m_SelectionRects.clear();
        plates.forgetGathered();
        plates.hideAll();
        return;
    }
    SelectionPlateRules rules;
    rules.screenSpaceMode = m_Camera.spaces().m_bScreenSpaceMode;
    rules.similarDepth = m_Camera.narrowDepthRange();
    rules.arrangementArmed = m_Input.mouse().isArranging();
    const InputView buttons = m_Input.mouse().view();
    rules.leftHeldOrDragged = buttons.leftDown || buttons.leftDragged;
    rules.view = activeView(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode);
    rules.fadingOut = m_Shell.settings().m_fSelectionRectFadingOut;
    plates.gather(m_Items.m_MarkedIcons, rules);

    if (tz2::Node* lines = m_Scene.m_pLines.get()) {
        tz2::Texture* white = nullptr;
        if (plates.m_SelectionPlateSprites.size() < plates.m_SelectionRects.size())
            if (tz2::TextureManager* textures = m_SceneHost.getTextureManager())
                white = textures->getTexture(tz2::Filename(L"data/textures/colors/white.dds"), false);
        if (plates.makeObjects(plates.m_SelectionRects.size(), *lines, white)) m_SceneHost.invalidateRenderLists();
    }
    plates.hideAll();
}

void Tarvek::updateSelectionRects()
{
    buildSelectionRects();
    int width = 0, height = 0;
    if (!getRendererSize(width, height)) return;
    SelectionPlates& plates = m_SelectionPlates;
    plates.showRects(activeView(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode), width, height);
}
