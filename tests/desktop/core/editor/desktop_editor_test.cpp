// The desktop's scene editor alone, on a stand-in window that records what
// the editor asks of it: the dialogs owned by the window it names, the loop
// kept running and the tree's menu row checked while the tree is open, the
// desktop brought back when a dialog ends, the keys' save and load through
// the file choosers, and the listener that marks the render lists dirty only
// while it is registered.
#include "desktop/core/editor/DesktopEditor.h"

#include "editor/EditorTestSupport.h"
#include "fund/io/file/Filename.h"
#include "fund/object/Node.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"
#include "support/RecordingSceneHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What the editor asked of the window, in order.
struct WindowStandIn {
    // Both roots get distinct names, so an object read back from a file or listed in a tree can be
    // told apart by name.
    WindowStandIn()
    {
        rendered = tz2::makePtr<tz2::Node>();
        rendered->setName(L"RenderedNode");
        notRendered = tz2::makePtr<tz2::Node>();
        notRendered->setName(L"NotRenderedNode");
        window = editortest::makeSceneWindow();
    }
    ~WindowStandIn()
    {
        if (window) DestroyWindow(window);
    }

    EditorCalls calls()
    {
        EditorCalls made;
        made.renderedRoot = [this] { return rendered.get(); };
        made.notRenderedRoot = [this] { return notRendered.get(); };
        made.sceneWindow = [this] { return window; };
        made.dialogInstance = [] { return HINSTANCE(nullptr); };
        made.keepRunning = [this] { asked.push_back(L"keep running"); };
        // The flag becomes two different entries, so switching the row on and off can be counted
        // separately.
        made.checkObjectTreeRow = [this](bool shown) { asked.push_back(shown ? L"tree row on" : L"tree row off"); };
        made.restoreAboveDesktop = [this] { asked.push_back(L"restore"); };
        made.renderFrame = [this] { asked.push_back(L"render"); };
        return made;
    }
    int count(const wchar_t* call) const { return int(std::count(asked.begin(), asked.end(), std::wstring(call))); }

    tz2::PtrOf<tz2::Node> rendered;
    tz2::PtrOf<tz2::Node> notRendered;
    HWND window = nullptr;
    std::vector<std::wstring> asked;
};

struct EditorAlone : ::testing::Test {
    // Runs after the members are built, the editor included, but before a test body opens its
    // first dialog.
    EditorAlone() { editortest::initControls(); }

    WindowStandIn window;
    tz2test::RecordingSceneHost sceneHost;
    // Handed to the editor, which turns it on when the dialogs open; the first test reads it back
    // here.
    bool animating = false;
    DesktopDialogs dialogs;
    // Declared last because it is built from the members above. Members are destroyed in reverse
    // order, so the editor goes first, while its window, scene host and dialogs still exist.
    DesktopEditor editor{window.calls(), sceneHost, animating, dialogs};
};

TEST_F(EditorAlone, TheKeyWOpensTheThreeDialogsOwnedByTheSceneWindowAndTheirEndsAreAsked)
{
    editor.openSceneEditor();
    // The repeat has to find the three dialogs already open: a count of 2 below would mean that it
    // had created another set.
    editor.openSceneEditor();
    EXPECT_EQ(tz2test::countThreadWindowsTitled(L"Object Tree"), 1);
    EXPECT_EQ(tz2test::countThreadWindowsTitled(L"Add Object"), 1);
    EXPECT_EQ(tz2test::countThreadWindowsTitled(L"Edit Object"), 1);
    ASSERT_TRUE(editor.isObjectTreeDialogOpen());
    ASSERT_NE(editor.getObjectTreeDialog(), nullptr);
    EXPECT_EQ(GetWindow(editor.getObjectTreeDialog(), GW_OWNER), window.window);
    EXPECT_EQ(GetWindow(dialogs.m_hAddObjectDialog, GW_OWNER), window.window);
    EXPECT_TRUE(dialogs.m_bAddObjectDialogOpen);
    EXPECT_TRUE(dialogs.m_bEditObjectDialogOpen);
    EXPECT_GE(window.count(L"keep running"), 1) << "the Add dialog keeps the loop running";
    EXPECT_TRUE(animating);
    EXPECT_EQ(window.count(L"tree row on"), 1) << "the second W only brings the tree to the front";
    EXPECT_EQ(window.count(L"tree row off"), 0);
    EXPECT_EQ(TreeView_GetCount(editor.editor().objectTree().getTree()), 2u) << "both of the window's roots";

    // Opening may already have asked for a restore, so only the requests made from here on are
    // compared: one for each of the three closing calls.
    const int restoresBefore = window.count(L"restore");
    editor.onObjectTreeDialogClosed();
    EXPECT_FALSE(editor.isObjectTreeDialogOpen());
    EXPECT_EQ(editor.getObjectTreeDialog(), nullptr);
    EXPECT_EQ(window.count(L"tree row off"), 1);
    editor.onAddObjectDialogClosed();
    editor.onEditObjectDialogClosed();
    EXPECT_FALSE(dialogs.m_bAddObjectDialogOpen);
    EXPECT_FALSE(dialogs.m_bEditObjectDialogOpen);
    EXPECT_EQ(window.count(L"restore"), restoresBefore + 3) << "each ended dialog hands the desktop back";
    EXPECT_EQ(window.count(L"render"), 0) << "no chooser opened";
}

TEST_F(EditorAlone, TheKeysSAndLSaveTheSelectedObjectAndLinkAFileThroughTheChoosers)
{
    // Both choosers answer with this one path, so the load further down reads what the save wrote.
    const std::wstring file = tz2test::makeTempFolder(L"desktopeditor") + L"/saved.qv";
    int saves = 0, loads = 0;
    editor.setFileChoosers(
        [&](std::wstring& path) {
            ++saves;
            path = file;
            return true;
        },
        [&](std::wstring& path) {
            ++loads;
            path = file;
            return true;
        });
    // Renamed before the save, so that finding this name in the file proves which root was
    // written.
    window.notRendered->setName(L"Kept");
    editor.openObjectTreeDialog();
    HWND tree = editor.editor().objectTree().getTree();
    // The first top-level row is the root that is not rendered, as the name read back from the
    // file confirms.
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    editor.saveSelectedObject();
    EXPECT_EQ(saves, 1);
    tz2::Ptr loaded(tz2::Object::loadFromFile(tz2::Filename(file.c_str())));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getName(), L"Kept");

    // Closed before the load, so that no tree selection can supply the parent. The rendered root
    // has no children until then, which makes the loaded object its only one.
    editor.onObjectTreeDialogClosed();
    editor.loadAndLinkObjectFile();
    EXPECT_EQ(loads, 1);
    std::vector<tz2::Object*> children;
    window.rendered->getLinks(tz2::links::Child(), children);
    ASSERT_EQ(children.size(), 1u) << "linked into the rendered root with the tree closed";
    EXPECT_EQ(children.front()->getName(), L"Kept");
    EXPECT_EQ(window.count(L"render"), 0) << "the test's choosers open no dialog";
}

TEST_F(EditorAlone, TheRenderListsAreMarkedOnANewCurrentObjectOnlyWhileTheListenersListen)
{
    tz2::ObjectManager& manager = tz2::ObjectManager::instance();
    // The manager is one instance for the whole process and may already have listeners, so the
    // test compares against this count instead of zero.
    const int listenersBefore = manager.getListenerCount();
    tz2::Ptr object(new tz2::Object);
    // Tells whether the count of invalidations rose, not by how much. Ending on no current object
    // gives each call the same starting point, so setting the same object again is a real change.
    auto marksOnSelection = [&] {
        const int before = sceneHost.getInvalidationCount();
        manager.setCurrentObject(object.get());
        manager.setCurrentObject(nullptr);
        return sceneHost.getInvalidationCount() > before;
    };
    EXPECT_FALSE(marksOnSelection()) << "no listener yet";
    editor.registerEditorListeners();
    editor.registerEditorListeners(); // once only
    // Two registrations still add 3 listeners; 6 would mean that the second call had registered
    // them again.
    EXPECT_EQ(manager.getListenerCount(), listenersBefore + 3);
    EXPECT_TRUE(marksOnSelection());
    EXPECT_TRUE(marksOnSelection()) << "every time";
    editor.removeEditorListeners();
    EXPECT_EQ(manager.getListenerCount(), listenersBefore);
    EXPECT_FALSE(marksOnSelection());
    {
        // The first editor's listeners are already gone, so the 3 counted here belong to this one
        // alone. The block ends its life without a call to removeEditorListeners, leaving the
        // removal to the destructor.
        DesktopEditor second(window.calls(), sceneHost, animating, dialogs);
        second.registerEditorListeners();
        EXPECT_EQ(manager.getListenerCount(), listenersBefore + 3);
    }
    EXPECT_EQ(manager.getListenerCount(), listenersBefore) << "the destructor takes its listeners away";
    EXPECT_FALSE(marksOnSelection()) << "no listener of a deleted editor is left";
    manager.reset();
}

} // namespace
