// The desktop's scene editor: the W key's three dialogs, one tree, the
// S key's save through the file-chooser seam, and the listeners: a new
// current object marks the render lists dirty, quit and the destructor take
// them away.
#include "support/TarvekFixture.h"

#include "fund/io/file/Filename.h"
#include "fund/object/Callback.h"
#include "fund/object/ObjectManager.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/camera/Camera.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>

namespace {

using tz2test::TestTarvek;

using tz2test::countThreadWindowsTitled;

TEST(TarvekEditor, WOpensTheThreeDialogsOnceAndOneTree)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    TestTarvek tarvek;
    tarvek.makeRootNodes();
    tarvek.setKeepRunning(false);
    tarvek.sceneEditor().openSceneEditor();
    tarvek.sceneEditor().openSceneEditor();
    EXPECT_EQ(countThreadWindowsTitled(L"Object Tree"), 1);
    EXPECT_EQ(countThreadWindowsTitled(L"Add Object"), 1);
    EXPECT_EQ(countThreadWindowsTitled(L"Edit Object"), 1);
    EXPECT_TRUE(tarvek.sceneEditor().isObjectTreeDialogOpen());
    EXPECT_NE(tarvek.sceneEditor().getObjectTreeDialog(), nullptr);
    EXPECT_TRUE(tarvek.dialogs().m_bAddObjectDialogOpen);
    EXPECT_TRUE(tarvek.dialogs().m_bEditObjectDialogOpen);
    EXPECT_TRUE(tarvek.isKeepRunning()) << "the Add dialog keeps the loop running";
    HWND tree = tarvek.editor().objectTree().getTree();
    EXPECT_EQ(TreeView_GetCount(tree), 2u) << "both roots";

    tarvek.sceneEditor().onObjectTreeDialogClosed();
    EXPECT_FALSE(tarvek.sceneEditor().isObjectTreeDialogOpen());
    EXPECT_EQ(tarvek.sceneEditor().getObjectTreeDialog(), nullptr);
    tarvek.sceneEditor().onAddObjectDialogClosed();
    EXPECT_FALSE(tarvek.dialogs().m_bAddObjectDialogOpen);
    // The Edit dialog stays open: the destructor closes it.
}

TEST(TarvekEditor, SSavesTheSelectedObjectThroughTheChooser)
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const std::wstring file = tz2test::makeTempFolder(L"tarveksave") + L"/root.qv";
    TestTarvek tarvek;
    tarvek.makeRootNodes();
    tarvek.setObjectFileChoosers(
        [&](std::wstring& path) {
            path = file;
            return true;
        },
        nullptr);
    tarvek.sceneEditor().openObjectTreeDialog();
    HWND tree = tarvek.editor().objectTree().getTree();
    TreeView_SelectItem(tree, TreeView_GetRoot(tree));
    tarvek.sceneEditor().saveSelectedObject();
    tz2::Ptr loaded(tz2::Object::loadFromFile(tz2::Filename(file.c_str())));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getName(), L"NotRenderedNode");
}

TEST(TarvekEditor, QuitAndTheDestructorTakeTheListenersAway)
{
    tz2::ObjectManager& manager = tz2::ObjectManager::instance();
    const int before = manager.getListenerCount();
    {
        TestTarvek first;
        first.sceneEditor().registerEditorListeners();
        first.sceneEditor().registerEditorListeners(); // once only
        EXPECT_EQ(manager.getListenerCount(), before + 3);
        first.quit();
        EXPECT_EQ(manager.getListenerCount(), before);
    }
    {
        TestTarvek second;
        second.sceneEditor().registerEditorListeners();
        EXPECT_EQ(manager.getListenerCount(), before + 3);
    }
    EXPECT_EQ(manager.getListenerCount(), before) << "no listener of a deleted desktop is left";
    tz2::Ptr object(new tz2::Object);
    manager.setCurrentObject(object.get()); // reaches no deleted editor
    manager.reset();
}

TEST(TarvekEditor, ANewCurrentObjectMarksTheRenderListsDirtyWhileTheListenersListen)
{
    tz2test::HeadlessTarvek tarvek;
    ASSERT_TRUE(tarvek.setUp());
    tz2::RenderingBlock* lists = tarvek.getRenderingBlock();
    ASSERT_NE(lists, nullptr);
    tz2::PtrOf<tz2::Camera> camera(new tz2::Camera);
    tz2::ObjectManager& manager = tz2::ObjectManager::instance();
    tz2::Ptr object(new tz2::Object);
    // Each step: clean lists, then a new current object.
    auto dirtiedBySelection = [&] {
        lists->fill(camera.get(), nullptr);
        EXPECT_FALSE(lists->isDirty());
        manager.setCurrentObject(object.get());
        return lists->isDirty();
    };
    EXPECT_FALSE(dirtiedBySelection()) << "no listener yet";
    tarvek.sceneEditor().registerEditorListeners();
    EXPECT_TRUE(dirtiedBySelection());
    EXPECT_TRUE(dirtiedBySelection()) << "every time";
    tarvek.sceneEditor().removeEditorListeners();
    EXPECT_FALSE(dirtiedBySelection());
    manager.reset();
}

} // namespace
