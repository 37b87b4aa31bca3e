// The marked icons of the desktop's lists and the queries on them.
//
// `IconLists::m_MarkedIcons` holds the marked icons in marking order and each
// icon's marked flag mirrors it; `Selection` is the one place that changes
// both together (unmarking every icon, marking only some, the list again
// from the flags or the flags again from the list). It borrows the desktop's
// lists and outlives none of them; the marking part (core/selection/) owns
// it, with what the marking changes on screen (the selection plates). Main
// thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Icon;
struct IconLists;

// The queries below as the desktop's marking part names them, each a
// forward to its query here: X(result, application's name, query).
#define SELECTION_QUERIES(X)                                \
    X(bool, areMarkedAllInScreenSpace, allInScreenSpace)    \
    X(bool, areMarkedAllInBackSpace, allInBackSpace)        \
    X(bool, areMarkedInDesktopSpace, allInDesktopSpace)     \
    X(bool, noMarkedInBackSpace, noneInBackSpace)           \
    X(bool, areMarkedAllPictures, allPictures)              \
    X(bool, isSingleMarkedGroupMarker, isSingleGroupMarker) \
    X(bool, isMarkedOneWholeGroup, isOneWholeGroup)         \
    X(Icon*, largestMarkedBackSpaceIcon, largestInBackSpace)

class Selection {
public:
    explicit Selection(IconLists& items) : m_Items(items) {}

    // The marked icons in marking order.
    const std::vector<Icon*>& icons() const;
    bool empty() const { return icons().empty(); }

    // The list again from the flags, in the icon list's order.
    void collect();
    // The icon leaves the list (its flag stays as it is).
    void remove(Icon* icon);
    // The flags again from the list: the listed icons marked, every other
    // icon unmarked.
    void restoreFlags();
    // Nothing marked: the list empty, the flags of every icon and of every
    // icon the list held (also one no longer in the icon list) cleared.
    // Answers whether any icon was marked.
    bool unmarkAll();
    // The icons of the list that pass become the marked ones, in list order;
    // every other icon is unmarked.
    void markOnly(const std::function<bool(const Icon&)>& chosen);
    // The icons that pass are unmarked and the list is collected again.
    void unmarkWhere(const std::function<bool(const Icon&)>& chosen);

    // Queries; "every" and "no" hold for none marked.
    bool allInScreenSpace() const;
    bool allInBackSpace() const;
    // Every marked icon lies in the desktop space (neither screen nor back).
    bool allInDesktopSpace() const;
    bool noneInBackSpace() const;
    bool allPictures() const;
    // Exactly one icon is marked and it is a marker of its group.
    bool isSingleGroupMarker() const;
    // The marked icons are one group, all of it marked.
    bool isOneWholeGroup() const;
    // The marked icons of files and folders, each once, in marking order.
    std::vector<Icon*> fileSystemItems() const;
    // The largest marked back-space icon (the first of equal sizes); null
    // when none is marked there.
    Icon* largestInBackSpace() const;
    // Copyable and on the file list: a file or folder of the desktop, no
    // scene icon, jump location or group marker.
    static bool isCopyable(const Icon* icon);
    // The full paths of the copyable marked icons, in marking order.
    std::vector<std::wstring> copyablePaths() const;

private:
    IconLists& m_Items;
};
