// The desktop's input bindings (one channel, 25 events, KeyChar left out)
// and the left double click's dispatch: which icon opens what through the
// shell seam (only files, folders and the two shell folders), and the modes
// it leaves instead.
#include "app/events/EventId.h"
#include "app/events/Manager.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A desktop whose shell opens are recorded in `opened` and answered from `refuses`. The tests put
// an icon under the pointer through the hover state, call `doubleClick` and read what reached the
// shell and what the centred message says.
class BindingDesktop : public tz2test::HeadlessTarvek {
public:
    // Targets in the order they were handed over, refused ones included, since the opener records
    // before it answers.
    std::vector<std::wstring> opened;
    // The shell refuses every open.
    bool refuses = false;
    tz2::Text message;

    bool setUpBindings()
    {
        // The opener, the message and the texts are put in place only once the base desktop
        // stands.
        if (!setUp()) return false;
        // The opener captures `this` and reads `refuses` when it is called, so a test may set the
        // flag after the set-up, but the desktop must stay at its address.
        setShellOpener([this](const std::wstring& target) {
            opened.push_back(target);
            return !refuses;
        });
        // The message writes into this text, which is where the refusal test reads it back.
        overlays().centredMessage().attach(&message, nullptr, nullptr);
        // A row is category, key and text, parted by tabs. The refusal test expects exactly the
        // "not opened" given here.
        return loadTexts(std::string(kIconTexts) + "info\topenfailed\tnot opened\n");
    }
    // Calls the handler directly, with no posted message and no event channel, so the dispatch
    // tests do not need `bindHandlers`.
    void doubleClick() { inputPart().onLeftButtonDoubleClick(tz2::EventId::MouseLeftDoubleClick, nullptr); }
    // Gives the icon a picture path although its kind stands for no file. If the dispatch handed
    // that path to the shell, it would turn up in `opened` and fail the case.
    Icon* scenePicture(IconKind kind) { return makeIcon(L"data/textures/colors/white.dds", kind); }
};

TEST(Bindings, TheChannelNormalHoldsTheTwentyFiveHandlers)
{
    BindingDesktop desktop;
    ASSERT_TRUE(desktop.setUpBindings());
    ASSERT_TRUE(desktop.inputPart().bindHandlers(desktop));
    const tz2::events::EventChannel* channel = desktop.findChannel("normal");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->getPriority(), 5);
    std::vector<int> ids;
    for (const auto& slot : channel->getSlots()) {
        // Exactly one listener for each event: a handler bound twice would run twice for one
        // message, and the slot count alone would not show it.
        EXPECT_EQ(slot->getListeners().size(), 1u) << slot->getId();
        ids.push_back(slot->getId());
    }
    EXPECT_EQ(ids.size(), 25u);
    // The count of 25 would still hold if one of these had taken another event's place, so their
    // absence is checked by id.
    for (int unbound :
         {tz2::EventId::KeyChar, tz2::EventId::PadAxisStart, tz2::EventId::PadAxisEnd, tz2::EventId::MouseLeftHeld})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), unbound), 0) << unbound;
    // The two ends of the slot list are pinned as well, so changing the order of the slots there
    // fails even with the right count.
    EXPECT_EQ(ids.front(), tz2::EventId::Command);
    EXPECT_EQ(ids.back(), tz2::EventId::PadButtonUp);
}

TEST(Bindings, LeftDoubleClickDispatch)
{
    // `arrange` is a plain function pointer, so its lambdas cannot capture: whatever a case needs
    // it must reach through the desktop it is given.
    struct Case {
        const char* name;
        // Arranges the desktop; answers the icon under the pointer.
        Icon* (*arrange)(BindingDesktop&);
        // The exact list of targets; an empty list means that the shell must not be asked at all.
        std::vector<std::wstring> opened;
        // Whether screen-space mode is on after the double click. Back-space mode has no such
        // field because it is expected off in every case.
        bool screenSpaceAfter;
    } cases[] = {
        {"a file opens its path with backslashes",
         [](BindingDesktop& d) { return d.makeIcon(L"C:/nowhere/letter.txt", IconKind::File); },
         {L"C:\\nowhere\\letter.txt"},
         false},
        {"the computer opens the computer folder",
         [](BindingDesktop& d) { return d.items().m_pComputerIcon = d.scenePicture(IconKind::Computer); },
         {L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
         false},
        {"a folder opens its path",
         [](BindingDesktop& d) { return d.makeIcon(L"C:/nowhere/Letters", IconKind::Folder); },
         {L"C:\\nowhere\\Letters"},
         false},
        {"a jump location opens nothing",
         [](BindingDesktop& d) { return d.scenePicture(IconKind::Jumper); },
         {},
         false},
        // Scene icons stand for no file: their pictures are never handed to
        // the shell.
        {"the origin opens nothing", [](BindingDesktop& d) { return d.scenePicture(IconKind::Origin); }, {}, false},
        {"a note opens nothing", [](BindingDesktop& d) { return d.scenePicture(IconKind::Text); }, {}, false},
        {"a group marker opens nothing",
         [](BindingDesktop& d) { return d.scenePicture(IconKind::GroupMarker); },
         {},
         false},
        {"the undo button opens nothing",
         [](BindingDesktop& d) { return d.scenePicture(IconKind::UndoButton); },
         {},
         false},
        {"the about button opens nothing",
         [](BindingDesktop& d) { return d.scenePicture(IconKind::AboutButton); },
         {},
         false},
        {"back-space mode is left, even over an icon",
         [](BindingDesktop& d) {
             // An openable file is hovered on purpose: leaving the mode uses up the double click,
             // so `opened` stays empty.
             d.spaces().m_bBackSpaceMode = true;
             return d.makeIcon(L"C:/nowhere/letter.txt", IconKind::File);
         },
         {},
         false},
        {"empty space leaves screen-space mode",
         [](BindingDesktop& d) {
             d.spaces().m_bScreenSpaceMode = true;
             // The cast gives the lambda the return type `Icon*`; a bare nullptr would be deduced
             // as `std::nullptr_t`, and the lambda would not convert to `arrange`.
             return static_cast<Icon*>(nullptr);
         },
         {},
         false},
        {"an icon in screen-space mode opens and the mode stays",
         [](BindingDesktop& d) {
             // The same mode as in the case before, but with an icon under the pointer: now the
             // icon takes the double click and the mode is left alone.
             d.spaces().m_bScreenSpaceMode = true;
             return d.makeIcon(L"C:/nowhere/letter.txt", IconKind::File);
         },
         {L"C:\\nowhere\\letter.txt"},
         true},
        {"the sorting circle holds it",
         [](BindingDesktop& d) {
             d.gestures().m_bSortingCircleShown = true;
             return d.makeIcon(L"C:/nowhere/letter.txt", IconKind::File);
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new desktop for each case, so modes, icons and recorded targets do not carry over.
        BindingDesktop desktop;
        ASSERT_TRUE(desktop.setUpBindings());
        // The hover result is set by hand, as no frame runs here that would pick the icon under a
        // pointer.
        desktop.hover().m_pHoveredIcon = c.arrange(desktop);
        desktop.doubleClick();
        EXPECT_EQ(desktop.opened, c.opened);
        EXPECT_FALSE(desktop.spaces().m_bBackSpaceMode);
        EXPECT_EQ(desktop.spaces().m_bScreenSpaceMode, c.screenSpaceAfter);
        // The flag must be down again once the handler has returned, also in the cases that open
        // nothing.
        EXPECT_FALSE(desktop.input().m_bOpeningByDoubleClick);
        EXPECT_FALSE(desktop.overlays().centredMessage().isShown()) << "opened: nothing to tell";
    }
}

// A double click whose open the shell refuses says so, as Enter and the
// menu's Open do; one for each of the three kinds the shell opens.
TEST(Bindings, ARefusedDoubleClickOpenSaysTheFileCouldNotBeOpened)
{
    using Arrange = Icon* (*)(BindingDesktop&);
    const Arrange arrangements[] = {
        [](BindingDesktop& d) { return d.makeIcon(L"C:/nowhere/letter.txt", IconKind::File); },
        [](BindingDesktop& d) { return d.makeIcon(L"C:/nowhere/Letters", IconKind::Folder); },
        [](BindingDesktop& d) { return d.items().m_pComputerIcon = d.scenePicture(IconKind::Computer); },
    };
    for (Arrange arrange : arrangements) {
        BindingDesktop desktop;
        ASSERT_TRUE(desktop.setUpBindings());
        // Set after the set-up; the opener sees it because it reads the member at the call.
        desktop.refuses = true;
        desktop.hover().m_pHoveredIcon = arrange(desktop);
        desktop.doubleClick();
        // Stops the test here if nothing was recorded, as the lines below index `opened[0]`.
        ASSERT_EQ(desktop.opened.size(), 1u);
        EXPECT_TRUE(desktop.overlays().centredMessage().isShown())
            << std::string(desktop.opened[0].begin(), desktop.opened[0].end());
        EXPECT_EQ(desktop.message.getText(), L"not opened");
    }
}

TEST(Bindings, JumpLocationDoubleClickLeavesNoIconMarked)
{
    BindingDesktop desktop;
    ASSERT_TRUE(desktop.setUpBindings());
    Icon* file = desktop.makeIcon(L"C:/nowhere/letter.txt", IconKind::File);
    file->setMarked(true);
    // A mark lives in two places, the icon's flag and this list. The test sets both and checks
    // both, since clearing just one would leave them at odds.
    desktop.items().m_MarkedIcons.push_back(file);
    desktop.hover().m_pHoveredIcon = desktop.scenePicture(IconKind::Jumper);
    desktop.doubleClick();
    EXPECT_TRUE(desktop.items().m_MarkedIcons.empty());
    EXPECT_FALSE(file->isMarked());
}

} // namespace
