// Saves of config.ini and of the layout that fail for a moment (another
// program holds the file the way a plain read holds it, so that its
// replacement fails) wait and are tried again: after a pause that grows
// from 250 ms to 4 s, at the next change, and once more at quit; the
// sleeping loop's deadline wakes for the try. The pauses run on the test's
// own ticks. The user hears of a layout save that fails once per run of
// failures.
#include "desktop/base/SaveRetry.h"
#include "desktop/items/LayoutCodec.h"
#include "desktop/items/LayoutStore.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

// Ticks of one millisecond each, moved by the test.
int64_t g_Ticks = 1;
int64_t ticks() { return g_Ticks; }
void waitMilliseconds(double milliseconds) { g_Ticks += int64_t(milliseconds); }

SaveRetry testRetry() { return SaveRetry(&ticks, 1000.0); }

TEST(SaveRetry, PausesGrowFromAQuarterSecondToFourSecondsAndASuccessEndsThem)
{
    SaveRetry retry = testRetry();
    EXPECT_FALSE(retry.isPending());
    EXPECT_FALSE(retry.isDue());
    EXPECT_FALSE(retry.millisecondsToDue().has_value());
    for (double pause : {250.0, 500.0, 1000.0, 2000.0, 4000.0, 4000.0}) {
        SCOPED_TRACE(pause);
        retry.failed();
        ASSERT_TRUE(retry.millisecondsToDue().has_value());
        EXPECT_DOUBLE_EQ(*retry.millisecondsToDue(), pause);
        waitMilliseconds(pause - 1.0);
        EXPECT_FALSE(retry.isDue());
        waitMilliseconds(1.0);
        EXPECT_TRUE(retry.isDue());
        EXPECT_DOUBLE_EQ(*retry.millisecondsToDue(), 0.0);
    }
    EXPECT_EQ(retry.failures(), 6);
    retry.succeeded();
    EXPECT_FALSE(retry.isPending());
    EXPECT_EQ(retry.failures(), 0);
    retry.failed();
    EXPECT_DOUBLE_EQ(*retry.millisecondsToDue(), 250.0) << "a new failure starts again at the first pause";
}

class WaitingSaves : public HeadlessTarvek {
public:
};

// Holds the file open as a plain reader of the program's own kind does
// (sharing reads only): the program's replacement of it fails meanwhile.
class HeldFile {
public:
    explicit HeldFile(const std::wstring& path)
        : m_Handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~HeldFile() { release(); }
    bool isHeld() const { return m_Handle != INVALID_HANDLE_VALUE; }
    void release()
    {
        if (m_Handle != INVALID_HANDLE_VALUE) CloseHandle(m_Handle);
        m_Handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_Handle;
};

std::wstring savedKey(const std::wstring& file)
{
    tz2::Ini ini;
    if (!ini.load(tz2::Filename(file.c_str()))) return L"<not saved>";
    const tz2::IniGroup* group = ini.findGroup(L"graphics");
    const tz2::IniEntry* entry = group ? group->findEntry(L"baropenedatstartup") : nullptr;
    return entry ? entry->getValue() : L"<no key>";
}

class SaveRetryDesk : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_User = tz2test::programFolders().user;
        for (const wchar_t* name : {L"config.ini", kLayoutHistoryFileName}) tz2::deleteFile(m_User + name);
        ASSERT_TRUE(m_Desk.setUp());
        // The messages a layout save and an undo show.
        ASSERT_TRUE(m_Desk.loadTexts(std::string(HeadlessTarvek::kIconTexts) +
                                     "info\tlayoutnotsaved\tThe layout is not saved\ninfo\tundo\tUndone\n"));
        m_Desk.configSave() = testRetry();
        m_Desk.layout().state().m_SaveRetry = testRetry();
        const std::wstring installed = tz2test::makeTempFolder(L"retry") + L"/config.ini";
        const std::string text = "[graphics]\r\nbaropenedatstartup=1\r\n";
        ASSERT_TRUE(tz2::writeFile(installed, text.data(), text.size()));
        ASSERT_TRUE(m_Desk.config().load(tz2::Filename(installed.c_str())));
    }

    void setKey(bool on)
    {
        m_Desk.config().selectGroup(L"graphics");
        ASSERT_TRUE(m_Desk.config().setValue(L"baropenedatstartup", on));
    }

    std::wstring currentSnapshot() const
    {
        std::wstring folder = m_User;
        folder.pop_back();
        LayoutHistory history;
        LayoutParseError error;
        return LayoutStore(folder).readHistory(history, error) == LayoutFileRead::Read ? history.current : L"<none>";
    }

    tz2test::ComScope m_Com;
    WaitingSaves m_Desk;
    std::wstring m_User;
};

TEST_F(SaveRetryDesk, AConfigSaveThatFailedIsTriedAgainUntilItGoesThrough)
{
    const std::wstring file = m_User + L"config.ini";
    setKey(true);
    ASSERT_TRUE(m_Desk.shell().saveConfig());
    HeldFile reader(file);
    ASSERT_TRUE(reader.isHeld());

    setKey(false);
    EXPECT_FALSE(m_Desk.shell().saveConfig());
    EXPECT_TRUE(m_Desk.configSave().isPending());
    // The sleeping loop wakes for the try.
    ASSERT_TRUE(m_Desk.frameLoop().millisecondsToNextDeadline().has_value());
    EXPECT_LE(*m_Desk.frameLoop().millisecondsToNextDeadline(), SaveRetry::kFirstPauseMilliseconds);
    // Still held at the first try: it waits on, for longer.
    waitMilliseconds(SaveRetry::kFirstPauseMilliseconds);
    m_Desk.frameLoop().updateLayoutSaveDelay();
    EXPECT_TRUE(m_Desk.configSave().isPending());
    EXPECT_EQ(m_Desk.configSave().failures(), 2);
    reader.release();
    EXPECT_EQ(savedKey(file), L"1") << "nothing half written meanwhile";
    // Before its pause is over nothing is tried; then the save goes through.
    m_Desk.frameLoop().updateLayoutSaveDelay();
    EXPECT_TRUE(m_Desk.configSave().isPending());
    waitMilliseconds(2 * SaveRetry::kFirstPauseMilliseconds);
    m_Desk.frameLoop().updateLayoutSaveDelay();
    EXPECT_FALSE(m_Desk.configSave().isPending());
    EXPECT_EQ(savedKey(file), L"0");
    EXPECT_FALSE(m_Desk.frameLoop().millisecondsToNextDeadline().has_value())
        << "nothing waits, nothing wakes the loop";
}

TEST_F(SaveRetryDesk, AConfigSaveThatWaitsIsTriedAtQuit)
{
    const std::wstring file = m_User + L"config.ini";
    setKey(true);
    ASSERT_TRUE(m_Desk.shell().saveConfig());
    {
        HeldFile reader(file);
        setKey(false);
        EXPECT_FALSE(m_Desk.shell().saveConfig());
    }
    // Quit comes before the pause is over.
    m_Desk.quit();
    EXPECT_FALSE(m_Desk.configSave().isPending());
    EXPECT_EQ(savedKey(file), L"0");
}

TEST_F(SaveRetryDesk, ALayoutSaveThatFailedIsTriedAgainAfterItsPause)
{
    m_Desk.layout().saveSnapshot();
    const std::wstring first = currentSnapshot();
    ASSERT_EQ(first, L"icons0.orv");
    const std::wstring history = m_User + kLayoutHistoryFileName;
    HeldFile reader(history);
    ASSERT_TRUE(reader.isHeld());
    m_Desk.layout().markLayoutChanged();
    m_Desk.layout().saveSnapshot();
    EXPECT_TRUE(m_Desk.layout().state().m_SaveRetry.isPending());
    EXPECT_FALSE(m_Desk.layout().state().m_bLayoutChanged);
    EXPECT_EQ(currentSnapshot(), first);
    ASSERT_TRUE(m_Desk.frameLoop().millisecondsToNextDeadline().has_value());
    EXPECT_LE(*m_Desk.frameLoop().millisecondsToNextDeadline(), SaveRetry::kFirstPauseMilliseconds);
    reader.release();
    m_Desk.frameLoop().updateLayoutSaveDelay();
    EXPECT_EQ(currentSnapshot(), first) << "not before the pause is over";
    waitMilliseconds(SaveRetry::kFirstPauseMilliseconds);
    m_Desk.frameLoop().updateLayoutSaveDelay();
    EXPECT_FALSE(m_Desk.layout().state().m_SaveRetry.isPending());
    EXPECT_EQ(currentSnapshot(), L"icons1.orv");
}

TEST_F(SaveRetryDesk, AFailedLayoutSaveIsToldOncePerRunOfFailures)
{
    tz2::Text text;
    CentredMessage& message = m_Desk.overlays().centredMessage();
    message.attach(&text, nullptr, nullptr);
    message.setTickSource(&ticks, 1000.0);
    const auto shown = [&] { return message.isShown() ? text.getText() : std::wstring(); };
    const auto dismiss = [&] {
        message.hide();
        waitMilliseconds(CentredMessage::FadeMilliseconds);
        message.update();
    };
    // A try of the waiting save once its pause is over.
    const auto retry = [&] {
        waitMilliseconds(SaveRetry::kLongestPauseMilliseconds);
        m_Desk.frameLoop().updateLayoutSaveDelay();
    };
    const std::wstring history = m_User + kLayoutHistoryFileName;

    m_Desk.layout().saveSnapshot();
    EXPECT_EQ(shown(), L"") << "a save that goes through says nothing";
    {
        HeldFile reader(history);
        ASSERT_TRUE(reader.isHeld());
        m_Desk.layout().markLayoutChanged();
        m_Desk.layout().saveSnapshot();
        EXPECT_EQ(shown(), L"The layout is not saved");
        dismiss();
        retry();
        EXPECT_EQ(m_Desk.layout().state().m_SaveRetry.failures(), 2);
        EXPECT_EQ(shown(), L"") << "told once while the saves go on failing";
    }
    retry();
    EXPECT_FALSE(m_Desk.layout().state().m_SaveRetry.isPending());
    EXPECT_EQ(shown(), L"");

    // A new failure after a save that went through is told again; while
    // another message holds the screen, at the next try.
    HeldFile reader(history);
    m_Desk.overlays().showCentredMessage(L"info", L"undo", 1000.0f);
    m_Desk.layout().markLayoutChanged();
    m_Desk.layout().saveSnapshot();
    EXPECT_EQ(shown(), L"Undone");
    dismiss();
    retry();
    EXPECT_EQ(shown(), L"The layout is not saved");
    message.attach(nullptr, nullptr, nullptr);
}

} // namespace
