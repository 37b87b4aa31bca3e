// The desktop's file commands with the recycle bin, through Tarvek on a
// fixture desktop and the build's own trash: deletes and new items undone
// into the bin and redone from it with their icons and the trash picture,
// emptying, and a seeded model of new folders, files and shortcuts,
// renames, moves and copies into folders, deletes, restores by another
// program, undo, redo, restarts and failures (injected, a file held open,
// a name taken meanwhile), after every step of which the tree, the icons,
// the bin and every file's token agree with a plain model.
//
// The desktop's own listing is not part of this test: at each start and
// after an outside change a small stand-in gives every entry without one
// an icon and takes the icons of vanished entries away, as the folder
// watcher's resynchronisation would.
#include "desktop/core/FileDesk.h"
#include "desktop/core/UndoDesk.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/Icon.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/RecycleBin.h"
#include "desktop/items/ShellFileOperations.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/Texture.h"
#include "support/PrivateTrash.h"
#include "support/RecordingFileOperations.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using tz2test::emptyFolder;
using tz2test::FileDesk;
using tz2test::HeadlessTarvek;
using tz2test::isFolder;
using tz2test::RecordingFileOperations;
using tz2test::writeText;

const std::string kStepTexts = "info\tundo\tundo\n"
                               "info\tredo\tredo\n"
                               "info\tnooptoundo\tnooptoundo\n"
                               "info\tnoredoop\tnoredoop\n"
                               "info\tundofailed\tundofailed\n"
                               "info\tredofailed\tredofailed\n"
                               "textcenter\tfilesadded\t filesadded\n"
                               "textcenter\tfilesdel\t filesdel\n";

// A desktop tree: the path below the desktop ("/" separators) and the
// content of each file; folders and shortcuts hold these marks.
using Tree = std::map<std::wstring, std::string>;
const std::string kFolder = "<folder>";
const std::string kShortcut = "<shortcut>";

void readTree(const std::wstring& root, const std::wstring& below, Tree& tree)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((root + below + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = below.empty() ? name : below + L"/" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[path] = kFolder;
            readTree(root + L"/", path, tree);
        } else if (name.size() > 4 && name.compare(name.size() - 4, 4, L".lnk") == 0) {
            tree[path] = kShortcut;
        } else {
            tree[path] = tz2test::readFileBytes(root + L"/" + path);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

Tree treeOf(const std::wstring& folder)
{
    Tree tree;
    readTree(folder, L"", tree);
    return tree;
}

// The shell's operations with a name taken by another program between the
// choice of a new item's name and its creation, once, when asked.
class RacingShell : public ShellFileOperations {
public:
    FileOutcome createFolder(const std::wstring& path) override
    {
        race(path);
        return ShellFileOperations::createFolder(path);
    }
    FileOutcome createTextFile(const std::wstring& path) override
    {
        race(path);
        return ShellFileOperations::createTextFile(path);
    }

    std::string raceToken; // the next creation finds a file holding it

private:
    void race(const std::wstring& path)
    {
        if (raceToken.empty()) return;
        writeText(path, raceToken);
        raceToken.clear();
    }
};

// The shell's question box takes the keyboard focus as it opens (it
// becomes GetFocus()), so this program runs under the display's focus lock.
//
// Answers the first question box of this process that shows within its
// life with the button `answer` (the shell asks before it deletes for good
// what the bin cannot take); counts the boxes answered.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(int answer) : m_Answer(answer), m_Thread([this] { run(); }) {}
    ~QuestionAnswerer()
    {
        m_bStop = true;
        m_Thread.join();
    }
    int answered() const { return m_Answered; }

private:
    static BOOL CALLBACK visit(HWND window, LPARAM self)
    {
        auto* answerer = reinterpret_cast<QuestionAnswerer*>(self);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (process == GetCurrentProcessId() && lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window)) {
            PostMessageW(window, WM_COMMAND, WPARAM(answerer->m_Answer), 0);
            ++answerer->m_Answered;
            return FALSE;
        }
        return TRUE;
    }
    void run()
    {
        while (!m_bStop && m_Answered == 0) {
            EnumWindows(&QuestionAnswerer::visit, LPARAM(this));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    int m_Answer;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_Answered{0};
    std::thread m_Thread;
};

// A new shortcut's program: one of the test's own, never a dialog.
bool chooseProgram(HWND, std::wstring& target)
{
    static const std::wstring program = [] {
        const std::wstring made = tz2test::makeTempFolder(L"program") + L"/tool.exe";
        writeText(made, "MZ");
        return made;
    }();
    target = program;
    return true;
}

class BinCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(tz2test::isPrivateTrash(why)) << "refusing to touch the recycle bin: " << why;
        m_Folders = &tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        emptyFolder(m_Folders->user);
        emptyFolder(m_Desktop);
        m_Recording.setRecycleBin(true);
        ASSERT_TRUE(m_Shell.hasRecycleBin());
    }

    void TearDown() override { m_Tarvek.reset(); }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }

    // A start of the desktop: the trash icon, the folder listed, the
    // history's layout restored, the first snapshot saved.
    void start()
    {
        m_Tarvek = std::make_unique<FileDesk>();
        ASSERT_TRUE(m_Tarvek->setUp());
        std::string texts = tz2test::kFileCommandTexts;
        for (const char* name : {"New folder", "New file", "New shortcut"}) {
            const size_t at = texts.find(name);
            texts.insert(at + strlen(name), m_Tag);
        }
        ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + texts + kStepTexts));
        m_Tarvek->attachMessage();
        m_Tarvek->setFileOperations(&m_Recording);
        m_Tarvek->setShortcutTargetChooser(&chooseProgram);
        m_Tarvek->settings().m_iMaxHistoryEntry = 500;
        m_Tarvek->settings().m_bShowExt = true;
        m_Tarvek->addThemeFile(L"trash.png");
        m_Tarvek->addThemeFile(L"trashempty.png");
        m_Tarvek->items().m_pTrashIcon = m_Tarvek->makeIcon(m_Tarvek->themePath(L"trash.png"), IconKind::Trash);
        resync();
        m_Tarvek->layout().restoreLayoutAtStartup();
        m_Tarvek->layout().saveSnapshot();
    }

    void restart()
    {
        m_Tarvek->layout().flushLayout();
        m_Tarvek.reset();
        start();
    }

    Icon* iconOf(const std::wstring& path) const
    {
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->isFileSystemItem() && isSamePath(icon->getFile().getFullPath(), path)) return icon.get();
        return nullptr;
    }

    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : m_Tarvek->items().m_MarkedIcons) icon->setMarked(false);
        m_Tarvek->items().m_MarkedIcons = icons;
        for (Icon* icon : icons) icon->setMarked(true);
    }

    // The folder watcher's resynchronisation after a change by another
    // program: icons of vanished entries go, new entries get one.
    void resync()
    {
        std::vector<Icon*> vanished;
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->isFileSystemItem() && !tz2::pathExists(icon->getFile().getFullPath()))
                vanished.push_back(icon.get());
        for (Icon* icon : vanished) {
            tz2::PtrOf<Icon> keep(icon);
            m_Tarvek->icons().forgetIcon(icon, true);
            icon->setRemoved(true);
            m_Tarvek->items().m_RemovedIcons.push_back(keep);
        }
        int column = 0;
        for (const auto& entry : treeOf(m_Desktop)) {
            if (entry.first.find(L'/') != std::wstring::npos || iconOf(desk(entry.first))) continue;
            Icon* icon =
                m_Tarvek->makeIcon(desk(entry.first), entry.second == kFolder ? IconKind::Folder : IconKind::File);
            icon->setSize(0.05f);
            icon->jumpToPosition(tz2::Vector2Float(0.1f * float(column++), 0.5f));
        }
    }

    // The trash picture the icon shows: true for the full one.
    bool trashShowsFull() const
    {
        const std::wstring& name =
            m_Tarvek->items().m_pTrashIcon->getPictureSprite()->getTexture()->getFilename().getFullPath();
        EXPECT_TRUE(name == m_Tarvek->themePath(L"trash.png") || name == m_Tarvek->themePath(L"trashempty.png"))
            << tz2::toNarrow(name);
        return name == m_Tarvek->themePath(L"trash.png");
    }

    // How many items of the bin were deleted from each path of the desktop
    // whose name holds `tag`.
    std::map<std::wstring, size_t> binCounts(const std::wstring& tag = L"")
    {
        std::vector<RecycleBinItem> items;
        EXPECT_TRUE(m_Look.readItems(items));
        std::map<std::wstring, size_t> counts;
        for (const RecycleBinItem& item : items)
            if (isPathInside(item.originalPath, m_Desktop) &&
                lastComponent(item.originalPath).find(tag) != std::wstring::npos)
                ++counts[pathKey(item.originalPath)];
        return counts;
    }

    const tz2test::ProgramFolders* m_Folders = nullptr;
    std::wstring m_Desktop;
    // Added to the names of new items: one seed's items are not another's.
    std::string m_Tag;
    tz2test::ComScope m_Com;
    RacingShell m_Shell;
    RecordingFileOperations m_Recording{&m_Shell};
    RecycleBin m_Look; // another program's look into the bin
    std::unique_ptr<FileDesk> m_Tarvek;
};

TEST_F(BinCommandsTest, DeletesAndNewItemsGoToTheBinAndComeBackWithTheirIcons)
{
    m_Tag = " t" + std::to_string(GetTickCount());
    const std::wstring tag(m_Tag.begin(), m_Tag.end());
    const std::wstring file = desk(L"a b" + tag + L".txt"), folder = desk(L"D" + tag);
    writeText(file, "token-a");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    writeText(folder + L"/x.txt", "token-x");
    start();
    const Tree before = treeOf(m_Desktop);

    mark({iconOf(file), iconOf(folder)});
    m_Tarvek->files().deleteMarkedIcons();
    EXPECT_EQ(m_Tarvek->takeMessage(), L"");
    EXPECT_TRUE(treeOf(m_Desktop).empty());
    EXPECT_EQ(iconOf(file), nullptr);
    EXPECT_EQ(iconOf(folder), nullptr);
    EXPECT_EQ(binCounts(tag), (std::map<std::wstring, size_t>{{pathKey(file), 1}, {pathKey(folder), 1}}));
    EXPECT_TRUE(trashShowsFull());
    m_Tarvek->layout().saveSnapshot();

    // Undo brings both back whole, with their icons; redo sends them again.
    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(m_Tarvek->takeMessage(), L"undo");
    EXPECT_EQ(treeOf(m_Desktop), before);
    EXPECT_NE(iconOf(file), nullptr);
    EXPECT_NE(iconOf(folder), nullptr);
    EXPECT_TRUE(binCounts(tag).empty());
    m_Tarvek->layout().redoLayout();
    EXPECT_EQ(m_Tarvek->takeMessage(), L"redo");
    EXPECT_TRUE(treeOf(m_Desktop).empty());
    EXPECT_EQ(iconOf(folder), nullptr);
    EXPECT_TRUE(trashShowsFull());

    // A new folder: undo parks it in the bin, redo brings it back.
    m_Tarvek->files().newFolder();
    const std::wstring created = desk(L"New folder" + tag + L" - Copy 1");
    ASSERT_TRUE(isFolder(created));
    writeText(created + L"/inside.txt", "token-inside");
    m_Tarvek->layout().markLayoutChanged();
    m_Tarvek->layout().saveSnapshot();
    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(m_Tarvek->takeMessage(), L"undo");
    EXPECT_FALSE(tz2::pathExists(created));
    EXPECT_EQ(iconOf(created), nullptr);
    EXPECT_EQ(binCounts(tag)[pathKey(created)], 1u);
    m_Tarvek->layout().redoLayout();
    EXPECT_EQ(m_Tarvek->takeMessage(), L"redo");
    EXPECT_EQ(tz2test::readFileBytes(created + L"/inside.txt"), "token-inside");
    EXPECT_NE(iconOf(created), nullptr);

    // Emptying through the shell: the files are gone from the bin, the
    // picture comes from a fresh look (Wine's shell may leave folders).
    m_Tarvek->files().emptyRecycleBin();
    EXPECT_EQ(binCounts(tag).count(pathKey(file)), 0u);
    EXPECT_EQ(trashShowsFull(), m_Look.hasItems());
    EXPECT_NE(iconOf(created), nullptr);
}

// ---- The model --------------------------------------------------------------------------

// One file change of a step, as the desktop's records replay it.
struct ModelOp {
    enum Kind { Create, Delete, Move } kind;
    std::wstring from, to; // Create and Delete: `from` only
};

struct BinEntry {
    std::wstring path;
    Tree content; // "" is the item itself
};

struct Model {
    Tree tree;
    std::vector<BinEntry> bin; // oldest first
    std::vector<std::vector<ModelOp>> steps;
    size_t current = 0; // steps done

    bool has(const std::wstring& path) const { return tree.count(path) > 0; }
    static bool isBelow(const std::wstring& path, const std::wstring& item) { return tz2test::isBelow(path, item); }
    Tree take(const std::wstring& item) { return tz2test::takeItem(tree, item); }
    void put(const std::wstring& item, const Tree& content) { tz2test::putItem(tree, item, content); }
    bool parentThere(const std::wstring& path) const
    {
        const size_t slash = path.rfind(L'/');
        return slash == std::wstring::npos || (has(path.substr(0, slash)) && tree.at(path.substr(0, slash)) == kFolder);
    }
    bool binItem(const std::wstring& path)
    {
        if (!has(path)) return false;
        bin.push_back(BinEntry{path, take(path)});
        return true;
    }
    bool restore(const std::wstring& path)
    {
        if (has(path) || !parentThere(path)) return false;
        for (size_t i = bin.size(); i-- > 0;)
            if (bin[i].path == path) {
                put(path, bin[i].content);
                bin.erase(bin.begin() + long(i));
                return true;
            }
        return false;
    }
    bool move(const std::wstring& from, const std::wstring& to)
    {
        if (!has(from) || has(to) || !parentThere(to)) return false;
        put(to, take(from));
        return true;
    }
    // One op of a replay: forward does the change again, back undoes it.
    bool apply(const ModelOp& op, bool back)
    {
        switch (op.kind) {
        case ModelOp::Create:
            return back ? binItem(op.from) : restore(op.from);
        case ModelOp::Delete:
            return back ? restore(op.from) : binItem(op.from);
        case ModelOp::Move:
            return back ? move(op.to, op.from) : move(op.from, op.to);
        }
        return false;
    }
    // A replay stands whole, or is undone by the ops it did, last first.
    bool replay(const std::vector<ModelOp>& ops, bool back)
    {
        std::vector<size_t> done;
        for (size_t n = 0; n < ops.size(); ++n) {
            const size_t i = back ? ops.size() - 1 - n : n;
            if (!apply(ops[i], back)) {
                for (size_t k = done.size(); k-- > 0;) apply(ops[done[k]], !back);
                return false;
            }
            done.push_back(i);
        }
        return true;
    }
    void push(std::vector<ModelOp> ops)
    {
        steps.resize(current);
        steps.push_back(std::move(ops));
        ++current;
    }
    // The lowest free copy name of `name` in `folder` ("" the desktop).
    std::wstring copyName(const std::wstring& folder, const std::wstring& name) const
    {
        const size_t dot = name.rfind(L'.');
        const std::wstring extension = dot == std::wstring::npos ? L"" : name.substr(dot);
        std::wstring stem = name.substr(0, name.size() - extension.size());
        const size_t word = stem.find(L" - Copy");
        if (word != std::wstring::npos) stem.erase(word);
        for (int n = 1;; ++n) {
            const std::wstring candidate = stem + L" - Copy " + std::to_wstring(n) + extension;
            if (!has(folder.empty() ? candidate : folder + L"/" + candidate)) return candidate;
        }
    }
    std::vector<std::wstring> topLevel(bool folders, bool others) const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : tree)
            if (entry.first.find(L'/') == std::wstring::npos && (entry.second == kFolder ? folders : others))
                names.push_back(entry.first);
        return names;
    }
};

TEST_F(BinCommandsTest, SeededModelKeepsTreeIconsBinAndTokensInAgreement)
{
    const unsigned seeds[] = {5u, 3355525625u, 672652530u, 532805251u, 284910856u, std::random_device{}()};
    for (unsigned seed : seeds) {
        std::printf("file commands model seed %u\n", seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        auto pick = [&](size_t count) { return size_t(random() % count); };

        m_Tarvek.reset();
        emptyFolder(m_Folders->user);
        emptyFolder(m_Desktop);
        m_Tag = " s" + std::to_string(seed) + "-" + std::to_string(GetTickCount());
        const std::wstring tag(m_Tag.begin(), m_Tag.end());
        Model model;
        int tokens = 0;
        auto newToken = [&] { return "token-" + m_Tag + "-" + std::to_string(tokens++); };
        for (const std::wstring& name : {L"a" + tag + L".txt", L"b" + tag + L".txt"}) {
            model.tree[name] = newToken();
            writeText(desk(name), model.tree[name]);
        }
        model.tree[L"F" + tag] = kFolder;
        ASSERT_TRUE(CreateDirectoryW(desk(L"F" + tag).c_str(), nullptr));
        start();
        model.push({});

        std::map<std::string, int> tally;
        for (int stepNumber = 0; stepNumber < 60; ++stepNumber) {
            SCOPED_TRACE(testing::Message() << "step " << stepNumber);
            const size_t action = pick(13);
            std::string what;
            std::vector<ModelOp> ops; // of a command
            bool command = true;
            std::wstring message;
            const std::vector<std::wstring> items = model.topLevel(true, true);
            const std::vector<std::wstring> folders = model.topLevel(true, false);
            if (action <= 2) { // new folder, file or shortcut; now and then a name taken meanwhile or a failure
                const std::wstring stem = (action == 0   ? L"New folder"
                                           : action == 1 ? L"New file"
                                                         : L"New shortcut") +
                                          tag;
                const std::wstring extension = action == 0 ? L"" : action == 1 ? L".txt" : L".lnk";
                std::wstring name = model.copyName(L"", stem + extension);
                const size_t twist = pick(6);
                if (twist == 0 && action < 2) { // another program takes the name first
                    const std::string theirs = newToken();
                    m_Shell.raceToken = theirs;
                    model.tree[name] = theirs;
                    name = model.copyName(L"", stem + extension);
                    what = "taken meanwhile, ";
                } else if (twist == 1) {
                    m_Recording.failCall(m_Recording.calls().size());
                    message = L"createfailed";
                    what = "failing, ";
                }
                if (action == 0) m_Tarvek->files().newFolder();
                if (action == 1) {
                    m_Tarvek->files().setFileTypeExtensions({L"txt"});
                    m_Tarvek->files().newFile(0);
                }
                if (action == 2) m_Tarvek->files().newLink();
                what += action == 0 ? "new folder" : action == 1 ? "new file" : "new shortcut";
                if (twist != 1) {
                    model.tree[name] = action == 0 ? kFolder : action == 1 ? newToken() : kShortcut;
                    if (action == 1) writeText(desk(name), model.tree[name]);
                    ops.push_back(ModelOp{ModelOp::Create, name, L""});
                }
                if (twist == 0) resync();
            } else if (action == 3) { // rename
                if (items.empty()) continue;
                const std::wstring name = items[pick(items.size())];
                const size_t dot = name.rfind(L'.');
                const std::wstring target = L"R" + tag + L" " + std::to_wstring(stepNumber) +
                                            (dot == std::wstring::npos ? L"" : name.substr(dot));
                ASSERT_NE(iconOf(desk(name)), nullptr);
                ASSERT_TRUE(iconOf(desk(name))->rename(target));
                model.move(name, target);
                ops.push_back(ModelOp{ModelOp::Move, name, target});
                what = "rename";
            } else if (action <= 5) { // into a folder, or with Ctrl a copy there; now and then failing
                if (folders.empty() || items.size() < 2) continue;
                const std::wstring folder = folders[pick(folders.size())];
                std::wstring name = items[pick(items.size())];
                if (name == folder) continue;
                const bool copy = action == 5;
                const bool fail = pick(5) == 0;
                const std::wstring target =
                    folder + L"/" + (model.has(folder + L"/" + name) ? model.copyName(folder, name) : name);
                // What would not fit below the target (MAX_PATH) is refused.
                size_t longest = desk(target).size();
                for (const auto& entry : model.tree)
                    if (Model::isBelow(entry.first, name))
                        longest = std::max(longest, desk(target).size() + entry.first.size() - name.size());
                const bool tooLong = longest > 259;
                if (tooLong) {
                    message = L"pathtoolong";
                } else if (fail) {
                    m_Recording.failCall(m_Recording.calls().size());
                    message = L"movefailed";
                } else if (copy) {
                    const Tree copied = model.take(name);
                    model.put(name, copied);
                    model.put(target, copied);
                } else {
                    model.move(name, target);
                    ops.push_back(ModelOp{ModelOp::Move, name, target});
                }
                ASSERT_NE(iconOf(desk(name)), nullptr);
                mark({iconOf(desk(name))});
                m_Tarvek->files().moveMarkedIntoFolder(desk(folder), copy);
                what = std::string(copy ? "copy" : "move") + (tooLong ? " too deep" : fail ? " failing" : "");
            } else if (action <= 7) { // delete; now and then failing, or a file held open
                if (items.empty()) continue;
                const std::wstring name = items[pick(items.size())];
                const size_t twist = pick(4);
                HANDLE held = INVALID_HANDLE_VALUE;
                if (twist == 0) {
                    m_Recording.failCall(m_Recording.calls().size());
                    what = "delete failing";
                } else if (twist == 1 && model.tree[name] != kFolder) {
                    held = CreateFileW(desk(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                       nullptr);
                    what = "delete of a file held open";
                } else {
                    what = "delete";
                }
                ASSERT_NE(iconOf(desk(name)), nullptr);
                mark({iconOf(desk(name))});
                {
                    // Should the shell ask to delete it for good: no.
                    const QuestionAnswerer answerer(IDNO);
                    m_Tarvek->files().deleteMarkedIcons();
                    if (answerer.answered() > 0) what += " (asked)";
                }
                if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
                // The model follows the disk: a held file may go all the same.
                if (tz2::pathExists(desk(name))) {
                    message = L"deletefailed";
                } else {
                    model.binItem(name);
                    ops.push_back(ModelOp{ModelOp::Delete, name, L""});
                    if (held != INVALID_HANDLE_VALUE) what += " (gone all the same)";
                }
            } else if (action == 8) { // another program restores an item
                std::vector<std::wstring> names;
                for (const BinEntry& entry : model.bin)
                    if (!model.has(entry.path)) names.push_back(entry.path);
                if (names.empty()) continue;
                const std::wstring name = names[pick(names.size())];
                ASSERT_EQ(m_Look.restore(desk(name)), FileOutcome::Done);
                // It takes the newest by date: the model follows the content.
                Tree back;
                readTree(m_Desktop, L"", back);
                Tree item;
                for (const auto& entry : back)
                    if (entry.first == name || Model::isBelow(entry.first, name))
                        item[entry.first.substr(name.size())] = entry.second;
                bool found = false;
                for (size_t i = model.bin.size(); i-- > 0 && !found;)
                    if (model.bin[i].path == name && model.bin[i].content == item) {
                        model.put(name, item);
                        model.bin.erase(model.bin.begin() + long(i));
                        found = true;
                    }
                ASSERT_TRUE(found) << "an item came back that the bin did not hold: " << tz2::toNarrow(name);
                resync();
                command = false;
                what = "outside restore";
            } else if (action <= 11) { // undo or redo
                const bool back = action <= 10;
                const bool possible = back ? model.current > 1 : model.current < model.steps.size();
                if (back)
                    m_Tarvek->layout().undoLayout();
                else
                    m_Tarvek->layout().redoLayout();
                if (!possible) {
                    message = back ? L"nooptoundo" : L"noredoop";
                } else {
                    const size_t index = back ? model.current - 1 : model.current;
                    const bool replayed = model.replay(model.steps[index], back);
                    if (replayed) model.current = back ? model.current - 1 : model.current + 1;
                    message = replayed ? (back ? L"undo" : L"redo") : (back ? L"undofailed" : L"redofailed");
                }
                command = false;
                what = back ? "undo" : "redo";
            } else { // a restart
                restart();
                model.push({});
                command = false;
                what = "restart";
            }
            ++tally[what];

            if (command) {
                // The records are the model's ops, and the step is saved.
                std::vector<FileOperationRecord> forward, backward;
                for (const ModelOp& op : ops) {
                    const std::wstring from = desk(op.from), to = desk(op.to);
                    if (op.kind == ModelOp::Create) {
                        forward.push_back(*FileOperationRecord::makeRestore(from));
                        backward.push_back(*FileOperationRecord::makeDelete(from));
                    } else if (op.kind == ModelOp::Delete) {
                        forward.push_back(*FileOperationRecord::makeDelete(from));
                        backward.push_back(*FileOperationRecord::makeRestore(from));
                    }
                }
                const FileOperationLists& lists = m_Tarvek->layout().state().m_Ops;
                ASSERT_EQ(lists.m_ForwardOps.size(), ops.size())
                    << what << ": " << tz2::toNarrow(m_Tarvek->takeMessage());
                for (size_t i = 0, bin = 0; i < ops.size(); ++i) {
                    const FileOperationRecord& record = lists.m_ForwardOps[i];
                    if (ops[i].kind == ModelOp::Move) {
                        EXPECT_TRUE(isSamePath(record.getSource(), desk(ops[i].from))) << what;
                        EXPECT_TRUE(isSamePath(record.getTarget(), desk(ops[i].to))) << what;
                    } else {
                        EXPECT_EQ(record, forward[bin]) << what;
                        EXPECT_EQ(lists.m_BackOps[i], backward[bin]) << what;
                        ++bin;
                    }
                }
                m_Tarvek->layout().markLayoutChanged();
                ASSERT_TRUE(m_Tarvek->layout().flushLayout());
                model.push(ops);
            }
            EXPECT_EQ(m_Tarvek->takeMessage(), message) << what;

            // The tree, one icon per item and none without, the model's
            // deletions in the bin, and every token somewhere.
            const Tree disk = treeOf(m_Desktop);
            ASSERT_EQ(disk, model.tree) << what;
            std::set<std::wstring> iconNames;
            for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons) {
                if (!icon->isFileSystemItem()) continue;
                const std::wstring& path = icon->getFile().getFullPath();
                EXPECT_TRUE(iconNames.insert(lastComponent(path)).second) << "two icons of " << tz2::toNarrow(path);
                EXPECT_TRUE(isSamePath(parentPart(path), m_Desktop)) << tz2::toNarrow(path);
            }
            const std::vector<std::wstring> top = model.topLevel(true, true);
            EXPECT_EQ(iconNames, std::set<std::wstring>(top.begin(), top.end())) << what;
            std::map<std::wstring, size_t> expected;
            for (const BinEntry& entry : model.bin) ++expected[pathKey(desk(entry.path))];
            EXPECT_EQ(binCounts(tag), expected) << what;
            std::set<std::string> seen;
            for (const auto& entry : disk) seen.insert(entry.second);
            const std::wstring trash = tz2test::privateTrashFolder();
            ASSERT_FALSE(trash.empty());
            for (const auto& entry : treeOf(trash + L"/files")) seen.insert(entry.second);
            for (int n = 0; n < tokens; ++n) {
                const std::string token = "token-" + m_Tag + "-" + std::to_string(n);
                EXPECT_TRUE(seen.count(token)) << token << " is lost";
            }
        }
        for (const auto& entry : tally) std::printf("  %s: %d\n", entry.first.c_str(), entry.second);
    }
}

} // namespace
