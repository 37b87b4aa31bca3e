// A seeded model of the desktop's commands on the build's own trash: random
// sequences of new folders and files, renames, moves and copies into
// folders, copy and paste, cut and paste, deletes, icons moved, groups
// made, undo,
// redo, restarts, and changes by other programs (new, deleted, renamed and
// edited items, an item restored from the bin) followed by the desktop's
// own resynchronisation. After every step the desktop folder, the bin and
// the icons must agree with a plain model: the tree to the byte, the bin's
// items of each path, one icon per entry and none without, the places a
// snapshot gave after every undo and redo (with their groups), the places
// icons had before an undo after the redo that comes back, the places
// icons had before a restart after it, every group whole, and the message
// shown.
//
// Sequences are lists of actions whose choices are numbers taken modulo
// what there is to choose from when the action runs, so a sequence stays
// meaningful when actions are taken out of it. `make test` runs the fixed
// sequences (each one a failure found once and shrunk) and a few seeds;
// ORVIDE_UNDO_MODEL_SEEDS=N runs N seeds from ORVIDE_UNDO_MODEL_FIRST_SEED
// (random when unset) and shrinks each failing sequence to print it as a
// fixed case (`make undo-model SEEDS=300`).
#include "desktop/core/UndoDesk.h"
#include "desktop/items/RecycleBin.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/PrivateTrash.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tz2test::BinContents;
using tz2test::IconPlace;
using tz2test::isBelow;
using tz2test::kFolderMark;
using tz2test::Tree;
using tz2test::UndoDesk;

// ---- Actions --------------------------------------------------------------------------

#define UNDO_MODEL_ACTIONS(X) \
    X(NewFolder, 6)           \
    X(NewFile, 6)             \
    X(Rename, 8)              \
    X(MoveInto, 5)            \
    X(CopyInto, 2)            \
    X(CopyPaste, 4)           \
    X(CutPaste, 3)            \
    X(Delete, 8)              \
    X(MoveIcon, 4)            \
    X(Group, 4)               \
    X(Undo, 14)               \
    X(Redo, 10)               \
    X(Restart, 3)             \
    X(OutsideNew, 2)          \
    X(OutsideDelete, 2)       \
    X(OutsideRename, 2)       \
    X(OutsideEdit, 1)         \
    X(OutsideRestore, 2)

enum class Act {
#define UNDO_MODEL_ENUM(name, weight) name,
    UNDO_MODEL_ACTIONS(UNDO_MODEL_ENUM)
#undef UNDO_MODEL_ENUM
};

const char* nameOf(Act act)
{
    switch (act) {
#define UNDO_MODEL_NAME(name, weight) \
    case Act::name:                   \
        return #name;
        UNDO_MODEL_ACTIONS(UNDO_MODEL_NAME)
#undef UNDO_MODEL_NAME
    }
    return "?";
}

// One action and its choices (which item, which name, where).
struct Action {
    Act act;
    unsigned a = 0, b = 0, c = 0;
};

std::string describe(const std::vector<Action>& actions)
{
    std::ostringstream out;
    for (const Action& action : actions)
        out << "{Act::" << nameOf(action.act) << ", " << action.a << ", " << action.b << ", " << action.c << "}, ";
    return out.str();
}

std::vector<Action> randomActions(unsigned seed, size_t count)
{
    struct Weighted {
        Act act;
        unsigned weight;
    };
    const Weighted table[] = {
#define UNDO_MODEL_WEIGHT(name, weight) {Act::name, weight},
        UNDO_MODEL_ACTIONS(UNDO_MODEL_WEIGHT)
#undef UNDO_MODEL_WEIGHT
    };
    unsigned total = 0;
    for (const Weighted& row : table) total += row.weight;
    std::mt19937 random(seed);
    std::vector<Action> actions;
    for (size_t i = 0; i < count; ++i) {
        unsigned roll = unsigned(random() % total);
        Act act = table[0].act;
        for (const Weighted& row : table) {
            if (roll < row.weight) {
                act = row.act;
                break;
            }
            roll -= row.weight;
        }
        // Steps come in runs: after an undo or a redo, more of them half the
        // time (any other command drops what redo would reach).
        if (!actions.empty() && (actions.back().act == Act::Undo || actions.back().act == Act::Redo) &&
            random() % 2 == 0)
            act = random() % 2 ? Act::Undo : Act::Redo;
        actions.push_back(Action{act, unsigned(random() % 1000), unsigned(random() % 1000), unsigned(random() % 1000)});
    }
    return actions;
}

// ---- The model --------------------------------------------------------------------------

// Names a rename may give: some the desktop gives its new items and copies,
// so that names meet again in the bin.
const wchar_t* const kNames[] = {L"a.txt",
                                 L"b.txt",
                                 L"F",
                                 L"G",
                                 L"New folder - Copy 1",
                                 L"New folder - Copy 2",
                                 L"New file - Copy 1.txt",
                                 L"New file - Copy 2.txt",
                                 L"a - Copy 1.txt",
                                 L"x"};

bool sameName(const std::wstring& a, const std::wstring& b)
{
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

// One file change of a step, as its records replay it.
struct Op {
    enum Kind { Create, Delete, Move } kind;
    std::wstring from, to; // Create and Delete: `from` only
};

// An item of the bin as the desktop's own deletes made it; `gone` once
// another program took it out.
struct BinItem {
    Tree content;
    bool gone = false;
};

struct Model {
    Tree tree;
    std::map<std::wstring, std::vector<BinItem>> bin; // per path, oldest first
    struct Entry {
        std::vector<Op> ops;           // leading from the entry before to this one
        std::vector<IconPlace> places; // the icons when it was saved
    };
    std::vector<Entry> history;
    size_t current = 0;

    bool has(const std::wstring& path) const { return tree.count(path) > 0; }
    bool hasName(const std::wstring& name) const
    {
        for (const auto& entry : tree)
            if (entry.first.find(L'/') == std::wstring::npos && sameName(entry.first, name)) return true;
        return false;
    }
    bool isFolder(const std::wstring& path) const { return has(path) && tree.at(path) == kFolderMark; }
    bool parentThere(const std::wstring& path) const
    {
        const size_t slash = path.rfind(L'/');
        return slash == std::wstring::npos || isFolder(path.substr(0, slash));
    }
    Tree take(const std::wstring& item) { return tz2test::takeItem(tree, item); }
    Tree itemAt(const std::wstring& item) const { return tz2test::itemOf(tree, item); }
    void put(const std::wstring& item, const Tree& content) { tz2test::putItem(tree, item, content); }
    std::vector<std::wstring> topLevel(bool folders, bool files) const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : tree)
            if (entry.first.find(L'/') == std::wstring::npos && (entry.second == kFolderMark ? folders : files))
                names.push_back(entry.first);
        return names;
    }
    bool hasSubfolder(const std::wstring& item) const
    {
        for (const auto& entry : tree)
            if (isBelow(entry.first, item) && entry.second == kFolderMark) return true;
        return false;
    }
    // The lowest free copy name of `name` in `folder` ("" the desktop).
    std::wstring copyName(const std::wstring& folder, const std::wstring& name) const
    {
        const size_t dot = name.rfind(L'.');
        const std::wstring extension = dot == std::wstring::npos || dot == 0 ? L"" : name.substr(dot);
        std::wstring stem = name.substr(0, name.size() - extension.size());
        const size_t word = stem.find(L" - Copy");
        if (word != std::wstring::npos) stem.erase(word);
        for (int n = 1;; ++n) {
            const std::wstring candidate = stem + L" - Copy " + std::to_wstring(n) + extension;
            const std::wstring path = folder.empty() ? candidate : folder + L"/" + candidate;
            bool taken = false;
            for (const auto& entry : tree)
                if (sameName(entry.first, path)) taken = true;
            if (!taken) return candidate;
        }
    }

    // The bin: a restore takes the newest delete's own item, or none when
    // another program took that one.
    bool canRestore(const std::wstring& path) const
    {
        const auto found = bin.find(path);
        return found != bin.end() && !found->second.empty() && !found->second.back().gone;
    }
    bool apply(const Op& op, bool back)
    {
        auto moveItem = [&](const std::wstring& from, const std::wstring& to) {
            if (!has(from) || (has(to) && !sameName(from, to)) || !parentThere(to) || isBelow(to, from)) return false;
            put(to, take(from));
            return true;
        };
        auto binIt = [&](const std::wstring& path) {
            if (!has(path)) return false;
            bin[path].push_back(BinItem{take(path), false});
            return true;
        };
        auto restore = [&](const std::wstring& path) {
            if (has(path) || !parentThere(path) || !canRestore(path)) return false;
            put(path, bin[path].back().content);
            bin[path].pop_back();
            if (bin[path].empty()) bin.erase(path);
            return true;
        };
        switch (op.kind) {
        case Op::Create:
            return back ? binIt(op.from) : restore(op.from);
        case Op::Delete:
            return back ? restore(op.from) : binIt(op.from);
        case Op::Move:
            return back ? moveItem(op.to, op.from) : moveItem(op.from, op.to);
        }
        return false;
    }
    // A replay stands whole or changes nothing.
    bool replay(const std::vector<Op>& ops, bool back)
    {
        Model trial = *this;
        for (size_t n = 0; n < ops.size(); ++n)
            if (!trial.apply(ops[back ? ops.size() - 1 - n : n], back)) return false;
        tree = std::move(trial.tree);
        bin = std::move(trial.bin);
        return true;
    }
    BinContents binContents() const
    {
        BinContents contents;
        for (const auto& entry : bin)
            for (const BinItem& item : entry.second)
                if (!item.gone) contents[entry.first].push_back(item.content);
        for (auto& entry : contents) std::sort(entry.second.begin(), entry.second.end());
        return contents;
    }
};

// ---- One run ------------------------------------------------------------------------------

// Runs the actions on a fresh desktop; the first disagreement with the
// model, described, or "" when there was none.
class ModelRun {
public:
    ModelRun(UndoDesk& desk, unsigned seed) : m_Desk(desk), m_Seed(seed) {}

    // What the actions came to ("Undo: undo", "Rename: skipped", ...).
    const std::map<std::string, int>& tally() const { return m_Tally; }

    std::string run(const std::vector<Action>& actions)
    {
        std::string why;
        if (!m_Desk.prepare(why)) return "no private trash: " + why;
        std::srand(m_Seed);
        for (const wchar_t* name : {L"a.txt", L"b.txt"}) newFileOnDisk(name);
        newFolderOnDisk(L"F");
        m_Desk.start();
        if (testing::Test::HasFatalFailure()) return "the desktop did not start";
        Model::Entry first;
        first.places = m_Desk.icons();
        m_Model.history.push_back(first);
        if (!check("start")) return m_Failure;
        for (size_t i = 0; i < actions.size(); ++i) {
            m_Step = i;
            m_Done = false;
            perform(actions[i]);
            ++m_Tally[std::string(nameOf(actions[i].act)) + (m_Done ? "" : ": skipped")];
            if (!m_Failure.empty() || !check(nameOf(actions[i].act))) break;
        }
        m_Desk.stop();
        return m_Failure;
    }

private:
    std::string token() { return "token " + std::to_string(m_Seed) + "-" + std::to_string(m_Tokens++); }
    void newFileOnDisk(const std::wstring& name)
    {
        m_Model.tree[name] = token();
        tz2::writeFile(m_Desk.at(name), m_Model.tree[name].data(), m_Model.tree[name].size());
    }
    // Every folder holds a token, so that no two items of the bin look alike.
    void newFolderOnDisk(const std::wstring& name)
    {
        CreateDirectoryW(m_Desk.at(name).c_str(), nullptr);
        m_Model.tree[name] = kFolderMark;
        const std::wstring inside = name + L"/id.txt";
        m_Model.tree[inside] = token();
        tz2::writeFile(m_Desk.at(inside), m_Model.tree[inside].data(), m_Model.tree[inside].size());
    }

    void fail(const std::string& what)
    {
        if (m_Failure.empty()) m_Failure = "step " + std::to_string(m_Step) + " (" + m_What + "): " + what;
    }

    tz2test::StartedDesk& desk() { return m_Desk.desk(); }
    Icon* iconOf(const std::wstring& name) { return m_Desk.iconOf(m_Desk.at(name)); }

    template <class T>
    static const T& pick(const std::vector<T>& items, unsigned choice)
    {
        return items[choice % items.size()];
    }

    // The records the commands since the last save pushed are the model's;
    // then the step is saved as the per-frame update saves it, unless the
    // command came quickly after the one before (the next save takes both).
    void save(const std::vector<Op>& ops, bool quick)
    {
        m_Pending.insert(m_Pending.end(), ops.begin(), ops.end());
        const FileOperationLists& lists = desk().layout().state().m_Ops;
        if (lists.m_ForwardOps.size() != m_Pending.size()) {
            fail("the commands recorded " + std::to_string(lists.m_ForwardOps.size()) + " changes, the model " +
                 std::to_string(m_Pending.size()));
            return;
        }
        for (size_t i = 0; i < m_Pending.size(); ++i) {
            const Op& op = m_Pending[i];
            const FileOperationRecord& record = lists.m_ForwardOps[i];
            const FileOperationCode code = op.kind == Op::Create   ? FileOperationCode::Restore
                                           : op.kind == Op::Delete ? FileOperationCode::Delete
                                                                   : record.getCode();
            const std::wstring& path = op.kind == Op::Create ? record.getTarget() : record.getSource();
            if (record.getCode() != code || !isSamePath(path, m_Desk.at(op.from)) ||
                (op.kind == Op::Move && !isSamePath(record.getTarget(), m_Desk.at(op.to))))
                fail("record " + std::to_string(i) + " is not the model's");
        }
        if (!quick) flush();
    }

    // What the per-frame update saves; a new snapshot is a new entry.
    void flush()
    {
        const std::wstring before = desk().layout().state().m_CurrentSnapshotName;
        if (!desk().layout().flushLayout()) fail("the layout was not saved");
        if (desk().layout().state().m_CurrentSnapshotName == before) {
            if (!m_Pending.empty()) fail("changes were recorded, but no snapshot saved");
            return;
        }
        truncateHistory();
        m_Model.history.push_back(Model::Entry{m_Pending, m_Desk.icons()});
        ++m_Model.current;
        m_Pending.clear();
    }

    // A new snapshot drops the entries redo would reach.
    void truncateHistory()
    {
        m_Model.history.resize(m_Model.current + 1);
        m_BeforeUndo.erase(m_BeforeUndo.upper_bound(m_Model.current), m_BeforeUndo.end());
    }

    // Each file icon and marker of `expected` stands as it did there.
    void expectSamePlaces(const std::vector<IconPlace>& expected, const char* when)
    {
        const std::vector<IconPlace> now = m_Desk.icons();
        for (const IconPlace& place : expected) {
            if (place.name.empty()) continue;
            const auto found = std::find_if(now.begin(), now.end(), [&](const IconPlace& icon) {
                return icon.kind == place.kind && icon.name == place.name;
            });
            if (found != now.end() && *found == place) continue;
            std::ostringstream out;
            out << "after the redo the icon " << place << " " << when;
            if (found != now.end())
                out << " stands " << *found;
            else
                out << " is gone";
            fail(out.str());
        }
    }

    void expectMessage(const std::wstring& expected)
    {
        m_Done = true;
        if (!expected.empty()) ++m_Tally[m_What + ": " + tz2::toNarrow(expected)];
        const std::wstring shown = desk().takeMessage();
        if (shown != expected)
            fail("the message \"" + tz2::toNarrow(shown) + "\", not \"" + tz2::toNarrow(expected) + "\"");
    }

    void perform(const Action& action)
    {
        m_What = nameOf(action.act);
        const std::vector<std::wstring> items = m_Model.topLevel(true, true);
        const std::vector<std::wstring> folders = m_Model.topLevel(true, false);
        const std::vector<std::wstring> files = m_Model.topLevel(false, true);
        const int x = 50 + int(action.a % 900), y = 50 + int(action.b % 400);
        const bool quick = (action.c / 7) % 3 == 0;
        switch (action.act) {
        case Act::NewFolder: {
            const std::wstring name = m_Model.copyName(L"", L"New folder");
            desk().files().setNewItemPoint(
                tz2::Vector2Float(float(x) / UndoDesk::kWidth, float(y) / UndoDesk::kHeight));
            desk().files().newFolder();
            m_Model.tree[name] = kFolderMark;
            // The user puts something into it.
            const std::wstring inside = name + L"/id.txt";
            m_Model.tree[inside] = token();
            tz2::writeFile(m_Desk.at(inside), m_Model.tree[inside].data(), m_Model.tree[inside].size());
            expectMessage(L"");
            save({Op{Op::Create, name, L""}}, quick);
            return;
        }
        case Act::NewFile: {
            const std::wstring name = m_Model.copyName(L"", L"New file.txt");
            desk().setPosition(x, y);
            desk().files().newFile(0);
            m_Model.tree[name] = token();
            tz2::writeFile(m_Desk.at(name), m_Model.tree[name].data(), m_Model.tree[name].size());
            expectMessage(L"");
            save({Op{Op::Create, name, L""}}, quick);
            return;
        }
        case Act::Rename: {
            if (items.empty()) return;
            const std::wstring item = pick(items, action.a);
            const std::wstring name = kNames[action.b % (sizeof(kNames) / sizeof(kNames[0]))];
            if (m_Model.hasName(name)) return;
            Icon* icon = iconOf(item);
            if (!icon || !icon->rename(name)) {
                fail("the rename of " + tz2::toNarrow(item) + " to " + tz2::toNarrow(name) + " failed");
                return;
            }
            m_Model.put(name, m_Model.take(item));
            expectMessage(L"");
            desk().layout().markLayoutChanged();
            save({Op{Op::Move, item, name}}, quick);
            return;
        }
        case Act::MoveInto:
        case Act::CopyInto: {
            if (folders.empty()) return;
            const std::wstring folder = pick(folders, action.a);
            // At most two items, none holding a folder: what moves stays
            // well below the longest path.
            std::vector<std::wstring> candidates;
            for (const std::wstring& item : items)
                if (item != folder && !m_Model.hasSubfolder(item)) candidates.push_back(item);
            if (candidates.empty()) return;
            std::vector<std::wstring> moving = {pick(candidates, action.b)};
            if (action.c % 2 && candidates.size() > 1) {
                const std::wstring second = pick(candidates, action.b + 1 + action.c / 2);
                if (second != moving[0]) moving.push_back(second);
            }
            const bool copy = action.act == Act::CopyInto;
            std::vector<Icon*> icons;
            for (const std::wstring& item : moving) icons.push_back(iconOf(item));
            m_Desk.mark(icons);
            desk().setPosition(x, y);
            desk().files().moveMarkedIntoFolder(m_Desk.at(folder), copy);
            std::vector<Op> ops;
            for (const std::wstring& item : moving) {
                const std::wstring name = m_Model.has(folder + L"/" + item) ? m_Model.copyName(folder, item) : item;
                const std::wstring target = folder + L"/" + name;
                if (copy) {
                    m_Model.put(target, m_Model.itemAt(item));
                } else {
                    m_Model.put(target, m_Model.take(item));
                    ops.push_back(Op{Op::Move, item, target});
                }
            }
            expectMessage(L"");
            save(ops, quick);
            return;
        }
        case Act::CopyPaste:
        case Act::CutPaste: {
            if (items.empty()) return;
            std::vector<std::wstring> chosen = {pick(items, action.a)};
            if (action.c % 2 && items.size() > 1 && pick(items, action.b) != chosen[0])
                chosen.push_back(pick(items, action.b));
            std::vector<Icon*> icons;
            for (const std::wstring& item : chosen) icons.push_back(iconOf(item));
            m_Desk.mark(icons);
            const bool cut = action.act == Act::CutPaste;
            if (cut)
                desk().files().cutIcons();
            else
                desk().files().copyIcons();
            desk().setPosition(x, y);
            desk().files().pasteIcons(true);
            if (!cut)
                for (const std::wstring& item : chosen) m_Model.put(m_Model.copyName(L"", item), m_Model.itemAt(item));
            expectMessage(L"");
            save({}, quick);
            return;
        }
        case Act::Delete: {
            if (items.empty()) return;
            std::vector<std::wstring> chosen = {pick(items, action.a)};
            if (action.c % 2 && items.size() > 1 && pick(items, action.b) != chosen[0])
                chosen.push_back(pick(items, action.b));
            std::vector<Icon*> icons;
            for (const std::wstring& item : chosen) icons.push_back(iconOf(item));
            m_Desk.mark(icons);
            desk().files().deleteMarkedIcons();
            std::vector<Op> ops;
            for (const std::wstring& item : chosen) {
                m_Model.bin[item].push_back(BinItem{m_Model.take(item), false});
                ops.push_back(Op{Op::Delete, item, L""});
            }
            expectMessage(L"");
            save(ops, quick);
            return;
        }
        case Act::MoveIcon: {
            if (items.empty()) return;
            Icon* icon = iconOf(pick(items, action.a));
            if (!icon) return;
            icon->jumpToPosition(tz2::Vector2Float(float(x) / UndoDesk::kWidth, float(y) / UndoDesk::kHeight));
            m_Done = true;
            desk().layout().markLayoutChanged();
            save({}, quick);
            return;
        }
        case Act::Group: {
            // Two or three items not yet in a group, arranged into a
            // rectangle or along a line as the release ends the arrangement.
            std::vector<Icon*> free;
            for (const std::wstring& item : items)
                if (Icon* icon = iconOf(item); icon && !icon->getGroup()) free.push_back(icon);
            if (free.size() < 2) return;
            std::vector<Icon*> members;
            for (size_t n = 0; n < 2 + action.c % 2 && n < free.size(); ++n)
                members.push_back(free[(action.b + n) % free.size()]);
            m_Desk.mark(members);
            InteractionState& input = desk().input();
            const bool line = action.a % 2 == 0;
            input.m_bLeftDragged = true;
            desk().mouse().armGroupDrawing(line ? GroupShape::Line : GroupShape::Rectangle, false);
            desk().endArrangementsOnRelease();
            input.m_bLeftDragged = false;
            m_Done = true;
            expectMessage(L"");
            desk().layout().markLayoutChanged();
            save({}, quick);
            return;
        }
        case Act::Undo:
        case Act::Redo: {
            const bool back = action.act == Act::Undo;
            // A step saves what waits first, and the snapshot it leaves
            // keeps the icons it did not list where they stand.
            flush();
            const std::vector<IconPlace> before = m_Desk.icons();
            m_Model.history[m_Model.current].places = before;
            const size_t left = m_Model.current;
            if (back)
                desk().layout().undoLayout();
            else
                desk().layout().redoLayout();
            const bool possible = back ? m_Model.current > 0 : m_Model.current + 1 < m_Model.history.size();
            if (!possible) {
                expectMessage(back ? L"nooptoundo" : L"noredoop");
                return;
            }
            const size_t entry = back ? m_Model.current : m_Model.current + 1;
            if (!m_Model.replay(m_Model.history[entry].ops, back)) {
                expectMessage(back ? L"undofailed" : L"redofailed");
                return;
            }
            m_Model.current = back ? m_Model.current - 1 : m_Model.current + 1;
            expectMessage(back ? L"undo" : L"redo");
            // A redo puts every icon where it stood before the undo that
            // left the snapshot, the icons that snapshot did not list too.
            if (back) {
                m_BeforeUndo[left] = before;
            } else if (const auto undone = m_BeforeUndo.find(m_Model.current); undone != m_BeforeUndo.end()) {
                expectSamePlaces(undone->second, "before the undo");
            }
            // The icons stand where the snapshot put them.
            const std::vector<IconPlace>& saved = m_Model.history[m_Model.current].places;
            for (const IconPlace& icon : m_Desk.icons())
                for (const IconPlace& place : saved)
                    if (place.kind == icon.kind && place.name == icon.name && !(place == icon)) {
                        std::ostringstream out;
                        out << "after the step the icon stands " << icon << ", its snapshot says " << place;
                        fail(out.str());
                    }
            return;
        }
        case Act::Restart: {
            m_Done = true;
            flush();
            desk().layout().flushAtQuit();
            const std::vector<IconPlace> before = m_Desk.icons();
            m_Model.history[m_Model.current].places = before;
            m_Desk.stop();
            m_Desk.start();
            if (testing::Test::HasFatalFailure()) {
                fail("the desktop did not start again");
                return;
            }
            if (m_Desk.icons() != before) {
                std::ostringstream out;
                out << "the icons did not keep their places over the restart:";
                const std::vector<IconPlace> after = m_Desk.icons();
                for (const IconPlace& icon : before)
                    if (std::find(after.begin(), after.end(), icon) == after.end()) out << " " << icon << ";";
                fail(out.str());
            }
            // The start saves a snapshot of its own.
            truncateHistory();
            m_Model.history.push_back(Model::Entry{{}, m_Desk.icons()});
            ++m_Model.current;
            return;
        }
        case Act::OutsideNew: {
            const std::wstring name =
                (action.b % 2 ? L"O" : L"o") + std::to_wstring(m_Step) + (action.b % 2 ? L"" : L".txt");
            if (action.b % 2)
                newFolderOnDisk(name);
            else
                newFileOnDisk(name);
            resync(1, 0);
            return;
        }
        case Act::OutsideDelete: {
            if (items.empty()) return;
            const std::wstring item = pick(items, action.a);
            tz2test::emptyFolder(m_Desk.at(item));
            if (!RemoveDirectoryW(m_Desk.at(item).c_str())) DeleteFileW(m_Desk.at(item).c_str());
            m_Model.take(item);
            resync(0, 1);
            return;
        }
        case Act::OutsideRename: {
            if (items.empty()) return;
            const std::wstring item = pick(items, action.a);
            const std::wstring name = kNames[action.b % (sizeof(kNames) / sizeof(kNames[0]))];
            if (m_Model.hasName(name)) return;
            MoveFileW(m_Desk.at(item).c_str(), m_Desk.at(name).c_str());
            m_Model.put(name, m_Model.take(item));
            resync(1, 1);
            return;
        }
        case Act::OutsideEdit: {
            if (files.empty()) return;
            const std::wstring item = pick(files, action.a);
            m_Model.tree[item] = token();
            tz2::writeFile(m_Desk.at(item), m_Model.tree[item].data(), m_Model.tree[item].size());
            resync(0, 0);
            return;
        }
        case Act::OutsideRestore: {
            std::vector<std::wstring> paths;
            for (const auto& entry : m_Model.bin)
                if (!m_Model.hasName(entry.first) && m_Model.parentThere(entry.first) &&
                    std::any_of(entry.second.begin(), entry.second.end(),
                                [](const BinItem& item) { return !item.gone; }))
                    paths.push_back(entry.first);
            if (paths.empty()) return;
            const std::wstring path = pick(paths, action.a);
            // Another program's look, with no memory of the deletes: it
            // takes one of the path's items; the model follows the content.
            RecycleBin elsewhere;
            if (elsewhere.restore(m_Desk.at(path)) != FileOutcome::Done) {
                fail("another program could not restore " + tz2::toNarrow(path));
                return;
            }
            const Tree back = tz2test::itemOf(tz2test::treeOf(m_Desk.desktop()), path);
            std::vector<BinItem>& stack = m_Model.bin[path];
            auto taken = std::find_if(stack.begin(), stack.end(),
                                      [&](const BinItem& item) { return !item.gone && item.content == back; });
            if (taken == stack.end()) {
                fail("another program restored an item the bin did not hold: " + tz2::toNarrow(path));
                return;
            }
            m_Model.put(path, taken->content);
            taken->gone = true;
            resync(1, 0);
            return;
        }
        }
    }

    // The desktop's own resynchronisation after another program's change;
    // its message counts what came or went.
    void resync(int added, int removed)
    {
        desk().icons().syncDesktopFolder();
        if (added > 0)
            expectMessage(std::to_wstring(added) + L" filesadded");
        else if (removed > 0)
            expectMessage(std::to_wstring(removed) + L" filesdel");
        else
            expectMessage(L"");
        flush();
    }

    // The folder, the bin and the icons against the model.
    bool check(const char* what)
    {
        m_What = what;
        const Tree disk = tz2test::treeOf(m_Desk.desktop());
        if (disk != m_Model.tree) {
            std::ostringstream out;
            out << "the folder differs:";
            for (const auto& entry : disk)
                if (!m_Model.tree.count(entry.first) || m_Model.tree.at(entry.first) != entry.second)
                    out << " disk has " << tz2::toNarrow(entry.first) << " (" << entry.second << ");";
            for (const auto& entry : m_Model.tree)
                if (!disk.count(entry.first) || disk.at(entry.first) != entry.second)
                    out << " model has " << tz2::toNarrow(entry.first) << " (" << entry.second << ");";
            fail(out.str());
            return false;
        }
        const BinContents bin = tz2test::binContentsOf(m_Desk.desktop());
        if (bin != m_Model.binContents()) {
            std::ostringstream out;
            out << "the bin differs:";
            for (const auto& entry : bin)
                out << " bin " << tz2::toNarrow(entry.first) << " x" << entry.second.size() << ";";
            for (const auto& entry : m_Model.binContents())
                out << " model " << tz2::toNarrow(entry.first) << " x" << entry.second.size() << ";";
            fail(out.str());
            return false;
        }
        std::map<std::wstring, int> icons;
        int sceneIcons = 0;
        for (const IconPlace& icon : m_Desk.icons()) {
            if (icon.kind == int(IconKind::GroupMarker)) continue;
            if (icon.name.empty())
                ++sceneIcons;
            else
                ++icons[icon.name];
        }
        if (!checkGroups()) return false;
        std::map<std::wstring, int> entries;
        for (const std::wstring& name : m_Model.topLevel(true, true)) entries[name] = 1;
        if (icons != entries || sceneIcons != 2) {
            std::ostringstream out;
            out << "the icons differ:";
            for (const auto& entry : icons)
                if (!entries.count(entry.first) || entry.second != 1)
                    out << " " << entry.second << " of " << tz2::toNarrow(entry.first) << ";";
            for (const auto& entry : entries)
                if (!icons.count(entry.first)) out << " none of " << tz2::toNarrow(entry.first) << ";";
            if (sceneIcons != 2) out << " " << sceneIcons << " scene icons;";
            fail(out.str());
            return false;
        }
        return m_Failure.empty();
    }

    // Every marker has its group, every group its markers and a member,
    // and each member is listed and names its group.
    bool checkGroups()
    {
        const IconLists& lists = desk().items();
        std::set<const Icon*> listed;
        for (const tz2::PtrOf<Icon>& icon : lists.m_Icons) listed.insert(icon.get());
        std::set<const Group*> groups;
        for (const tz2::PtrOf<Group>& group : lists.m_Groups) {
            groups.insert(group.get());
            if (!group->hasAllMarkers() || group->getMemberCount() < 1) {
                fail("a group without its markers or members");
                return false;
            }
            for (Icon* member : group->getMembers())
                if (!listed.count(member) || member->getGroup() != group.get()) {
                    fail("a group holds an icon that is not its own");
                    return false;
                }
        }
        for (const tz2::PtrOf<Icon>& icon : lists.m_Icons) {
            Group* group = icon->getGroup();
            if (group && !groups.count(group)) {
                fail("an icon names a group that is gone");
                return false;
            }
            if (icon->getKind() == IconKind::GroupMarker && (!group || !group->isMarker(icon.get()))) {
                fail("a marker without its group");
                return false;
            }
        }
        return true;
    }

    UndoDesk& m_Desk;
    unsigned m_Seed;
    Model m_Model;
    int m_Tokens = 0;
    size_t m_Step = 0;
    std::string m_What;
    std::string m_Failure;
    bool m_Done = false;
    std::map<std::string, int> m_Tally;
    std::vector<Op> m_Pending; // recorded since the last save
    // The icons as they stood before an undo left each history entry.
    std::map<size_t, std::vector<IconPlace>> m_BeforeUndo;
};

// ---- Shrinking ------------------------------------------------------------------------------

// The shortest part of the actions that still fails (chunks taken out,
// halving their length down to one action), and its failure.
std::vector<Action> shrink(UndoDesk& desk, unsigned seed, std::vector<Action> actions, std::string& failure)
{
    for (size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
        for (size_t start = 0; start + chunk <= actions.size();) {
            std::vector<Action> shorter = actions;
            shorter.erase(shorter.begin() + long(start), shorter.begin() + long(start + chunk));
            const std::string found = ModelRun(desk, seed).run(shorter);
            if (!found.empty()) {
                actions = std::move(shorter);
                failure = found;
            } else {
                start += chunk;
            }
        }
    }
    return actions;
}

// ---- The tests ------------------------------------------------------------------------------

class UndoModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(tz2test::isPrivateTrash(why)) << "refusing to touch the recycle bin: " << why;
    }

    tz2test::ComScope m_Com;
    UndoDesk m_Desk;
};

// Sequences that failed once, shrunk; the number is the seed of the run's
// placements.
struct FixedCase {
    const char* what;
    unsigned seed;
    std::vector<Action> actions;
};

TEST_F(UndoModelTest, FixedSequencesAgreeWithTheModel)
{
    // The desktop starts with F, a.txt and b.txt (in that order); a third
    // choice c with (c / 7) % 3 == 0 leaves the command's step open for the
    // next command (7 closes it).
    const FixedCase cases[] = {
        {"redo of two namesakes",
         1,
         {{Act::NewFile, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::NewFile, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Redo, 0, 0, 7},
          {Act::Redo, 0, 0, 7}}},
        {"the undo of a step that gives a name back and bins the folder of that name",
         2,
         {{Act::Rename, 1, 4, 7},
          {Act::NewFolder, 0, 0, 7},
          {Act::Rename, 2, 0, 0},
          {Act::NewFolder, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Redo, 0, 0, 7},
          {Act::Undo, 0, 0, 7}}},
        {"the redo of a step that bins F and gives its name to b.txt",
         3,
         {{Act::Delete, 0, 0, 0}, {Act::Rename, 1, 2, 7}, {Act::Undo, 0, 0, 7}, {Act::Redo, 0, 0, 7}}},
        {"an undo whose third step cannot be done",
         4,
         {{Act::Rename, 1, 9, 0},
          {Act::Rename, 2, 3, 0},
          {Act::Delete, 0, 0, 7},
          {Act::OutsideRename, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Undo, 0, 0, 7}}},
        {"places of a pasted copy undone and of another program's file over a restart",
         5,
         {{Act::CopyPaste, 1, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Restart, 0, 0, 7},
          {Act::OutsideNew, 0, 0, 7},
          {Act::Restart, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Redo, 0, 0, 7}}},
        {"deletes into the bin, moves into folders, new items, a restart, then undo after undo",
         6,
         {{Act::Delete, 2, 0, 7},
          {Act::NewFolder, 0, 0, 7},
          {Act::MoveInto, 0, 1, 7},
          {Act::NewFile, 0, 0, 7},
          {Act::Delete, 2, 0, 7},
          {Act::NewFile, 0, 0, 7},
          {Act::Restart, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Undo, 0, 0, 7},
          {Act::Redo, 0, 0, 7},
          {Act::Redo, 0, 0, 7}}},
        {"the last members of a group moved into a folder",
         20000,
         {{Act::NewFile, 458, 910, 256},
          {Act::Group, 918, 447, 557},
          {Act::MoveInto, 372, 810, 25},
          {Act::OutsideNew, 724, 3, 533},
          {Act::MoveInto, 105, 262, 953}}},
        {"the last members of a group cut and pasted",
         20001,
         {{Act::Group, 411, 416, 304},
          {Act::MoveInto, 447, 46, 857},
          {Act::NewFolder, 260, 912, 990},
          {Act::CutPaste, 703, 856, 969}}},
        {"a copy under the name of one that another program renamed away, undone twice and redone",
         7,
         {{Act::Delete, 2, 0, 14},
          {Act::NewFile, 0, 0, 14},
          {Act::CopyPaste, 1, 0, 14},
          {Act::OutsideRename, 1, 1, 14},
          {Act::CopyPaste, 5, 300, 14},
          {Act::Undo, 0, 0, 14},
          {Act::Undo, 0, 0, 14},
          {Act::Redo, 0, 0, 14}}},
    };
    for (const FixedCase& fixed : cases) {
        SCOPED_TRACE(fixed.what);
        ModelRun run(m_Desk, fixed.seed);
        EXPECT_EQ(run.run(fixed.actions), "");
        std::printf("%s:", fixed.what);
        for (const auto& entry : run.tally()) std::printf(" %s %d;", entry.first.c_str(), entry.second);
        std::printf("\n");
    }
}

TEST_F(UndoModelTest, SeededSequencesAgreeWithTheModel)
{
    std::vector<unsigned> seeds = {11u, 2024u, 31337u, 4100u};
    bool shrinkFailures = false;
    if (const char* count = std::getenv("ORVIDE_UNDO_MODEL_SEEDS")) {
        const char* first = std::getenv("ORVIDE_UNDO_MODEL_FIRST_SEED");
        unsigned seed = first && *first ? unsigned(std::strtoul(first, nullptr, 10)) : std::random_device{}();
        seeds.clear();
        for (unsigned long n = std::strtoul(count, nullptr, 10); n > 0; --n) seeds.push_back(seed++);
        shrinkFailures = true;
    }
    size_t failed = 0;
    std::map<std::string, int> tally;
    for (unsigned seed : seeds) {
        const std::vector<Action> actions = randomActions(seed, 60);
        ModelRun run(m_Desk, seed);
        std::string failure = run.run(actions);
        std::printf("undo model seed %u: %s\n", seed, failure.empty() ? "agrees" : failure.c_str());
        for (const auto& entry : run.tally()) {
            tally[entry.first] += entry.second;
            if (!shrinkFailures) std::printf("  %s: %d\n", entry.first.c_str(), entry.second);
        }
        std::fflush(stdout);
        if (failure.empty()) continue;
        ++failed;
        if (shrinkFailures) {
            const std::vector<Action> shrunk = shrink(m_Desk, seed, actions, failure);
            std::printf("  shrunk to %zu actions: %s\n  {\"...\", %u, {%s}},\n", shrunk.size(), failure.c_str(), seed,
                        describe(shrunk).c_str());
            std::fflush(stdout);
        }
        ADD_FAILURE() << "seed " << seed << ": " << failure;
    }
    std::printf("undo model: %zu of %zu seeds agree; the actions came to:\n", seeds.size() - failed, seeds.size());
    for (const auto& entry : tally) std::printf("  %s: %d\n", entry.first.c_str(), entry.second);
}

} // namespace
