// The icon menu's rows and those of the size, sorting and arrange menus that open over it.
#include "desktop/core/menus/rows/MenuRows.h"

#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/core/files/DesktopFiles.h"
#include "desktop/core/layout/DesktopLayout.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/core/gestures/DesktopGestures.h"
#include "desktop/core/selection/DesktopSelection.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/PopupMenuTable.h"
#include "desktop/interaction/SortingRows.h"
#include "desktop/interaction/YesNoQuestion.h"
#include "desktop/core/input/DesktopInput.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/lang/Lang.h"

namespace {

using Id = PopupMenuId;
using W = PopupMenuCellWidth;
using Condition = PopupMenuTable::Condition;

} // namespace

// ---- The icon context menu --------------------------------------------------

// Lines of cells; which rows show comes from the conditions evaluated from
// the marked icons (IconMenuConditions.h) at the show and in every frame. A
// row that opens a further menu keeps this one open; rename, delete, cut,
// copy and open are the release's handled click.
PopupMenuDescription iconPropsMenuRows(MenuRows& rows)
{
    const MenuRowParts& p = rows.parts();
    MenuRows* const r = &rows;
    PopupMenuTable t(L"iconprops");
    DesktopMenus& menus = p.menus;
    auto holds = [&menus](IconMenuCondition condition) -> Condition {
        return [&menus, condition] { return menus.context().m_IconMenuConditions.holds(condition); };
    };
    const Condition normal = holds(IconMenuNormal);
    const Condition pictureTools = holds(IconMenuPictureTools);
    const std::vector<Id> closes = {Id::IconProps};

    t.row(IconRowOpen, L"open")
        .when(normal)
        .width(W::Own)
        .runs([p] { p.files.openMarkedFiles(false); })
        .closes(closes)
        .handlesClick();
    // The open-with menu opens beside this one, which stays open.
    t.cell(IconRowOpenWith, L"with").when(holds(IconMenuWith)).width(W::Rest).partner(IconRowOpen).runs([r] {
        r->showOpenWithMenu();
    });
    t.row(IconRowRename, L"rename")
        .when(normal)
        .runs([r] { r->renameFromIconPropsMenu(); })
        .closes(closes)
        .handlesClick();
    t.row(IconRowCut, L"cut")
        .when(normal)
        .width(W::Own)
        .runs([p] { p.files.cutIcons(); })
        .closes(closes)
        .handlesClick();
    t.cell(IconRowCopy, L"copy")
        .when(normal)
        .width(W::Own)
        .runs([p] { p.files.copyIcons(); })
        .closes(closes)
        .handlesClick();
    t.cell(IconRowDelete, L"delete")
        .when(normal)
        .width(W::Rest)
        .runs([r] { r->askDeleteFiles(); })
        .closes(closes)
        .handlesClick();
    t.row(IconRowKeyShortcut, L"keyshortcut")
        .width(W::Rest)
        .runs([p] { p.input.keys().armShortcutAssignment(); })
        .closes(closes);
    t.cell(IconRowRemoveKeyShortcuts, L"delkeyshortcut")
        .when(holds(IconMenuKeys))
        .width(W::Multiple, 2.0f)
        .widerWhile(holds(IconMenuMarker), 3.0f)
        .runs([p, r] {
            for (Icon* icon : p.items.m_MarkedIcons)
                if (icon) icon->clearKeyShortcuts();
            p.selection.removeFromKeyShortcutGroups(p.items.m_MarkedIcons);
        })
        .closes(closes)
        .changesLayout();
    t.row(IconRowUnzip, L"unzip")
        .when(holds(IconMenuZip))
        .runs([p] {
            if (p.menus.context().m_pMenuIcon) p.input.mouse().armUnzip();
        })
        .closes(closes);
    t.row(IconRowJumpLocation, L"setjumploc")
        .when(holds(IconMenuJumper))
        .runs([p] {
            if (Icon* icon = p.menus.context().m_pMenuIcon) p.input.mouse().armJumpPlacement(*icon);
        })
        .closes(closes);
    t.row(IconRowColor, L"color").when(normal).runs([&menus] { menus.showChangeColorMenu(true); });
    // The size and sorting menus open over this one, which stays open.
    t.row(IconRowSize, L"size").when(pictureTools).width(W::Own).keepOwnAlone().runs([&menus] {
        menus.showSizeMenu();
    });
    t.row(IconRowFadeIn, L"fadein")
        .when(pictureTools)
        .width(W::Own)
        .runs([&menus] {
            if (Icon* icon = menus.context().m_pMenuIcon) icon->setFadeInWidthToCurrent();
        })
        .closes(closes)
        .changesLayout();
    t.cell(IconRowNoFadeIn, L"fadeindelete")
        .when(holds(IconMenuFadeInDelete))
        .width(W::Rest)
        .runs([&menus] {
            if (Icon* icon = menus.context().m_pMenuIcon) icon->clearFadeInWidth();
        })
        .closes(closes)
        .changesLayout();
    t.row(IconRowSameSize, L"tosamesize")
        .when(holds(IconMenuSeveral))
        .runs([&menus, p] {
            if (Icon* icon = menus.context().m_pMenuIcon) p.selection.resizeMarkedLike(icon);
        })
        .closes(closes)
        .changesLayout();
    t.row(IconRowSelectSameSize, L"selectallsamesize")
        .width(W::Own)
        .runs([p] { p.selection.selectAllSameSize(); })
        .closes(closes);
    t.cell(IconRowSelectSameSizeInView, L"inscreen")
        .width(W::Rest)
        .partner(IconRowSelectSameSize)
        .runs([p] { p.selection.selectAllSameSizeInView(); })
        .closes(closes);
    t.row(IconRowArrange, L"arrange").when(normal).runs([&menus] { menus.showArrangeMenu(); });
    t.row(IconRowSort, L"sort").when(holds(IconMenuSortShown)).runs([&menus] { menus.showSortingGroupMenu(); });
    // Refresh does nothing; its click only closes the menu.
    t.row(IconRowRefresh, L"refresh")
        .when(pictureTools)
        .placeWhile(holds(IconMenuSingleBackSpace))
        .runs([] {})
        .closes(closes);
    // Emptying the bin loses its files for good: it asks first.
    t.row(IconRowEmptyTrash, L"emptytrash")
        .when(holds(IconMenuTrash))
        .runs([p] {
            p.lang.selectGroup(L"info");
            p.gestures.showYesNoQuestion(p.lang.getText(L"emptybinquest"), int(YesNoEmptyRecycleBin));
        })
        .closes(closes)
        .handlesClick();
    t.row(IconRowProperties, L"properties").when(normal).runs([p] { p.files.showFileProperties(); }).closes(closes);

    PopupMenuDescription& d = t.description();
    d.hitOrder = {IconRowColor,        IconRowRename,         IconRowDelete,
                  IconRowCut,          IconRowCopy,           IconRowOpen,
                  IconRowOpenWith,     IconRowKeyShortcut,    IconRowRemoveKeyShortcuts,
                  IconRowSameSize,     IconRowSelectSameSize, IconRowSelectSameSizeInView,
                  IconRowArrange,      IconRowSort,           IconRowProperties,
                  IconRowJumpLocation, IconRowRefresh,        IconRowEmptyTrash,
                  IconRowSize,         IconRowUnzip,          IconRowFadeIn,
                  IconRowNoFadeIn};
    d.referenceRowId = IconRowColor;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.locks = {
        {Id::ChangeColor, IconRowColor}, {Id::OpenWith, IconRowOpenWith}, {Id::Arrange, -1}, {Id::SortingGroup, -1}};
    d.refreshConditions = [p] {
        p.menus.context().evaluateIconMenuConditions(p.items.m_MarkedIcons, p.items.m_pTrashIcon,
                                                     p.camera.spaces().m_bBackSpaceMode);
    };
    return t.take();
}

// ---- The size and sorting menus ---------------------------------------------

// The size menu of a back-space picture: both rows act on the icon the icon
// menu was opened for (only a picture in the back space changes) and close
// the size menu with the icon menu.
PopupMenuDescription sizeMenuRows(DesktopMenus& menus)
{
    PopupMenuTable t(L"size");
    const std::vector<Id> closes = {Id::Size, Id::IconProps};
    t.row(SizeRowToScreen, L"toscreensize")
        .runs([&menus] {
            if (Icon* icon = menus.context().m_pMenuIcon) icon->stretchToScreen();
        })
        .closes(closes)
        .changesLayout();
    t.row(SizeRowToImage, L"toimagesize")
        .runs([&menus] {
            if (Icon* icon = menus.context().m_pMenuIcon) icon->restoreImageAspect();
        })
        .closes(closes)
        .changesLayout();
    PopupMenuDescription& d = t.description();
    d.referenceRowId = SizeRowToScreen;
    d.anchorOffset = 26;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}

// The sorting menu of a group: the five keys, then the direction. Each
// row's check marker shows while its key is on; the direction's lies over
// "ascended" or "descended", whichever holds. Every row switches the current
// keys, the first marked icon's group takes them, and the menu stays open.
PopupMenuDescription sortingGroupMenuRows(SortOptions& sortOptions, std::function<bool()> sortMarkedGroup)
{
    PopupMenuTable t(L"sortinggroup");
    auto sort = std::make_shared<const std::function<bool()>>(std::move(sortMarkedGroup));
    auto row = [&sortOptions, &t, sort](SortingMenuRow id, const wchar_t* key) {
        t.row(id, key)
            .marker([&sortOptions, id] { return isSortRowOn(sortOptions, id); })
            .runs([&sortOptions, id, sort] {
                switchSortRow(sortOptions, id);
                runSlot(*sort);
            });
    };
    row(SortByName, L"name");
    row(SortByDate, L"date");
    row(SortByType, L"type");
    row(SortBySize, L"size");
    row(SortByDepth, L"depth");
    row(SortAscending, L"ascended");
    row(SortDescending, L"descended");
    PopupMenuDescription& d = t.description();
    d.hitOrder = {SortByName, SortByType, SortByDate, SortBySize, SortByDepth, SortAscending, SortDescending};
    d.referenceRowId = SortByName;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}

// ---- The arrange menu -------------------------------------------------------

// The moves of the marked icons between the three spaces, each row shown
// only while it would change something (asked anew in every frame: a move
// shows at once, also while the menu fades out). The menu is as wide as the
// widest shown row, with room for "bringtofront" even while that row is
// hidden. A move closes the menu with the icon menu it came from; the
// refusal leaves both open.
PopupMenuDescription arrangeMenuRows(MenuRows& rows)
{
    const MenuRowParts& p = rows.parts();
    MenuRows* const r = &rows;
    PopupMenuTable t(L"arrange");
    auto moved = [p] {
        p.menus.closeArrangeMenu();
        p.menus.closeIconPropsMenu();
        p.layout.markLayoutChanged();
    };
    const DesktopSelection& marked = p.selection;
    DesktopCamera& camera = p.camera;
    t.row(ArrangeRowBringToFront, L"bringtofront")
        .when([&marked] { return !marked.areMarkedAllInScreenSpace(); })
        .measuredWhenHidden()
        .runs([&camera, moved] {
            camera.moveMarkedKeepingThemApart([&camera] { camera.setMarkedInScreenSpace(true); });
            moved();
        });
    t.row(ArrangeRowMoveToMiddle, L"movetomiddle")
        .when([&marked] { return !marked.areMarkedInDesktopSpace(); })
        .runs([&camera, moved] {
            camera.moveMarkedKeepingThemApart([&camera] { camera.moveMarkedToDesktopSpace(); });
            moved();
        });
    t.row(ArrangeRowSendToBack, L"sendtoback")
        .when([&marked] { return !marked.areMarkedAllInBackSpace(); })
        .runs([p, &marked, &camera, r, moved] {
            if (p.items.m_MarkedIcons.empty()) return;
            // Only pictures and notes stand in the back space.
            if (!marked.areMarkedAllPictures()) {
                runSlot(r->calls().showMessage, L"textcenter", L"onlybmps", 2000.0f);
                return;
            }
            camera.setMarkedInBackSpace(true);
            moved();
        });
    PopupMenuDescription& d = t.description();
    d.hitOrder = {ArrangeRowSendToBack, ArrangeRowBringToFront, ArrangeRowMoveToMiddle};
    d.referenceRowId = ArrangeRowSendToBack;
    d.anchorOffset = 26;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}
