// The options, language and theme menus on a headless desktop with a
// recording renderer and time driven by hand: the switches' rows against
// config.ini, labels, previews and markers; the start-up marker against the
// shortcut file; the language and theme lists of a fixture program folder
// and the restart question, answered by a stand-in; the restart through the
// program entry's starter.
#include "app/ProgramEntry.h"
#include "app/window/Window.h"
#include "desktop/core/shell/StartupShortcut.h"
#include "desktop/core/shell/UpdateCheck.h"
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/core/frame/WorkerThreads.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/SettingsMenus.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using tz2test::RecordingTexture;

// Lines of group, key and text parted by tabs. The restart caption and question and the notice
// about the missing update server are compared word for word further down.
const char* const kMenuTexts = "options\tcolor\tColours\n"
                               "options\tfont\tFont\n"
                               "options\tlanguage\tLanguage\n"
                               "options\ttheme\tTheme\n"
                               "options\tstartatstartup\tStart with Windows\n"
                               "options\tshowfileext\tShow file extensions\n"
                               "options\tshowpicprev\tShow picture previews\n"
                               "options\tshowselrect\tShow selection plates\n"
                               "options\tshowhelp\tShow help\n"
                               "options\tcheckupdates\tCheck for updates\n"
                               "info\trestart\tRestart\n"
                               "info\trestarttext\tQuit now?\n"
                               "info\tnoupdatecheck\tNo update server\n";

// The user's config.ini as the program keeps it (keys of the menus, and
// [update] without a server).
const char* const kConfig = "[graphics]\r\n"
                            "language=english\r\n"
                            "themedirectory=Default\r\n"
                            "showpicpreview=0\r\n"
                            "showext=0\r\n"
                            "showselrect=0\r\n"
                            "showhelp=0\r\n"
                            "\r\n"
                            "[update]\r\n"
                            "checkatstartup=0\r\n"
                            "server=\r\n";

// The message box's stand-in: records each question, answers `answer`.
struct Question {
    std::wstring caption, text;
    int type;
};
// Global, as the message box hook is a plain function pointer. SetUp clears the questions but
// leaves g_answer alone, so a test that may be asked sets its answer first.
std::vector<Question> g_questions;
int g_answer = IDNO;
int askStandIn(const std::wstring& caption, const std::wstring& text, int type)
{
    g_questions.push_back({caption, text, type});
    return g_answer;
}

// Drives the three settings menus without a window: open shows a menu and runs its fade, click
// hovers a row and releases on it, and the rest reads markers and lists. Time moves solely through
// frameAt and open.
class OptionsTarvek : public HeadlessTarvek {
public:
    bool setUpMenus()
    {
        if (!setUp() || !loadTexts(std::string(kIconTexts) + kMenuTexts)) return false;
        // The clock reads the member on each query, so a test moves it by assigning time.
        clock().setSource([this] { return time; });
        // The size that pointAt uses to turn fractions into pixels; the expected panel sizes in
        // the list test divide by the same 1000 and 500.
        setClientArea(0, 0, 1000, 500);
        const std::wstring file = tz2test::programFolders().user + L"config.ini";
        // Written and loaded before the menus are built, so each test starts with the four
        // switches off and no update server. strlen leaves the terminating zero out of the file.
        if (!tz2::writeFile(file, kConfig, strlen(kConfig)) || !config().load(tz2::Filename(file.c_str())))
            return false;
        popupMenus().buildOptionsMenu();
        popupMenus().buildLanguageMenu();
        popupMenus().buildThemeMenu();
        return menus()[PopupMenuId::Options].isBuilt();
    }
    void frameAt(double seconds)
    {
        time = seconds;
        popupMenus().updateOptionsMenu();
        popupMenus().updateLanguageMenu();
        popupMenus().updateThemeMenu();
    }
    // Shown at the pointer and driven until fully open.
    void open(const std::function<void()>& show)
    {
        // Moves a second on, so that a fade still running from an earlier step has ended before
        // the menu is shown. The two frames after it lie 0.3 seconds apart, from the showing to
        // fully open.
        time += 1.0;
        show();
        const double start = time;
        frameAt(start);
        frameAt(start + 0.3);
    }
    void openOptions()
    {
        setPosition(300, 100);
        open([this] { popupMenus().showOptionsMenu(); });
    }
    PopupMenuFrame& menu(PopupMenuId id) { return menus()[id]; }
    // The pointer on the row's centre, then the hit test.
    void pointAt(PopupMenuId id, int row)
    {
        tz2::RectFloat r;
        // A failed ASSERT in a helper leaves just that helper, not the test. click therefore
        // checks the hovered row itself before it releases.
        ASSERT_TRUE(menu(id).getRowRect(row, r)) << "row " << row;
        setPosition(int((r.left + r.right) / 2 * 1000), int((r.top + r.bottom) / 2 * 500));
        menu(id).hover();
    }
    // A click on the row: the pointer on it, the release's menu stage.
    void click(PopupMenuId id, int row)
    {
        pointAt(id, row);
        // Without this check a release after a missed row could flip a different switch or do
        // nothing, and the test would fail much later with a misleading message.
        ASSERT_EQ(menu(id).getHoveredId(), row);
        bool handled = false;
        ASSERT_TRUE(popupMenus().releaseOnPopupMenu(handled));
    }
    // The pointer off every menu, then the options menu's hit test.
    void pointAway()
    {
        // The lower left corner, far from the point where openOptions shows the menu. A marker is
        // hidden while its row is hovered, so the tests move away before they read one.
        setPosition(5, 495);
        menu(PopupMenuId::Options).hover();
    }
    // For rows that have a marker, since the result of the search is used without a test for null.
    bool markerShown(int row) { return menu(PopupMenuId::Options).findRowMarker(row)->isVisible(); }
    // Points the language and theme lists at a folder made by the test. They are read again at the
    // next showing, so it may be changed between two showings.
    void setProgramFolder(const std::wstring& folder) { settingsMenus().m_ProgramFolder = folder; }
    // A reference to the live list, which changes when the menu is shown again. A name needed
    // after that has to be copied.
    const std::vector<std::wstring>& languageNames() const { return settingsMenus().m_LanguageNames; }
    const std::vector<std::wstring>& themeNames() const { return settingsMenus().m_ThemeNames; }

    double time = 0.0;
};

std::string userConfigBytes()
{
    std::vector<char> bytes;
    size_t size = 0;
    // A failed read gives an empty string. Two failed reads would compare equal, so the switch
    // test first makes sure that its saved bytes are not empty.
    if (!tz2::readWholeFile(tz2test::programFolders().user + L"config.ini", bytes, size)) return std::string();
    return std::string(bytes.data(), size);
}

// Reads the file from disk with an Ini of its own and not through the desk's loaded settings, so
// it proves that a choice was saved. "(none)" remains if the file or the group graphics is
// missing.
std::wstring userConfigValue(const wchar_t* key)
{
    tz2::Ini ini;
    const std::wstring file = tz2test::programFolders().user + L"config.ini";
    std::wstring value = L"(none)";
    if (ini.load(tz2::Filename(file.c_str())) && ini.selectGroup(L"graphics")) ini.getString(value, key);
    return value;
}

class OptionsMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.setUpMenus());
        g_questions.clear();
        // The hook is global to the process, so the former function is kept and put back in
        // TearDown for whatever test runs next.
        m_SavedBox = tz2::messageBoxFunction;
        tz2::messageBoxFunction = &askStandIn;
    }
    void TearDown() override { tz2::messageBoxFunction = m_SavedBox; }

    // Declared before the desk and so destroyed after it, which keeps COM available while the desk
    // is taken down.
    tz2test::ComScope com;
    OptionsTarvek t;
    tz2::MessageBoxFunc m_SavedBox = nullptr;
};

// Each switch is clicked on and off again within one opening of the menu. After the first click
// its value, key and marker are checked; after the second the file must have its old bytes.
TEST_F(OptionsMenuTest, EachSwitchToggledTwiceGivesBackTheSavedFileAndItsMarkerFollows)
{
    struct Case {
        const char* name;
        int row;
        const wchar_t* key;
        // A pointer to the member, so that one loop can read four different settings.
        bool DesktopSettings::*member;
    } cases[] = {
        {"file extensions", OptionsRowFileExt, L"showext", &DesktopSettings::m_bShowExt},
        {"picture previews", OptionsRowPicPreview, L"showpicpreview", &DesktopSettings::m_bShowPicPreview},
        {"selection plates", OptionsRowSelRect, L"showselrect", &DesktopSettings::m_bShowSelRect},
        {"help", OptionsRowHelp, L"showhelp", &DesktopSettings::m_bShowHelp},
    };
    const int switches[] = {OptionsRowFileExt, OptionsRowPicPreview, OptionsRowSelRect, OptionsRowHelp};
    // Brings the file into the form the program itself writes. The text written by the test might
    // differ from it in layout, and the comparison byte for byte would then fail for no good
    // reason.
    ASSERT_TRUE(t.shell().saveConfig());
    const std::string saved = userConfigBytes();
    ASSERT_FALSE(saved.empty());
    t.openOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.click(PopupMenuId::Options, c.row);
        EXPECT_TRUE(t.settings().*c.member);
        EXPECT_EQ(userConfigValue(c.key), L"1");
        EXPECT_TRUE(t.popupMenus().isOptionsMenuOpen()) << "a switch keeps the menu open";
        EXPECT_FALSE(t.markerShown(c.row)) << "hidden while its row is hovered";
        t.pointAway();
        // Exactly one marker may show, because the switches before this one were turned off again
        // at the end of their rounds.
        for (int row : switches) EXPECT_EQ(t.markerShown(row), row == c.row) << row;
        // The marker lies over its row's text, in the pressed bar's colour.
        tz2::RectFloat textRect;
        ASSERT_TRUE(t.menu(PopupMenuId::Options).getRowTextRect(c.row, textRect));
        const tz2::Sprite* marker = t.menu(PopupMenuId::Options).findRowMarker(c.row);
        EXPECT_EQ(marker->getUVPosSize(), textRect);
        // Guards the comparison above, which two empty rectangles would pass.
        EXPECT_GT(textRect.right - textRect.left, 0.0f);
        EXPECT_EQ(marker->getColor(),
                  tz2::ColorRGBAUChar(t.colors().m_ColorMenuMarked.r, t.colors().m_ColorMenuMarked.g,
                                      t.colors().m_ColorMenuMarked.b, 200));

        // The pointer was moved away for the marker checks; click puts it back on the row.
        t.click(PopupMenuId::Options, c.row);
        EXPECT_FALSE(t.settings().*c.member);
        EXPECT_EQ(userConfigBytes(), saved) << "byte for byte";
        t.pointAway();
        EXPECT_FALSE(t.markerShown(c.row));
    }
}

TEST_F(OptionsMenuTest, ExtensionsAndPreviewsFollowTheirSwitchesAndComeBack)
{
    ThreadLoadData& loader = *t.workers().m_ThreadLoadData;
    // Recording textures of the files, loaded when the file exists.
    class FileTextureMaker : public TextureMaker {
    public:
        // Stands in for the real texture loading and keeps the file name, by which the test tells
        // which picture an icon shows.
        tz2::Texture* makeTexture(const tz2::Filename& file, bool) override
        {
            auto* texture = new RecordingTexture(nullptr, file, false);
            texture->load();
            return texture;
        }
    };
    // Set before the loader starts, so that its thread finds this maker from the first picture on.
    loader.setTextureMaker(std::make_unique<FileTextureMaker>());
    ASSERT_TRUE(loader.start());
    const std::wstring folder = tz2test::makeTempFolder(L"optionsicons");
    const std::wstring photo = folder + L"/photo.jpg";
    ASSERT_TRUE(tz2::writeFile(photo, "jpg", 3));
    Icon* picture = t.makeIcon(photo, IconKind::File);
    // No such file is written. The label comes from the name alone, while the photo has to exist
    // for its preview to load.
    Icon* report = t.makeIcon(folder + L"/report.txt", IconKind::File);
    // Hands finished pictures to the icons until the loader is idle. After 10 seconds it gives up,
    // so that a stuck loader leads to a failed check and not to a test that hangs.
    auto settle = [&] {
        const ULONGLONG deadline = GetTickCount64() + 10000;
        for (;;) {
            t.workers().deliverLoadedPictures(t.items());
            if (!loader.isBusy() || GetTickCount64() > deadline) return;
            Sleep(1);
        }
    };
    auto shownPicture = [&] { return picture->getPictureSprite()->getTexture()->getFilename().getFullPath(); };
    auto label = [&](Icon* icon) {
        std::wstring name;
        icon->getDisplayName(name);
        return name;
    };
    auto drewLabel = [&](const std::wstring& text) { return t.labelShows(*report, text); };
    // Remembered while previews are off, to be recognised again when the switch is turned back.
    const std::wstring placeholder = shownPicture();
    EXPECT_NE(placeholder, photo) << "previews are off";
    t.openOptions();

    t.recording()->takeLog();
    t.click(PopupMenuId::Options, OptionsRowFileExt);
    EXPECT_EQ(label(report), L"report.txt");
    EXPECT_TRUE(drewLabel(L"report.txt")) << "the label is drawn anew";
    t.click(PopupMenuId::Options, OptionsRowFileExt);
    EXPECT_EQ(label(report), L"report");
    EXPECT_TRUE(drewLabel(L"report"));

    t.click(PopupMenuId::Options, OptionsRowPicPreview);
    settle();
    EXPECT_TRUE(picture->isPreviewShown());
    EXPECT_EQ(shownPicture(), photo);
    t.click(PopupMenuId::Options, OptionsRowPicPreview);
    // Checked without waiting for the loader: turning previews off has to bring the placeholder
    // back within the click.
    EXPECT_EQ(shownPicture(), placeholder) << "the placeholder again";
    EXPECT_TRUE(t.workers().stopAll());
}

TEST_F(OptionsMenuTest, TheStartupMarkerFollowsTheShortcutFileEvenDeletedOutside)
{
    if (!tz2::isRunningOnWine()) GTEST_SKIP() << "changes the user's Startup folder: only in the test prefix";
    std::wstring link, target;
    ASSERT_TRUE(StartupShortcut::locate(link, target));
    // An earlier run may have left the shortcut behind, so it is removed before the marker is
    // first read.
    ASSERT_TRUE(t.shell().setStartupShortcut(false));
    t.openOptions();
    t.pointAway();
    EXPECT_FALSE(t.markerShown(OptionsRowStartup));

    t.click(PopupMenuId::Options, OptionsRowStartup);
    EXPECT_TRUE(tz2::fileExists(link));
    t.pointAway();
    EXPECT_TRUE(t.markerShown(OptionsRowStartup));

    // Deleted by another program: the next frame of the open menu asks again.
    ASSERT_TRUE(DeleteFileW(link.c_str()));
    // The menu is not shown again, it just gets its next frame. A marker that was worked out at
    // the opening alone would still be visible.
    t.frameAt(t.time + 0.1);
    EXPECT_FALSE(t.markerShown(OptionsRowStartup));
    // The file is gone, so the first click creates it and the second removes it. Had the menu
    // trusted its old state, the first would have removed and the second created it, leaving a
    // shortcut at the end.
    t.click(PopupMenuId::Options, OptionsRowStartup);
    t.click(PopupMenuId::Options, OptionsRowStartup);
    EXPECT_FALSE(tz2::fileExists(link)) << "set, then removed again";
}

TEST_F(OptionsMenuTest, UpdateCheckWithoutAServerSaysSoAndClosesTheMenu)
{
    const tz2::PtrOf<tz2::Text> message = tz2::makePtr<tz2::Text>();
    // The test supplies the text object that the notice writes to. It is local and would be gone
    // before the desk is, so it is detached again in the last line.
    t.overlays().centredMessage().attach(message.get(), nullptr, nullptr);
    t.openOptions();
    t.click(PopupMenuId::Options, OptionsRowCheckUpdates);
    EXPECT_TRUE(t.overlays().centredMessage().isShown());
    EXPECT_EQ(message->getText(), L"No update server");
    EXPECT_FALSE(t.popupMenus().isOptionsMenuOpen());
    // The empty server entry is noticed before the check is started, so the worker never ran and
    // has no outcome, not even a failed one.
    EXPECT_EQ(t.workers().m_ThreadCheckVersion->getLastOutcome(), ThreadCheckVersion::Outcome::NotRun);
    t.overlays().centredMessage().attach(nullptr, nullptr, nullptr);
}

// ---- Language and theme menus ----------------------------------------------

// A program folder: two language files (one in capitals), a text of another
// kind, a folder named like a language; the themes "Default" and "Night", a
// hidden folder and a file.
std::wstring fixtureProgramFolder()
{
    const std::wstring root = tz2test::makeTempFolder(L"programfolder");
    // A folder whose name ends like a language file. It must not show up in the list, and creating
    // it also provides data/lang for the files written below.
    tz2::createDirectory(root + L"/data/lang/x.txt", true);
    tz2::createDirectory(root + L"/data/textures/themes/Default", true);
    tz2::createDirectory(root + L"/data/textures/themes/Night", true);
    tz2::createDirectory(root + L"/data/textures/themes/.hidden", true);
    for (const wchar_t* file : {L"/data/lang/english.txt", L"/data/lang/Deutsch.TXT", L"/data/lang/readme.md",
                                L"/data/textures/themes/notes.txt"})
        tz2::writeFile(root + file, "x", 1);
    return root;
}

// The order in which a folder lists its files depends on the file system, so the tests compare
// sorted copies. Capitals sort before small letters, which puts "Deutsch" ahead of "english".
std::vector<std::wstring> sorted(std::vector<std::wstring> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(OptionsMenuTest, LanguageAndThemeMenusListWhatTheProgramFolderHolds)
{
    const std::wstring root = fixtureProgramFolder();
    t.setProgramFolder(root);
    t.openOptions();
    t.click(PopupMenuId::Options, OptionsRowLanguage);
    t.frameAt(t.time + 0.3);
    ASSERT_TRUE(t.popupMenus().isLanguageMenuOpen());
    // The ending is cut off and matched in any case, so "Deutsch.TXT" counts. The readme with
    // another ending and the folder x.txt are left out.
    EXPECT_EQ(sorted(t.languageNames()), (std::vector<std::wstring>{L"Deutsch", L"english"}));
    const PopupMenuState& languages = t.menu(PopupMenuId::Language).getState();
    ASSERT_EQ(languages.m_iListCount, 2);
    // Row and name share their index, which the later tests use to find the row for a name.
    EXPECT_EQ(languages.m_ListTexts[0]->getText(), L"  " + t.languageNames()[0]);
    EXPECT_TRUE(t.popupMenus().isOptionsMenuOpen()) << "the parent stays open";
    EXPECT_EQ(t.menu(PopupMenuId::Options).getHoveredId(), OptionsRowLanguage) << "its row stays lit";
    // 16 px + the wider of 16 px and the widest text; 8 px + two rows.
    const tz2::RectFloat panel = t.menu(PopupMenuId::Language).getRect();
    // Each character is 8 px wide here and the 2 stands for the leading spaces. Both names have 7
    // letters, so the widest text is 9 * 8 = 72 px and the panel 88 px, or 0.088 of the width.
    const float widest = float(std::max(t.languageNames()[0].size(), t.languageNames()[1].size()) + 2) * 8;
    EXPECT_NEAR(panel.right - panel.left, (16 + widest) / 1000.0f, 1e-5f);
    // Two rows of 1.3 times 16 px make 41.6, with the 8 px margin 49.6 px, which is 0.0992 of the
    // height of 500.
    EXPECT_NEAR(panel.bottom - panel.top, (8 + 2 * 1.3f * 16) / 500.0f, 1e-5f);
    t.menu(PopupMenuId::Language).close();
    t.frameAt(t.time + 1.0);

    t.click(PopupMenuId::Options, OptionsRowTheme);
    t.frameAt(t.time + 0.3);
    ASSERT_TRUE(t.popupMenus().isThemeMenuOpen());
    EXPECT_EQ(sorted(t.themeNames()), (std::vector<std::wstring>{L"Default", L"Night"}));

    // Added while running: listed at the next showing.
    t.menu(PopupMenuId::Theme).close();
    t.frameAt(t.time + 1.0);
    tz2::createDirectory(root + L"/data/textures/themes/Dawn", true);
    t.click(PopupMenuId::Options, OptionsRowTheme);
    // Compared right after the click with no frame in between: the folder is read at the showing
    // itself.
    EXPECT_EQ(sorted(t.themeNames()), (std::vector<std::wstring>{L"Dawn", L"Default", L"Night"}));

    // Without the folders: empty menus, the panel alone.
    t.setProgramFolder(tz2test::makeTempFolder(L"emptyprogram"));
    t.menu(PopupMenuId::Theme).close();
    t.frameAt(t.time + 1.0);
    t.click(PopupMenuId::Options, OptionsRowTheme);
    t.frameAt(t.time + 0.3);
    EXPECT_TRUE(t.themeNames().empty());
    EXPECT_EQ(t.menu(PopupMenuId::Theme).getState().m_iListCount, 0);
}

TEST_F(OptionsMenuTest, ARowChosenIsKeptAndNoKeepsTheProgramRunning)
{
    t.setProgramFolder(fixtureProgramFolder());
    struct Case {
        const char* name;
        PopupMenuId menu;
        int opener;
        const wchar_t* key;
    } cases[] = {
        {"language", PopupMenuId::Language, OptionsRowLanguage, L"language"},
        {"theme", PopupMenuId::Theme, OptionsRowTheme, L"themedirectory"},
    };
    g_answer = IDNO;
    // Copied, to show later that the choice went to the file and not into the settings of the
    // running program.
    const std::wstring theme = t.settings().m_ThemeDirectory;
    t.openOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_questions.clear();
        t.click(PopupMenuId::Options, c.opener);
        t.frameAt(t.time + 0.3);
        ASSERT_TRUE(t.menu(c.menu).isOpen());
        const std::vector<std::wstring>& names = c.menu == PopupMenuId::Language ? t.languageNames() : t.themeNames();
        // The list order is not fixed, so this looks at the first name and takes the second row if
        // that is "english" or "Default". The choice thus differs from what config.ini holds at
        // the start.
        const size_t pick = names[0] == L"english" || names[0] == L"Default" ? 1 : 0;
        const std::wstring chosen = names[pick];
        t.click(c.menu, int(pick));
        // Saved whatever the answer to the question: No puts off the restart, and the choice takes
        // effect at the next start.
        EXPECT_EQ(userConfigValue(c.key), chosen);
        ASSERT_EQ(g_questions.size(), 1u);
        EXPECT_EQ(g_questions[0].caption, L"Restart");
        EXPECT_EQ(g_questions[0].text, L"Quit now?");
        EXPECT_EQ(g_questions[0].type, MB_YESNO);
        EXPECT_FALSE(t.isRestartRequested());
        EXPECT_NE(t.getRenderer(), nullptr) << "still running";
        EXPECT_TRUE(t.menu(c.menu).isOpen()) << "the menus stay as they are";
        EXPECT_TRUE(t.popupMenus().isOptionsMenuOpen());
        EXPECT_EQ(t.settings().m_ThemeDirectory, theme) << "this run keeps its theme";
        t.menu(c.menu).close();
        t.frameAt(t.time + 1.0);
    }
}

// The language or theme this run shows needs no restart: chosen, it asks
// nothing, also after another one was chosen and kept for the next start,
// which it takes back.
TEST_F(OptionsMenuTest, TheLanguageOrThemeInUseAsksNothingAndTakesBackAnotherChoice)
{
    t.setProgramFolder(fixtureProgramFolder());
    t.setLanguageInUse(L"English"); // the file is english.txt: names alike in any case
    t.settings().m_ThemeDirectory = L"Default";
    const struct {
        const char* name;
        PopupMenuId menu;
        int opener;
        const wchar_t* key;
        const wchar_t* inUse;
        const wchar_t* other;
    } cases[] = {
        {"language", PopupMenuId::Language, OptionsRowLanguage, L"language", L"english", L"Deutsch"},
        {"theme", PopupMenuId::Theme, OptionsRowTheme, L"themedirectory", L"Default", L"Night"},
    };
    g_answer = IDNO;
    t.openOptions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.click(PopupMenuId::Options, c.opener);
        t.frameAt(t.time + 0.3);
        ASSERT_TRUE(t.menu(c.menu).isOpen());
        const std::vector<std::wstring>& names = c.menu == PopupMenuId::Language ? t.languageNames() : t.themeNames();
        // Gives the row of a name, as rows and names share their index. A missing name gives the
        // size of the list, which the two checks below catch before a click uses it.
        const auto rowOf = [&](const wchar_t* name) {
            return int(std::find(names.begin(), names.end(), name) - names.begin());
        };
        ASSERT_LT(size_t(rowOf(c.inUse)), names.size());
        ASSERT_LT(size_t(rowOf(c.other)), names.size());
        // The count is the running total after the step. The choice in use asks nothing, the other
        // one asks once, and going back to the first adds no question although the file then holds
        // the other.
        const struct {
            const wchar_t* chosen;
            size_t questions; // asked so far
        } steps[] = {{c.inUse, 0}, {c.other, 1}, {c.inUse, 1}};
        g_questions.clear();
        for (const auto& step : steps) {
            // The answer is No, so the menu stays open and all three clicks go to the same
            // showing.
            t.click(c.menu, rowOf(step.chosen));
            EXPECT_EQ(g_questions.size(), step.questions) << tz2::toNarrow(step.chosen);
            // Also checked for the choice that asks nothing: skipping the question must not skip
            // the save, or the other choice would still be in the file at the next start.
            EXPECT_EQ(userConfigValue(c.key), step.chosen) << "kept for the next start";
        }
        EXPECT_NE(t.getRenderer(), nullptr) << "still running";
        t.menu(c.menu).close();
        t.frameAt(t.time + 1.0);
    }
}

TEST_F(OptionsMenuTest, YesQuitsSavingThePendingLayoutAndAsksForTheRestart)
{
    t.setProgramFolder(fixtureProgramFolder());
    const std::wstring history = tz2test::programFolders().user + L"savediconslist.orv";
    // Removed first, so that finding the file at the end proves that this quit wrote it.
    DeleteFileW(history.c_str());
    t.makeIcon(tz2test::makeTempFolder(L"yesicons") + L"/a.txt", IconKind::File);
    // Leaves a change that has not been saved yet. Without it the quit would have no layout to
    // write and the checks on the file would prove nothing.
    t.layout().markLayoutChanged();
    g_answer = IDYES;
    t.openOptions();
    t.click(PopupMenuId::Options, OptionsRowLanguage);
    t.frameAt(t.time + 0.3);
    t.click(PopupMenuId::Language, SettingsRowFirst);
    EXPECT_EQ(g_questions.size(), 1u);
    EXPECT_TRUE(t.isRestartRequested());
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.getRenderer(), nullptr) << "quit ran";
    EXPECT_FALSE(t.layout().state().m_bLayoutChanged);
    EXPECT_TRUE(tz2::fileExists(history)) << "the pending layout saved";
    // The key was saved before the quit, and SettingsRowFirst belongs to the first name in the
    // list.
    EXPECT_EQ(userConfigValue(L"language"), t.languageNames()[0]);
}

// ---- The restart through the program entry ----------------------------------

std::wstring g_mutexName;
std::atomic<int> g_startedAgain{0};
bool g_mutexFreeAtStart = false;

// The program object that runProgram creates and runs in the restart test. Its run does what a
// user would do, and with the answer Yes the last click quits and requests the restart.
class RestartingTarvek : public OptionsTarvek {
public:
    bool init() override { return setUpMenus(); }
    // The user's run: language, a row, Yes.
    bool run() override
    {
        setProgramFolder(fixtureProgramFolder());
        openOptions();
        click(PopupMenuId::Options, OptionsRowLanguage);
        frameAt(time + 0.3);
        click(PopupMenuId::Language, SettingsRowFirst);
        return true;
    }
};

// Doubles as the name under which the entry's single-instance mutex is looked up in
// startAgainStandIn. The factory takes plain functions, so the name has to be global.
std::wstring restartClassName() { return g_mutexName; }
bool restartSingleInstance() { return true; }
tz2::Application* createRestarting(const tz2::CommandLine&, const tz2::StartupRecord&) { return new RestartingTarvek; }
bool startAgainStandIn()
{
    // Asks for the same mutex as a newly started program would. If anyone still holds it, the call
    // succeeds all the same but sets ERROR_ALREADY_EXISTS, so the error is read before another
    // call can change it. The handle is closed so that this probe does not hold the name itself.
    const HANDLE next = CreateMutexW(nullptr, FALSE, g_mutexName.c_str());
    g_mutexFreeAtStart = GetLastError() != ERROR_ALREADY_EXISTS;
    CloseHandle(next);
    ++g_startedAgain;
    return true;
}

// Runs the whole entry once: create, init, run, quit and the start of the next program. The order
// matters, because a successor that found the mutex still held would take itself for a second
// instance.
TEST(OptionsMenuRestartTest, YesStartsTheProgramAgainOnceTheMutexIsFree)
{
    tz2test::ComScope com;
    tz2test::programFolders();
    // The process id keeps test programs running side by side from sharing one mutex.
    g_mutexName = L"OrvideOptionsRestart-" + std::to_wstring(GetCurrentProcessId());
    g_questions.clear();
    g_answer = IDYES;
    // This test has no fixture, so it saves and restores the message box hook itself.
    const tz2::MessageBoxFunc saved = tz2::messageBoxFunction;
    tz2::messageBoxFunction = &askStandIn;
    const tz2::ApplicationFactory factory = {&restartClassName, &restartSingleInstance, &createRestarting,
                                             &startAgainStandIn};
    EXPECT_EQ(tz2::runProgram(nullptr, factory), 0);
    tz2::messageBoxFunction = saved;
    EXPECT_EQ(g_questions.size(), 1u);
    EXPECT_EQ(g_startedAgain.load(), 1);
    EXPECT_TRUE(g_mutexFreeAtStart);
}

} // namespace
