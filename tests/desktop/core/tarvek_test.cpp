// The application object without a desktop: construction defaults, the one
// instance, the class record, the small helpers of the class.
#include "support/TarvekFixture.h"

#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadCheckDepth.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/core/shell/UpdateCheck.h"
#include "desktop/items/LabelPictureWorker.h"
#include "desktop/items/ListenToDir.h"
#include "fund/object/Node.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tz2test::TestTarvek;

TEST(Tarvek, MadeAndDeletedWithoutInitStartsNothingAndLeavesNoInstance)
{
    EXPECT_EQ(Tarvek::getInstance(), nullptr);
    auto tarvek = std::make_unique<TestTarvek>();
    EXPECT_EQ(Tarvek::getInstance(), tarvek.get());
    EXPECT_EQ(tz2::getApplication(), tarvek.get());
    ThreadCheckVersion* check = tarvek->workers().m_ThreadCheckVersion;
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isRunning());
    EXPECT_EQ(check->getLastOutcome(), ThreadCheckVersion::Outcome::NotRun);
    const WorkerThreads& workers = tarvek->workers();
    ASSERT_NE(workers.m_ThreadLoadData, nullptr);
    ASSERT_NE(workers.m_ListenToDir, nullptr);
    EXPECT_FALSE(workers.m_ThreadLoadData->isRunning());
    EXPECT_FALSE(workers.m_ListenToDir->isRunning());
    // The depth check: made with the others, in the set that stops them,
    // never started.
    ASSERT_NE(workers.m_ThreadCheckDepth, nullptr);
    // The label painter: in the set too, its thread not started before the
    // first labels are let go.
    ASSERT_NE(workers.m_LabelPainter, nullptr);
    EXPECT_FALSE(workers.m_LabelPainter->isRunning());
    EXPECT_EQ(workers.m_Set.size(), 5u);
    EXPECT_EQ(workers.m_ThreadCheckDepth->getThreadId(), 0u);
    EXPECT_TRUE(workers.m_ThreadCheckDepth->join(0)) << "never started counts as ended";
    EXPECT_EQ(workers.m_TextureCache->size(), 0u);
    EXPECT_FALSE(tarvek->workers().startPictureLoader(tarvek->getRenderer(), WorkerWake(tarvek->getHelperHwnd())))
        << "no renderer before init";
    EXPECT_FALSE(tarvek->trayIcon().isWanted());
    tarvek.reset();
    EXPECT_EQ(Tarvek::getInstance(), nullptr) << "no dangling instance after the delete";
    EXPECT_EQ(tz2::getApplication(), nullptr);
}

TEST(Tarvek, SettingsHoldTheirConstructionDefaults)
{
    TestTarvek tarvek;
    const DesktopSettings& s = tarvek.settings();
    EXPECT_EQ(s.m_ThemeDirectory, L"Default");
    EXPECT_EQ(s.m_fKeyShortcutOffset, 7.0f);
    EXPECT_TRUE(s.m_bMouseOpensSelection);
    EXPECT_TRUE(s.m_bBarOpenedAtStartup);
    EXPECT_FALSE(s.m_bShowHelp);
    EXPECT_EQ(s.m_iMaxHistoryEntry, 50);
    EXPECT_EQ(s.m_fSelectionRectFadingOut, 0.5f);
    EXPECT_EQ(s.m_fDepthFadingIn, 0.0001f);
    EXPECT_EQ(tarvek.edgeBand(), 0.0007f);
    EXPECT_EQ(tarvek.menuFadeTime(), 0.25f);
    EXPECT_EQ(tarvek.layout().state().m_CurrentSnapshotName, L"notset");
    EXPECT_EQ(tarvek.views().m_SceneBounds.right, 1.0f);
    EXPECT_EQ(tarvek.views().m_DesktopView.zoomX, 1.0f);
    EXPECT_EQ(tarvek.views().m_fFocalDepth, 0.05f);
    EXPECT_EQ(tarvek.colors().m_ColorMenu, tz2::ColorRGBAUChar(178, 178, 178, 255));
    EXPECT_EQ(tarvek.colors().m_ColorTopBar, tz2::ColorRGBAUChar(150, 150, 150, 255));
    EXPECT_EQ(tarvek.iconIds().m_iNextIconId, 0);
    EXPECT_EQ(tarvek.dialogs().m_hAboutDialog, nullptr);
}

TEST(Tarvek, ClassRecordIsTarvekOnTheWindowApplication)
{
    TestTarvek tarvek;
    EXPECT_EQ(tarvek.getRtti()->getName(), "Tarvek");
    EXPECT_TRUE(tarvek.isKindOf(Tarvek::classRtti()));
    EXPECT_TRUE(tarvek.isKindOf(tz2::WindowApplication::classRtti()));
    EXPECT_TRUE(tarvek.isExactly(Tarvek::classRtti()));
    EXPECT_FALSE(tarvek.isExactly(tz2::WindowApplication::classRtti()));
    EXPECT_FALSE(tarvek.isKindOf(tz2::Node::classRtti()));
}

TEST(Tarvek, FindWideChar)
{
    const wchar_t text[] = L"abcab";
    struct Case {
        const char* name;
        wchar_t c;
        size_t count;
        const wchar_t* expected;
    } cases[] = {
        {"count 0", L'a', 0, nullptr},
        {"first of two", L'b', 5, text + 1},
        {"at the last counted place", L'c', 3, text + 2},
        {"beyond the count", L'c', 2, nullptr},
        {"none", L'z', 5, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(Tarvek::findWideChar(text, c.c, c.count), c.expected) << c.name;
    EXPECT_EQ(Tarvek::findWideChar(nullptr, L'a', 3), nullptr);
}

TEST(Tarvek, ClipboardChangeInTheBackgroundSwitchesTheNextPaste)
{
    TestTarvek tarvek;
    tarvek.setActive(false);
    tarvek.onClipboardUpdate();
    EXPECT_TRUE(tarvek.pasteFromSystemClipboard());
    tarvek.setActive(true);
    tarvek.onClipboardUpdate();
    EXPECT_FALSE(tarvek.pasteFromSystemClipboard());
}

TEST(Tarvek, LayoutChangeKeepsTheLoopRunningAndRestartsTheTimer)
{
    TestTarvek tarvek;
    tarvek.setKeepRunning(false);
    tarvek.layout().markLayoutChanged();
    EXPECT_TRUE(tarvek.layout().state().m_bLayoutChanged);
    EXPECT_TRUE(tarvek.isKeepRunning());
    EXPECT_TRUE(tarvek.layout().state().m_LayoutChangeTimer.isRunning());
}

} // namespace
