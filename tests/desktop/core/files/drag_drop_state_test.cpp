// The drop state's step for the move, copy or link menu's close: the waiting
// drop, its pending files and the menu's flag go; what other drops and the
// icon clipboard hold stays.
#include "desktop/core/files/DragDropState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DragDropState, ForgettingTheWaitingDropLetsGoOfItsFilesOnly)
{
    DragDropState state;
    int offered = 0;
    state.m_DropChoice.setHook([&offered](const FileDrop&) { ++offered; });
    FileDrop drop;
    drop.rightButton = true;
    state.m_DropChoice.offer(drop);
    ASSERT_EQ(offered, 1);
    ASSERT_TRUE(state.m_DropChoice.isPending());
    state.m_DroppedFiles = {L"C:/outside/a.txt", L"C:/outside/b.txt"};
    state.m_RefusedDrops = {L"C:/"};
    state.m_bDropAsksMenu = true;
    state.m_bUseDropPoint = true;
    state.m_bCutPending = true;

    state.forgetWaitingDrop();

    EXPECT_FALSE(state.m_DropChoice.isPending());
    EXPECT_TRUE(state.m_DroppedFiles.empty());
    EXPECT_FALSE(state.m_bDropAsksMenu);
    // The next right-button drop still reaches the menu.
    EXPECT_TRUE(state.m_DropChoice.hasHook());
    EXPECT_EQ(state.m_RefusedDrops, std::vector<std::wstring>{L"C:/"});
    EXPECT_TRUE(state.m_bUseDropPoint);
    EXPECT_TRUE(state.m_bCutPending);
}

} // namespace
