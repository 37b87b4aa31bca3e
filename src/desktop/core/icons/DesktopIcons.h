// The desktop's icons and groups as a part: the icon lists (`IconLists`:
// every icon and group, the marked icons, the hotkey groups, the scene's
// fixed icons), where new icons stand (`IconPlacement`), the value each
// icon's update reads of the frame, the icons' drawing (labels and theme
// pictures), the hosts every icon and group is made with and the services
// behind them, and the operations on the icon list: adding and finding
// icons, groups left and dissolved, places, pictures, the desktop folder's
// listing and its resynchronisation, and forgetting an icon or a group
// everywhere.
//
// The other parts borrow the lists and the placement from here
// (`items()`, `placement()`); the part gets at construction the member
// groups it reads (`IconsParts`) and asks the rest of the desktop through
// the slots of `IconCalls`. Everything it holds is by value, so that an
// object that embeds it holds its pointers itself. Main thread only.
//
// The order of construction: the parts that hold the lists (the colours,
// the shell, the menus' rows, the marking, the camera) are built after this
// one and take them from it, while the hosts borrow state of those parts
// (the settings, the scheme, the label font, the views, the spaces, the
// scene's elements). So nothing of theirs is touched while this part is
// built: the hosts are made at their first ask, from what the slot
// `IconCalls::lendHost` gives
// then, and the desktop asks for them first when it builds the layout, after
// every part the loan names.
#pragma once

#include "desktop/items/GroupHost.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/ItemServices.h"
#include "desktop/items/SortOptions.h"
#include "desktop/core/IconPlacement.h"
#include "fund/math/Vector2.h"
#include "fund/object/Ptr.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class DesktopCamera;
class Group;
class Icon;
struct ColorScheme;
struct DesktopEntry;
struct DesktopSettings;
struct FileOperationLists;
struct LabelFont;
struct SceneElements;
struct SpaceState;
struct ViewState;

namespace tz2 {
class Filename;
class Lang;
class Renderer;
class SceneHost;
class Texture;
namespace input {
class Mouse;
}
} // namespace tz2

// What the hosts borrow of the parts built after this one, asked once, at
// the hosts' first ask; all of it outlives the part.
struct IconHostLoan {
    const DesktopSettings& settings;
    const ColorScheme& colors;
    const LabelFont& labelFont;
    // The views (which icons also write) and the space modes.
    ViewState& views;
    const SpaceState& spaces;
    const SceneElements& scene;
};

// The member groups the icons and the part read; all borrowed, they outlive
// the part.
struct IconsParts {
    tz2::SceneHost& sceneHost;
    tz2::Lang& lang;
    // The active view for points under the pointer (asked when used, never
    // while the part is built).
    DesktopCamera& camera;
    // The pointer's normalized place (the window's mouse).
    const tz2::input::Mouse& pointer;
    // Something moves this frame: the loop keeps rendering.
    bool& animating;
};

// What the part asks of the rest of the desktop, one slot each; each starts
// as doing nothing (a question answers no, a count 0) until the application
// binds its forward or a test its recording.
struct IconCalls {
    // The frame timer's mean rate, the pointer the groups and the new items
    // go by, the renderer (null without one).
    std::function<double()> framesPerSecond = [] { return 0.0; };
    std::function<tz2::Vector2Float()> pointerPosition = [] { return tz2::Vector2Float(0.5f, 0.5f); };
    std::function<tz2::Renderer*()> renderer = []() -> tz2::Renderer* { return nullptr; };
    // The seam through which the icons rename files, and the undo and redo
    // records of the file operations since the last layout snapshot (the
    // layout's): the two slots without a default, set before any icon
    // renames.
    std::function<FileOperations&()> fileOperations;
    std::function<FileOperationLists&()> fileOperationRecords;
    // What the hosts borrow of the other parts, asked at the hosts' first
    // ask (see the order of construction above); no default either.
    std::function<IconHostLoan()> lendHost;
    // The next icon id; whether the icon waits in the icon clipboard.
    std::function<int()> allocateIconId = [] { return 0; };
    std::function<bool(const Icon*)> isInIconClipboard = [](const Icon*) { return false; };
    // The picture cache: the cached picture of the file, else null and the
    // file queued for the loader (previews on or a full size wanted); a full
    // size dropped from it. Either does nothing while no cache runs.
    std::function<tz2::Texture*(const tz2::Filename&, bool fullSize)> findOrRequestPicture =
        [](const tz2::Filename&, bool) -> tz2::Texture* { return nullptr; };
    std::function<void(const tz2::Filename&)> dropFullSizePicture = [](const tz2::Filename&) {};
    // The desktop folder ("root") listed into `entries`; false when it
    // cannot be.
    std::function<bool(std::vector<DesktopEntry>& entries)> listDesktopFolder = [](std::vector<DesktopEntry>&) {
        return false;
    };
    // The layout changed (saved later); the selection aids' rectangles are
    // made again after a resynchronisation; a centred message over the scene.
    std::function<void()> markLayoutChanged = [] {};
    std::function<void()> buildSelectionRects = [] {};
    std::function<void(const std::wstring& text, float milliseconds)> showCentredMessage = [](const std::wstring&,
                                                                                              float) {};
    // Every pointer and list of the other parts that may borrow the icon
    // (the group) lets it go.
    std::function<void(Icon*)> forgetBorrowedIcon = [](Icon*) {};
    std::function<void(Group*)> forgetBorrowedGroup = [](Group*) {};
    // The top bar's move or zoom button (never a file that can vanish).
    std::function<bool(const Icon*)> isMoveOrZoomButton = [](const Icon*) { return false; };
};

class DesktopIcons {
public:
    DesktopIcons(const IconsParts& parts, IconCalls calls);
    ~DesktopIcons();
    DesktopIcons(const DesktopIcons&) = delete;
    DesktopIcons& operator=(const DesktopIcons&) = delete;

    // The icon lists, which this part owns; lent to the other parts.
    IconLists& items() { return m_Items; }
    const IconLists& items() const { return m_Items; }
    // Where new and returning icons stand clear of the others (on the lists
    // above).
    IconPlacement& placement() { return m_Placement; }
    // The current sort keys: the groups' sorts go by them, the menus, the
    // sorting circle and the arrangements set and read them.
    SortOptions& sortOptions() { return m_SortOptions; }
    // Handed to every icon and every group made; made at the first ask.
    IconHost& iconHost();
    GroupHost& groupHost();
    IconDrawing& drawing() { return m_Drawing; }
    // What every icon's update reads of this frame: the frame loop works it
    // out before the icons update (`FrameLoop::prepareIconFrame`); an icon
    // or a group that goes is cleared from it here.
    IconFrameState& frameValue() { return m_FrameValue; }

    // ---- The icon list, the groups (IconServing.cpp) --------------------
    // The icon joins the icon list (which then owns it) and the labels to draw.
    void addIcon(const tz2::PtrOf<Icon>& icon);
    Icon* findIconById(int id) const;
    Group* findGroupById(int id) const;
    Icon* findIconByPath(const std::wstring& path) const;
    // The first icon whose full path, with "/" separators and lower-cased,
    // equals the key made the same way from the argument.
    Icon* findIconByPathNoCase(const std::wstring& lowerCasePath) const;
    // The first group under the pointer other than `excluded`.
    Group* findHoveredGroup(Group* excluded) const;
    // Takes the group out of the group list (a layout change); the caller
    // holds it while it needs it.
    void removeGroup(Group* group);
    // The icon leaves its group; a group left empty is deleted.
    void leaveGroup(Icon* icon);
    // The marked icons leave their groups (a fully marked group keeps its
    // own unless `wholeGroups`); groups left empty are deleted.
    void ungroupMarked(bool wholeGroups);

    // ---- Places (IconServing.cpp) ---------------------------------------
    // Around the origin, ring after ring of 4 sizes (`IconPlacement`).
    void placeNearOrigin(Icon* icon, bool glideFromOrigin);
    // On the point (the icon's space, its size already given) when that is
    // free, else around it as a drop.
    void placeAtOrNear(Icon* icon, const tz2::Vector2Float& point);

    // ---- Pictures and labels (IconServing.cpp) --------------------------
    // True on a cache hit, which reaches the icon at once through
    // `Icon::applyLoadedPicture`; a miss is queued for the picture loader.
    // False, nothing asked, while previews are off and no full size is
    // wanted.
    bool requestIconPicture(Icon* icon, bool fromTarget, bool fullSize);
    // Drops the full-size picture of that path unless another icon shows it.
    void releaseFullSizePicture(Icon* icon, bool fromTarget);
    void loadAllPreviews();
    void unloadAllPreviews();
    void refreshAllLabels();
    // Every icon of the icon list and the top bar redraws its label and key
    // badge (after the label font changed).
    void redrawIconLabels();
    // Every icon gives its label and badge textures' device objects back;
    // after the reset draws them again and asks again for the pictures it
    // showed (the placeholder picture loaded first).
    void releaseDeviceObjects();
    void recreateDeviceObjects();

    // ---- The desktop folder (IconListing.cpp) ---------------------------
    // The start-up listing of "root": files first, then folders, each an
    // icon of the kind the listing gave, placed around the origin. A folder
    // that cannot be listed makes no icon (logged).
    void collectDesktopIcons();
    // The icons brought in line with "root" after the watcher saw a change:
    // new entries get icons gliding out of the origin, icons of vanished
    // entries shrink away on the removal list, groups left empty dissolve;
    // the count of the added (else the removed) shows. A folder that cannot
    // be listed changes nothing (logged).
    void syncDesktopFolder();
    // After a drag out or a move into a folder: the marked icons whose files
    // are gone fly to the pointer (or shrink) and go; true when any went.
    bool pruneVanishedIcons(bool toPointer);
    // Takes the icon out of the icon list and every list and pointer that
    // borrows it (the marked icons too with the flag); a layout change. The
    // caller keeps it alive while it needs it.
    void forgetIcon(Icon* icon, bool alsoFromMarked);
    // Clears every pointer to the group, before it goes.
    void forgetGroup(Group* group);
    // The group dissolved (its markers forgotten and deleted), forgotten and
    // taken out of the group list; deleted with the caller's last reference.
    void deleteGroup(Group* group);

    // What the part asks of the rest; a test puts its own slot in (the
    // folder's listing, say).
    IconCalls& calls() { return m_Calls; }

private:
    // What the icons and the groups ask, answered from the part and its
    // slots.
    class Services final : public ItemServices {
    public:
        explicit Services(DesktopIcons& icons) : m_Icons(icons) {}

        void releaseIconTexture(tz2::Texture& texture) override;
        double getIconFramesPerSecond() const override;
        void markIconAnimating() override;
        bool requestIconPicture(Icon* icon, bool fromTarget, bool fullSize) override;
        void releaseFullSizePicture(Icon* icon, bool fromTarget) override;
        bool isDeferringIconLabels() const override;
        bool hasThemePicture(const tz2::Filename& picture) override;
        FileOperations& getFileOperations() override;
        FileOperationLists& getFileOperationRecords() override;
        tz2::Renderer* getIconRenderer() override;

        int allocateIconId() override;
        tz2::Vector2Float getPointerPosition() const override;
        void forgetGroupMarker(Icon* marker) override;
        bool isInIconClipboard(const Icon* icon) const override;

    private:
        DesktopIcons& m_Icons;
    };

    // The point under the pointer (normalized `at`) in the active view.
    tz2::Vector2Float scenePointAt(const tz2::Vector2Float& at) const;

    // The settings the part reads itself (the previews' switch, the theme).
    const DesktopSettings& settings() { return iconHost().settings; }
    void makeHosts();

    IconLists m_Items;
    IconPlacement m_Placement{m_Items};
    DesktopCamera& m_Camera;
    const tz2::input::Mouse& m_Pointer;
    tz2::Lang& m_Lang;
    tz2::SceneHost& m_SceneHost;
    SortOptions m_SortOptions;
    bool& m_bAnimating;
    IconCalls m_Calls;
    IconDrawing m_Drawing;
    IconFrameState m_FrameValue;
    Services m_Services{*this};
    std::optional<IconHost> m_IconHost;
    std::optional<GroupHost> m_GroupHost;
};
