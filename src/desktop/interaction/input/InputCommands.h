// The commands the input handlers ask of the rest of the desktop, written
// once: the list below makes the `InputCommand` enum, the commands' names and
// `InputCommands`, their interface, which the input desk (InputDesk.h) hands
// out to the handlers (the desktop runs the operations; a test records them
// instead).
//
// Main thread only.
#pragma once

#include <cstddef>

class Icon;

// One row per command: its name and the operation of `InputCommands` it
// runs. The first rows are the key shortcuts' (`KeyTable.cpp`); the rest come
// from the handlers' own steps.
#define ORVIDE_INPUT_COMMANDS(X)                                                                         \
    X(SelectAll, selectAll)                                                                              \
    X(AskDeleteMarked, askDeleteMarked)                                                                  \
    X(StepCameraPathBack, stepCameraPathBack)                                                            \
    X(StepCameraPathForward, stepCameraPathForward)                                                      \
    X(FlyToNextMarked, flyToNextMarked)                                                                  \
    X(ZoomToMarkedIcons, zoomToMarkedIcons)                                                              \
    X(ZoomOutToTop, zoomOutToTop)                                                                        \
    X(ZoomToOriginIcon, zoomToOriginIcon)                                                                \
    X(ZoomToTrashIcon, zoomToTrashIcon)                                                                  \
    X(FlyToComputerIcon, flyToComputerIcon)                                                              \
    X(OpenRenameDialog, openRenameDialog)                                                                \
    X(OpenSearchDialog, openSearchDialog)                                                                \
    X(LeaveScreenSpace, leaveScreenSpace)                                                                \
    X(LeaveBackSpace, leaveBackSpace)                                                                    \
    X(EnterBackSpace, enterBackSpace)                                                                    \
    X(EnterScreenSpace, enterScreenSpace)                                                                \
    X(CopyIcons, copyIcons)                                                                              \
    X(CutIcons, cutIcons)                                                                                \
    X(PasteIcons, pasteIcons)                                                                            \
    /* No operation: the key's row only shows its message. */                                            \
    X(MessageOnly, messageOnly)                                                                          \
    X(OpenMarkedFiles, openMarkedFiles)                                                                  \
    X(ResizeMarkedLikeNearest, resizeMarkedLikeNearest)                                                  \
    X(CreateJumpIcon, createJumpIcon)                                                                    \
    X(OpenSceneEditor, openSceneEditor)                                                                  \
    X(LoadAndLinkObjectFile, loadAndLinkObjectFile)                                                      \
    X(SaveSelectedObject, saveSelectedObject)                                                            \
    X(DragMarkedOut, dragMarkedOut)                                                                      \
    X(ShowIconPropsMenu, showIconPropsMenu)                                                              \
    X(ShowScreenPropsMenu, showScreenPropsMenu)                                                          \
    X(ShowNavigationGestureMenu, showNavigationGestureMenu)                                              \
    /* `cancelGroupDrawing` with the unmarking, and without it. */                                       \
    X(CancelGroupDrawing, cancelGroupDrawing)                                                            \
    X(EndGroupDrawing, endGroupDrawing)                                                                  \
    /* The left release's: the drop onto the trash, the current snapshot again, emptying the bin (the */ \
    /* yes of its question), the end of the delete gesture and of the sorting circle. */                 \
    X(DeleteMarkedIcons, deleteMarkedIcons)                                                              \
    X(ReloadCurrentSnapshot, reloadCurrentSnapshot)                                                      \
    X(EmptyRecycleBin, emptyRecycleBin)                                                                  \
    X(FinishDeleteGesture, finishDeleteGesture)                                                          \
    X(PickSortingCircleMenu, pickSortingCircleMenu)

// The commands that carry their target icon and the copy choice (Ctrl at
// the drop): each is called with its arguments, never run by name.
// `moveMarkedInto`: the marked items into the folder `target` is, or the
// one the shortcut `target` leads to; `copy` copies them instead.
#define ORVIDE_INPUT_TARGET_COMMANDS(X) X(MoveMarkedInto, moveMarkedInto)

enum class InputCommand {
#define ORVIDE_INPUT_COMMAND_ENUM(name, operation) name,
    ORVIDE_INPUT_COMMANDS(ORVIDE_INPUT_COMMAND_ENUM) ORVIDE_INPUT_TARGET_COMMANDS(ORVIDE_INPUT_COMMAND_ENUM)
#undef ORVIDE_INPUT_COMMAND_ENUM
        Count
};

constexpr std::size_t kInputCommandCount = static_cast<std::size_t>(InputCommand::Count);
// The commands run by name come first, those with a target after them.
#define ORVIDE_INPUT_COMMAND_ONE(name, operation) +1
constexpr std::size_t kInputTargetCommandCount = 0 ORVIDE_INPUT_TARGET_COMMANDS(ORVIDE_INPUT_COMMAND_ONE);
#undef ORVIDE_INPUT_COMMAND_ONE
constexpr std::size_t kInputNamedCommandCount = kInputCommandCount - kInputTargetCommandCount;

// Its name, for logs and test failures ("?" for none of the list).
const char* inputCommandName(InputCommand command);

// What the input handlers ask of the desktop, one operation per command.
class InputCommands {
public:
    virtual ~InputCommands() = default;
#define ORVIDE_INPUT_COMMAND_OPERATION(name, operation) virtual void operation() = 0;
    ORVIDE_INPUT_COMMANDS(ORVIDE_INPUT_COMMAND_OPERATION)
#undef ORVIDE_INPUT_COMMAND_OPERATION
#define ORVIDE_INPUT_TARGET_OPERATION(name, operation) virtual void operation(Icon* target, bool copy) = 0;
    ORVIDE_INPUT_TARGET_COMMANDS(ORVIDE_INPUT_TARGET_OPERATION)
#undef ORVIDE_INPUT_TARGET_OPERATION

    // The operation of `command` (nothing for none of the list, nor for a
    // command that needs its target).
    void run(InputCommand command);
};

// The commands passed on to one of two: the given ones, or those set in
// their place (a test's recording ones) while set. The handlers hold the
// route, so that a change of target reaches them all.
class InputCommandRoute final : public InputCommands {
public:
    explicit InputCommandRoute(InputCommands& own) : m_Own(own) {}
    // Null: the own ones again. The object stays the caller's.
    void redirect(InputCommands* commands) { m_pOther = commands; }
    InputCommands& target() { return m_pOther ? *m_pOther : m_Own; }

#define ORVIDE_INPUT_COMMAND_ROUTE(name, operation) \
    void operation() override { target().operation(); }
    ORVIDE_INPUT_COMMANDS(ORVIDE_INPUT_COMMAND_ROUTE)
#undef ORVIDE_INPUT_COMMAND_ROUTE
#define ORVIDE_INPUT_TARGET_ROUTE(name, operation) \
    void operation(Icon* icon, bool copy) override { target().operation(icon, copy); }
    ORVIDE_INPUT_TARGET_COMMANDS(ORVIDE_INPUT_TARGET_ROUTE)
#undef ORVIDE_INPUT_TARGET_ROUTE

private:
    InputCommands& m_Own;
    InputCommands* m_pOther = nullptr;
};
