// The real program under Wine, beside the shell stand-in, on a copy of the
// fixture desktop, started while another program holds the layout's history
// open (sharing reads only), so that no layout save goes through: the start
// says so with a centred message, and the save goes through once the file
// is let go.
#include "desktop/integration/RunningDesktop.h"

#include "desktop/items/LayoutStore.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using tz2test::Deadline;
using tz2test::DesktopFolders;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;
using tz2test::showsCentredMessage;
using tz2test::waitUntil;

TEST(LayoutNotSaved, AStartWhoseLayoutCannotBeSavedSaysSoUntilASaveGoesThrough)
{
    const Deadline deadline;
    const DesktopFolders folders(L"notsaved");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    {
        // The first start saves the layout, and says nothing.
        RunningDesktop orvide(folders, deadline);
        ASSERT_TRUE(orvide.waitUntilStarted());
        ASSERT_TRUE(orvide.waitUntilStill());
        EXPECT_FALSE(showsCentredMessage(orvide.screenshot()));
        EXPECT_TRUE(orvide.close());
    }
    const std::wstring history = folders.user + L"/config/" + kLayoutHistoryFileName;
    HANDLE held = CreateFileW(history.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RunningDesktop orvide(folders, deadline);
    ASSERT_TRUE(orvide.waitUntilStarted());
    EXPECT_TRUE(waitUntil(
        deadline, "the message on the screen", [&] { return showsCentredMessage(orvide.screenshot()); },
        [&] { return orvide.seen(); }));
    EXPECT_NE(folders.log().find("The layout is not saved"), std::string::npos) << folders.log();
    CloseHandle(held);
    EXPECT_TRUE(waitUntil(
        deadline, "the layout saved after the failed tries",
        [&] { return folders.log().find("The layout is saved after") != std::string::npos; },
        [&] { return folders.log(); }));
    EXPECT_TRUE(orvide.close());
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
