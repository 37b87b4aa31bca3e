// The layout part's snapshots: saving after changes, the restore at start-up, loading, undo and redo with their replays.
#include "desktop/core/layout/DesktopLayout.h"

#include "desktop/base/DesktopSettings.h"
#include "desktop/items/FileOperations.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/LayoutApply.h"
#include "desktop/items/LayoutStore.h"
#include "desktop/items/OperationReplay.h"
#include "desktop/items/PathRules.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The per-frame save waits this long after the last change.
constexpr double kLayoutSaveDelayMilliseconds = 600.0;
constexpr float kLayoutMessageMilliseconds = 2000.0f;
// Long enough to read the two lines of a failed save.
constexpr float kSaveFailureMessageMilliseconds = 6000.0f;

void logLine(const std::string& text) { tz2::getLogger().writeLine(text); }

std::string narrow(const std::wstring& text) { return tz2::toNarrow(text); }

const char* describe(RehearsalFault refusal)
{
    switch (refusal) {
    case RehearsalFault::None:
        return "";
    case RehearsalFault::ItemMissing:
        return " (its item is not there)";
    case RehearsalFault::TargetTaken:
        return " (its target is taken)";
    case RehearsalFault::NoTargetFolder:
        return " (its target's folder is not there)";
    case RehearsalFault::IntoItself:
        return " (a folder into itself)";
    case RehearsalFault::NotInRecycleBin:
        return " (the recycle bin no longer holds its item)";
    }
    return "";
}

const char* describe(ReplayFault fault)
{
    switch (fault) {
    case ReplayFault::None:
        return "none";
    case ReplayFault::OutsideRoot:
        return "a path outside the desktop folder";
    case ReplayFault::HoldsRoot:
        return "a move of the desktop folder, a folder holding it or a drive";
    case ReplayFault::RenameLeavesFolder:
        return "a rename into another folder";
    case ReplayFault::NeedsRecycleBin:
        return "a step that needs the recycle bin";
    case ReplayFault::NotPossible:
        return "a step the folder and the recycle bin do not allow";
    case ReplayFault::StepFailed:
        return "the file system refused a step";
    }
    return "unknown";
}

// Why a layout file could not be taken, for the log.
std::string describe(LayoutFileRead read, const LayoutParseError& error)
{
    switch (read) {
    case LayoutFileRead::Read:
        return "read";
    case LayoutFileRead::Missing:
        return "missing";
    case LayoutFileRead::Unreadable:
        return "unreadable";
    case LayoutFileRead::Damaged:
        return std::string("damaged (field ") + std::to_string(error.field) + ": " + error.reason + ")";
    }
    return "unknown";
}

// The history on disk into `history`; false when there is none: missing,
// damaged (then logged and set aside) or unreadable (logged; `readable`
// false then).
bool readLayoutHistory(const LayoutStore& store, LayoutHistory& history, bool& readable)
{
    if (store.getFolder().empty()) {
        logLine("The layout files have no folder (\"configappdata\" is not registered).");
        readable = false;
        return false;
    }
    LayoutParseError error;
    const LayoutFileRead read = store.readHistory(history, error);
    readable = read != LayoutFileRead::Unreadable;
    if (read == LayoutFileRead::Read) return true;
    if (read == LayoutFileRead::Damaged) {
        logLine("The layout history is " + describe(read, error) + "; it is set aside as " +
                narrow(kLayoutHistoryFileName) + ".damaged" +
                (store.setHistoryAside() ? "." : ", which failed: it is left in place."));
    } else if (read == LayoutFileRead::Unreadable) {
        logLine("The layout history cannot be read.");
    }
    return false;
}

// When icons of files stand that the snapshot `name` (the current one) does
// not list (kept by an undo or redo, or made by a resynchronisation), the
// snapshot rewritten with them as they stand. False (logged) when that
// write failed.
bool keepUnlistedPlaces(const LayoutStore& store, const std::wstring& name, const IconLists& items)
{
    if (!isSnapshotName(name)) return true;
    LayoutSnapshot current;
    LayoutParseError error;
    if (store.readSnapshot(name, current, error) != LayoutFileRead::Read) return true;
    std::unordered_set<std::wstring> listed;
    for (const IconRecord& record : current.icons) listed.insert(pathKey(record.path));
    const bool unlisted = std::any_of(items.m_Icons.begin(), items.m_Icons.end(), [&](const tz2::PtrOf<Icon>& icon) {
        return icon->isFileSystemItem() && !listed.count(pathKey(icon->getFile().getFullPath()));
    });
    if (!unlisted) return true;
    if (store.writeSnapshot(name, captureLayout(items))) return true;
    logLine("The places of icons the layout " + narrow(name) + " does not list could not be kept.");
    return false;
}

} // namespace

DesktopLayout::DesktopLayout(LayoutParts parts, LayoutCalls calls) : m_Parts(parts), m_Calls(std::move(calls)) {}

// The files' folder ("configappdata"), created when missing; empty when
// it is not registered.
std::wstring DesktopLayout::folder() const
{
    return m_Calls.layoutFolder ? m_Calls.layoutFolder(true) : std::wstring();
}

void DesktopLayout::showMessage(const wchar_t* key, float milliseconds) const
{
    if (m_Calls.showMessage) m_Calls.showMessage(L"info", key, milliseconds);
}

// One save of the icons' layout with its records, the history kept at most
// m_iMaxHistoryEntry long, the icon ids raised past the saved ones; false
// (logged, records kept) when it failed.
bool DesktopLayout::commitLayoutSave()
{
    // A failed save is tried again after a pause (SaveRetry.h), with the
    // next change or at the flush: the records wait meanwhile.
    m_State.m_bLayoutChanged = false;
    const LayoutStore store(folder());
    LayoutHistory history;
    bool readable = true;
    const bool present = readLayoutHistory(store, history, readable);
    if (!readable) {
        logLine("The layout is not saved: its history cannot be read.");
        m_State.m_SaveRetry.failed();
        return false;
    }
    const LayoutSnapshot snapshot = captureLayout(m_Parts.items);
    const SavePlan plan = planSave(present ? &history : nullptr, m_State.m_CurrentSnapshotName,
                                   m_Parts.settings.m_iMaxHistoryEntry, store.presentSnapshotNames());
    std::wstring failedFile;
    int obsoleteLeft = 0;
    if (!store.commitSave(plan, snapshot, m_State.m_Ops, failedFile, obsoleteLeft)) {
        logLine("The layout is not saved: " + narrow(failedFile) + " could not be written; " +
                std::to_string(m_State.m_Ops.m_BackOps.size()) + " file changes wait for the next save.");
        m_State.m_SaveRetry.failed();
        return false;
    }
    m_State.m_CurrentSnapshotName = plan.newName;
    m_State.m_Ops.clear();
    m_State.m_bSaveFailureTold = false;
    if (m_State.m_SaveRetry.isPending())
        logLine("The layout is saved after " + std::to_string(m_State.m_SaveRetry.failures()) + " failed tries.");
    m_State.m_SaveRetry.succeeded();
    m_IconIds.raise(highestLayoutId(snapshot));
    if (obsoleteLeft > 0) logLine(std::to_string(obsoleteLeft) + " layout files no longer used could not be deleted.");
    return true;
}

// ---- What a snapshot is applied to ---------------------------------------------------

// What applying a snapshot works on.
LayoutApplyHost DesktopLayout::layoutApplyHost()
{
    return LayoutApplyHost{m_Parts.items,
                           m_Parts.iconHost,
                           m_Parts.groupHost,
                           m_Calls.desktopFolder ? m_Calls.desktopFolder() : std::wstring(),
                           [this](Icon* icon) {
                               if (m_Calls.forgetIcon) m_Calls.forgetIcon(icon);
                           },
                           [this](Group* group) {
                               if (m_Calls.forgetGroup) m_Calls.forgetGroup(group);
                           }};
}

// ---- Saving ------------------------------------------------------------------------------

// Sets the layout-changed flag, keeps the loop running and restarts the
// layout timer: the update saves a snapshot 600 ms later.
void DesktopLayout::markLayoutChanged()
{
    m_State.m_bLayoutChanged = true;
    if (m_Calls.keepRunning) m_Calls.keepRunning();
    m_State.m_LayoutChangeTimer.start();
}

// The per-frame update's part: the save once the flag has been set for
// 600 ms and no gesture of the mouse runs.
void DesktopLayout::saveLayoutWhenDue()
{
    if (m_Calls.isGestureRunning && m_Calls.isGestureRunning()) return;
    // A save that failed is tried again once its pause is over.
    const bool changeDue =
        m_State.m_bLayoutChanged && m_State.m_LayoutChangeTimer.elapsedMilliseconds() > kLayoutSaveDelayMilliseconds;
    if (changeDue || m_State.m_SaveRetry.isDue()) saveSnapshot();
}

// The files go through LayoutStore (items/LayoutStore.h): the plan of
// the save, then its commit, the history last; the records stay when it
// fails. A damaged history is set aside and counts as missing. The user
// hears of a failed save once per run of failures: at its first failure,
// or, while another message holds the screen, at a later try of the run.
void DesktopLayout::saveSnapshot()
{
    if (commitLayoutSave()) return;
    if (m_State.m_bSaveFailureTold || (m_Calls.isMessageShown && m_Calls.isMessageShown())) return;
    showMessage(L"layoutnotsaved", kSaveFailureMessageMilliseconds);
    m_State.m_bSaveFailureTold = true;
}

// Saves when the flag is set or records wait; undo, redo and quit call
// it first. False when that save failed.
bool DesktopLayout::flushLayout()
{
    if (!m_State.m_bLayoutChanged && !m_State.m_SaveRetry.isPending() && m_State.m_Ops.isEmpty()) return true;
    return commitLayoutSave();
}

// Quit's flush: the recycle bin's memory of the deletes kept for the next run,
// flushLayout, then the places of icons the current snapshot does not
// list kept in it, so the next start puts them where they stand. False
// when a layout write failed.
bool DesktopLayout::flushAtQuit()
{
    // Which items of the bin the history's deletes made, for its undo in
    // the next run.
    const bool binKept = !m_Calls.keepRecycleBinMemory || m_Calls.keepRecycleBinMemory();
    if (!binKept) logLine("binitems.orv could not be written: the next run's undo may not tell namesakes apart.");
    return flushLayout() && keepUnlistedPlaces(LayoutStore(folder()), m_State.m_CurrentSnapshotName, m_Parts.items);
}

// ---- Restoring and loading ------------------------------------------------------------------

// Init, after the listing and before the first save: the history's
// current snapshot applied without replay or glide (icons of files
// added meanwhile keep the listing's places, none is removed); the
// first save's back records go under it, so undo works after a start.
void DesktopLayout::restoreLayoutAtStartup()
{
    const LayoutStore store(folder());
    LayoutHistory history;
    bool readable = true;
    if (!readLayoutHistory(store, history, readable)) return;
    LayoutSnapshot snapshot;
    LayoutParseError error;
    const LayoutFileRead read = store.readSnapshot(history.current, snapshot, error);
    if (read != LayoutFileRead::Read) {
        logLine("The layout " + narrow(history.current) + " is " + describe(read, error) + "; the listing's stands.");
        return;
    }
    LayoutApplyHost host = layoutApplyHost();
    LayoutApplyOptions options;
    options.keepUnlisted = true;
    options.listing = ListingPass::Startup;
    std::vector<Icon*> unlisted;
    options.unlistedKept = &unlisted;
    // A group under re-arrangement is given up.
    if (m_Calls.forgetArrangedGroup) m_Calls.forgetArrangedGroup();
    applyLayout(snapshot, host, options);
    // Items that came while the program did not run were placed by the
    // listing against the icons before they took their stored places: they
    // take free places again, among the icons where they now stand (the
    // icons are in the icon list, not yet placed).
    if (m_Calls.placeNearOrigin) m_Calls.placeNearOrigin(unlisted);
    m_IconIds.raise(highestLayoutId(snapshot));
    m_State.m_CurrentSnapshotName = history.current;
    m_State.m_bLayoutChanged = false;
}

// replay: 0 none, 1 back, 2 forward. The operation file and the
// snapshot are read and checked whole before anything is replayed
// (replayRecords, items/OperationReplay.h) or applied; a missing
// operation file means the step saved no records. A replay that fails
// is undone, the icons follow what stays on disk, the folder is listed
// again and nothing is applied. False when it was not applied.
bool DesktopLayout::loadSnapshot(const std::wstring& name, bool glide, int replay)
{
    // "notset", and anything else that names no snapshot file.
    if (!isSnapshotName(name)) return false;
    const LayoutStore store(folder());
    LayoutParseError error;

    std::vector<FileOperationRecord> records;
    if (replay == 1 || replay == 2) {
        const std::wstring file = replay == 1 ? backOperationsFileName(name) : forwardOperationsFileName(name);
        const LayoutFileRead read = store.readOperations(file, records, error);
        // A step saves no records when nothing could replay them (the first
        // save of a history, or one whose previous snapshot was lost): it
        // has none to replay.
        if (read != LayoutFileRead::Read && read != LayoutFileRead::Missing) {
            logLine("The file changes " + narrow(file) + " are " + describe(read, error) + "; nothing is changed.");
            return false;
        }
    }
    LayoutSnapshot snapshot;
    const LayoutFileRead read = store.readSnapshot(name, snapshot, error);
    if (read != LayoutFileRead::Read) {
        logLine("The layout " + narrow(name) + " is " + describe(read, error) + "; nothing is changed.");
        return false;
    }

    if (!records.empty() && !m_Calls.fileOperations) {
        logLine("The file changes of " + narrow(name) + " have nothing to replay them; nothing is changed.");
        return false;
    }
    LayoutApplyHost host = layoutApplyHost();
    if (!records.empty()) {
        const ReplayResult result =
            replayRecords(records, replay == 1 ? ReplayDirection::Back : ReplayDirection::Forward, host.root,
                          m_Calls.fileOperations());
        followReplayedRecords(result.applied, host);
        // Deletes and restores change the bin, whether the replay stands or
        // was undone.
        if (std::any_of(records.begin(), records.end(), [](const FileOperationRecord& record) {
                return record.getCode() == FileOperationCode::Delete || record.getCode() == FileOperationCode::Restore;
            }))
            if (m_Calls.updateTrashIcon) m_Calls.updateTrashIcon();
        if (!result.succeeded()) {
            logLine("The file changes of " + narrow(name) + " are not replayed: record " +
                    std::to_string(result.faultIndex + 1) + ", " + describe(result.fault) + describe(result.refusal) +
                    (result.rolledBack ? "; the steps done were undone."
                                       : "; " + std::to_string(result.applied.size()) + " steps stay done."));
            // Undone whole, the folder, the bin and the icons are as they
            // were; otherwise the icons follow the steps that stayed (above)
            // and a look at the folder catches the rest.
            if (!result.rolledBack && m_Calls.syncDesktopFolder) m_Calls.syncDesktopFolder();
            return false;
        }
    }
    LayoutApplyOptions options;
    options.glide = glide;
    // A group under re-arrangement is given up.
    if (m_Calls.forgetArrangedGroup) m_Calls.forgetArrangedGroup();
    applyLayout(snapshot, host, options);
    m_IconIds.raise(highestLayoutId(snapshot));
    // Applying is no change to save; records that wait still need their step.
    m_State.m_bLayoutChanged = !m_State.m_Ops.isEmpty();
    return true;
}

// The current snapshot again, at once, without replay; records that
// wait keep the layout-changed flag set, so they get a step of their own.
void DesktopLayout::reloadCurrentSnapshot()
{
    const LayoutStore store(folder());
    LayoutHistory history;
    bool readable = true;
    if (!readLayoutHistory(store, history, readable)) return;
    m_State.m_CurrentSnapshotName = history.current;
    if (loadSnapshot(history.current, false, 0) && m_State.m_bLayoutChanged) m_State.m_LayoutChangeTimer.start();
}

// ---- Undo and redo -------------------------------------------------------------------------------

// Flush, then step: replay, apply, and rewrite the history last. A step
// that cannot be made shows "undofailed" ("redofailed") and leaves the
// history as it was.
void DesktopLayout::undoLayout() { stepLayout(true); }

void DesktopLayout::redoLayout() { stepLayout(false); }

// Undo (back) or redo.
void DesktopLayout::stepLayout(bool back)
{
    const wchar_t* failed = back ? L"undofailed" : L"redofailed";
    if (!flushLayout()) {
        logLine(back ? "Undo is refused: the layout could not be saved first."
                     : "Redo is refused: the layout could "
                       "not be saved first.");
        showMessage(failed, kLayoutMessageMilliseconds);
        return;
    }
    // The snapshot left keeps the icons it did not list where they stand:
    // a step back to it puts them there again, whatever the snapshot
    // stepped to did with them (an icon that a namesake's record placed
    // elsewhere among them). Lost, only those places are: the step goes on.
    keepUnlistedPlaces(LayoutStore(folder()), m_State.m_CurrentSnapshotName, m_Parts.items);
    const LayoutStore store(folder());
    LayoutHistory history;
    bool readable = true;
    if (!readLayoutHistory(store, history, readable)) {
        // No history: nothing to undo, and undo says nothing.
        if (!readable)
            showMessage(failed, kLayoutMessageMilliseconds);
        else if (!back)
            showMessage(L"noredoop", kLayoutMessageMilliseconds);
        return;
    }
    StepPlan plan;
    if (!planStep(history, back, plan)) {
        showMessage(back ? L"nooptoundo" : L"noredoop", kLayoutMessageMilliseconds);
        return;
    }
    m_State.m_CurrentSnapshotName = history.current;
    if (!loadSnapshot(plan.target, true, back ? 1 : 2)) {
        showMessage(failed, kLayoutMessageMilliseconds);
        return;
    }
    m_State.m_CurrentSnapshotName = plan.target;
    if (!store.writeHistory(plan.next))
        logLine("The layout history could not be written after the step to " + narrow(plan.target) + ".");
    showMessage(back ? L"undo" : L"redo", kLayoutMessageMilliseconds);
}
