// The application's twelve popup menus: what their frames read of the
// application, and the menus before their rows exist.
#include "support/TarvekFixture.h"

#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tz2test::TestTarvek;

TEST(PopupMenus, FramesReadTheApplicationsClockButtonColoursAndBar)
{
    TestTarvek tarvek;
    PopupMenuHost& host = tarvek.menuHost();
    tarvek.clock().setSource([] { return 12.5; });
    EXPECT_EQ(host.now(), 12.5);
    tarvek.clock().setSource(nullptr);
    EXPECT_LT(host.now(), 12.5) << "back on the engine's clock";
    EXPECT_EQ(host.getFadeTime(), 0.25f);

    tarvek.input().m_bLeftDown = true;
    EXPECT_TRUE(host.isLeftDown());
    tarvek.colors().m_ColorMenuOver = tz2::ColorRGBAUChar(1, 2, 3, 255);
    EXPECT_EQ(host.getColors().m_ColorMenuOver, tz2::ColorRGBAUChar(1, 2, 3, 255));
    tarvek.labelFont().m_FaceInUse = L"Verdana";
    EXPECT_EQ(host.getFontFace(), L"Verdana") << "the face the label font was made in";
    EXPECT_EQ(host.getBar(), nullptr);
    tarvek.scene().m_pBar = tz2::makePtr<tz2::Node>();
    EXPECT_EQ(host.getBar(), tarvek.scene().m_pBar.get());

    tarvek.setKeepRunning(false);
    host.markAnimating();
    EXPECT_TRUE(tarvek.isAnimating());
    EXPECT_FALSE(tarvek.isKeepRunning());
    host.keepRunning();
    EXPECT_TRUE(tarvek.isKeepRunning());
}

// Until each menu brings its rows, every menu builds its panel (without
// asking for a language group the files may lack) and none of those opens.
TEST(PopupMenus, MenusWithoutTheirRowsBuildAndStayClosed)
{
    tz2test::RecordingRenderer renderer(1000, 800);
    renderer.addRef();
    tz2test::RecordingSceneHost sceneHost(&renderer, nullptr);
    TestTarvek tarvek;
    tarvek.popupMenus().buildAddMenu();
    EXPECT_FALSE(tarvek.menus()[PopupMenuId::Add].isBuilt()) << "no bar yet";

    tarvek.scene().m_pBar = tz2::makePtr<tz2::Node>();
    tarvek.menus().buildAll();
    std::vector<tz2::Object*> links;
    tarvek.scene().m_pBar->getLinks(tz2::tags::PropRenderingOperationDraw(), links);
    // Panel, shadow and bar of each, the rows of the menus that have them,
    // the bars that light a hit cell's partners and the rows' check markers.
    size_t expected = 0;
    for (int i = 0; i < kPopupMenuCount; ++i) {
        const PopupMenuDescription& menu = tarvek.menus()[PopupMenuId(i)].getDescription();
        expected += 3 + menu.rows.size() + size_t(menu.longestPartnerChain());
        for (const PopupMenuRow& row : menu.rows) expected += row.markerCondition != PopupMenuRow::None ? 1 : 0;
    }
    EXPECT_EQ(links.size(), expected);

    tarvek.menuRows().showAddMenu();
    tarvek.popupMenus().updateAddMenu();
    tarvek.popupMenus().trackAddMenu();
    EXPECT_FALSE(tarvek.popupMenus().isAddMenuOpen());
    EXPECT_FALSE(tarvek.popupMenus().isAnyPopupMenuOpen());
    EXPECT_EQ(tarvek.menus().firstOpen(PopupMenus::TrackOrder), PopupMenuId::Count);
}

} // namespace
