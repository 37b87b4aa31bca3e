// One case of the real program under Wine: Orvide.exe beside the shell
// stand-in on a copy of the fixture desktop, with a per-user folder of the
// case's own (RunningPrograms.h starts the programs). What the case reads
// back: the log, the current layout snapshot, screenshots of the next frame.
#pragma once

#include "app/integration/RealInput.h"
#include "app/integration/RunningPrograms.h"

#include "app/window/WindowProc.h"
#include "desktop/items/LayoutSnapshot.h"
#include "desktop/items/LayoutStore.h"
#include "fund/io/file/File.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace tz2test {

// The case's folders: the working folder (the stand-in's files, alloc.txt,
// screenshots), the desktop (a copy of the fixture desktop) and the
// per-user folder.
struct DesktopFolders {
    explicit DesktopFolders(const wchar_t* tag)
        : work(makeTempFolder(tag)), desktop(work + L"/Desktop"), user(work + L"/user"), shot(work + L"/shot.bmp")
    {}
    std::wstring work, desktop, user, shot;

    bool fillDesktop() const
    {
        return copyFolder(windowsPathOf("ORVIDE_SOURCE_DIR") + L"/tests/fixtures/desktop", desktop);
    }
    std::wstring arguments() const
    {
        return L"--no-update-check --desktop-folder \"" + desktop + L"\" --user-folder \"" + user +
               L"\" --screenshot-on-request \"" + shot + L"\"";
    }
    std::string log() const { return readSharedFile(user + L"/logger/logger.log"); }

    // A copy of the per-user config folder to read from. The program
    // replaces its files whole (a new file renamed over the old); under Wine
    // that replace fails while any handle holds the old file open, whatever
    // sharing it granted, and the program tries the save again a moment
    // later. The copies are read with every sharing mode granted, each file
    // held only for its one read.
    std::wstring configCopy() const
    {
        const std::wstring from = user + L"/config", to = work + L"/config-peek";
        CreateDirectoryW(to.c_str(), nullptr);
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((from + L"/*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return to;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const std::wstring name = found.cFileName;
            const std::string bytes = readSharedFile(from + L"/" + name);
            tz2::writeFile(to + L"/" + name, bytes.data(), bytes.size());
        } while (FindNextFileW(find, &found));
        FindClose(find);
        return to;
    }

    // The current layout snapshot and its name; false while there is none
    // that reads whole. Read straight from the per-user folder, every
    // sharing mode granted (see configCopy): the history, the snapshot it
    // names, then the history again. A save writes its snapshot first and
    // the history last, so an unchanged history says the snapshot read is
    // the one it names; a save that landed in between starts the read over.
    bool currentSnapshot(LayoutSnapshot& out, std::wstring* name = nullptr) const
    {
        const std::wstring folder = user + L"/config/";
        for (int read = 0; read < 5; ++read) {
            const std::string historyBytes = readSharedFile(folder + kLayoutHistoryFileName);
            std::wstring text;
            LayoutHistory history;
            LayoutParseError error;
            if (!decodeLayoutBytes(historyBytes.data(), historyBytes.size(), text) ||
                !parseHistory(text, history, error))
                continue;
            const std::string snapshotBytes = readSharedFile(folder + history.current);
            LayoutSnapshot snapshot;
            const bool whole = decodeLayoutBytes(snapshotBytes.data(), snapshotBytes.size(), text) &&
                               parseSnapshot(text, snapshot, error);
            if (readSharedFile(folder + kLayoutHistoryFileName) != historyBytes) continue;
            if (!whole) return false;
            out = std::move(snapshot);
            if (name) *name = history.current;
            return true;
        }
        return false;
    }
};

// The client pixel of a normalized screen point (0 to 1 across the screen,
// which the desktop's view spans; the helper window stands at its top left).
inline int pixelX(float x) { return int(x * float(GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5f); }
inline int pixelY(float y) { return int(y * float(GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5f); }

inline uint32_t readU32(const std::string& file, size_t at)
{
    return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 | uint32_t(uint8_t(file[at + 2])) << 16 |
           uint32_t(uint8_t(file[at + 3])) << 24;
}

inline bool isWholeBmp(const std::string& file)
{
    return file.size() >= 54 && file[0] == 'B' && file[1] == 'M' && file.size() >= readU32(file, 2);
}

// The pixel at (x, y) of a 24- or 32-bit BMP, top row 0, as 0xRRGGBB; -1
// when the file is no such BMP.
inline long bmpPixel(const std::string& file, int x, int y)
{
    if (!isWholeBmp(file)) return -1;
    const uint32_t offset = readU32(file, 10);
    const int width = int32_t(readU32(file, 18));
    const int height = int32_t(readU32(file, 22));
    const int bits = uint8_t(file[28]) | uint8_t(file[29]) << 8;
    if ((bits != 24 && bits != 32) || x < 0 || y < 0 || x >= width || y >= std::abs(height)) return -1;
    const size_t stride = ((size_t(width) * bits / 8) + 3) & ~size_t(3);
    const size_t row = height > 0 ? size_t(height - 1 - y) : size_t(y);
    const size_t at = offset + row * stride + size_t(x) * bits / 8;
    if (at + 3 > file.size()) return -1;
    return long(uint8_t(file[at + 2])) << 16 | long(uint8_t(file[at + 1])) << 8 | long(uint8_t(file[at]));
}

// Whether the frame shows a centred message of a line or two: its band runs
// unbroken through the screen's middle row for 400 pixels, which no icon of
// the fixture desktop on the installed white background does.
inline bool showsCentredMessage(const std::string& frame)
{
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    for (int x = w / 2 - 200; x < w / 2 + 200; ++x) {
        const long pixel = bmpPixel(frame, x, h / 2);
        if (pixel == -1 || pixel == 0xFFFFFF) return false;
    }
    return true;
}

// Orvide running on the case's folders.
class RunningDesktop {
public:
    RunningDesktop(const DesktopFolders& folders, const Deadline& deadline)
        : m_Folders(folders), m_Deadline(deadline),
          m_pProcess(new ChildProcess(orvideExe(), folders.arguments(), folders.work))
    {}

    // Waits for the helper window, the end of the start and its layout
    // snapshot.
    ::testing::AssertionResult waitUntilStarted()
    {
        if (!m_pProcess->started()) return ::testing::AssertionFailure() << "Orvide did not start";
        LayoutSnapshot snapshot;
        return waitUntil(
            m_Deadline, "the start and its layout snapshot",
            [&] {
                m_hHelper = helperWindowOf(*m_pProcess);
                return m_hHelper && IsWindowVisible(m_hHelper) &&
                       m_Folders.log().find("Initialization successful") != std::string::npos &&
                       m_Folders.currentSnapshot(snapshot);
            },
            [&] { return m_Folders.log(); });
    }

    // Waits until two frames in a row look alike: the icons of the start
    // glide to their places first, and a press finds what stands under the
    // pointer.
    ::testing::AssertionResult waitUntilStill()
    {
        std::string last = screenshot(), next;
        return waitUntil(
            m_Deadline, "two frames alike",
            [&] {
                next = screenshot();
                const bool alike = !next.empty() && next == last;
                last = next;
                return alike;
            },
            [&] { return m_Folders.log(); });
    }

    // What a wait that gave up saw: the log, and the frame then, saved as
    // last-frame.bmp in the working folder.
    std::string seen()
    {
        std::string frame;
        if (m_hHelper && PostMessageW(m_hHelper, tz2::kScreenshotRequestMessage, 0, 0)) {
            DeleteFileW(m_Folders.shot.c_str());
            PostMessageW(m_hHelper, tz2::kScreenshotRequestMessage, 0, 0);
            waitUntil(
                Deadline(10000), "", [&] { return isWholeBmp(frame = readSharedFile(m_Folders.shot)); },
                [] { return ""; });
        }
        const std::wstring saved = m_Folders.work + L"/last-frame.bmp";
        const bool kept = isWholeBmp(frame) && tz2::writeFile(saved, frame.data(), frame.size());
        return "the frame then: " + (kept ? std::string(saved.begin(), saved.end()) : std::string("none")) + "\n" +
               m_Folders.log();
    }

    HWND helper() const { return m_hHelper; }
    // The real input to its helper window, each event followed by a frame.
    RealInput input()
    {
        return RealInput(m_hHelper, [this] { return !screenshot().empty(); });
    }
    ChildProcess& process() { return *m_pProcess; }

    // The next frame as a BMP file's bytes; empty when none came.
    std::string screenshot()
    {
        DeleteFileW(m_Folders.shot.c_str());
        if (!PostMessageW(m_hHelper, tz2::kScreenshotRequestMessage, 0, 0)) return "";
        if (!waitUntil(
                m_Deadline, "the screenshot", [&] { return isWholeBmp(readSharedFile(m_Folders.shot)); },
                [&] { return m_Folders.log(); }))
            return "";
        return readFileBytes(m_Folders.shot);
    }

    // Closes it through its helper window: exit code 0.
    ::testing::AssertionResult close()
    {
        if (!m_hHelper || !PostMessageW(m_hHelper, WM_CLOSE, 0, 0))
            return ::testing::AssertionFailure() << "no helper window to close";
        return m_pProcess->endsWith(0, m_Deadline) << "\n" << m_Folders.log();
    }

private:
    const DesktopFolders& m_Folders;
    const Deadline& m_Deadline;
    std::unique_ptr<ChildProcess> m_pProcess;
    HWND m_hHelper = nullptr;
};

// A case as most tests start one: the fixture desktop copied into the case's
// folders, the stand-in with a taskbar at the bottom ready, Orvide started
// and still, its first layout snapshot read; at the end Orvide is closed
// (exit code 0) and the stand-in stopped. A test's fixture derives from it
// with the tag of its folders.
class DesktopCase : public ::testing::Test {
protected:
    explicit DesktopCase(const wchar_t* tag) : m_Folders(tag) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_Folders.fillDesktop());
        m_pShell = std::make_unique<ShellStandIn>(m_Folders.work, L"bottom");
        ASSERT_TRUE(m_pShell->waitUntilReady(m_Deadline));
        m_pOrvide = std::make_unique<RunningDesktop>(m_Folders, m_Deadline);
        ASSERT_TRUE(m_pOrvide->waitUntilStarted());
        ASSERT_TRUE(m_pOrvide->waitUntilStill());
        ASSERT_TRUE(m_Folders.currentSnapshot(m_Start));
    }
    void TearDown() override
    {
        if (m_pOrvide && m_pOrvide->process().isRunning()) {
            EXPECT_TRUE(m_pOrvide->close());
        }
        if (m_pShell) {
            EXPECT_TRUE(m_pShell->stop(m_Deadline));
        }
    }

    // The client pixel of the middle of the fixture icon of that file as the
    // start placed it; false when there is none.
    bool iconPixel(const wchar_t* name, int& x, int& y) const
    {
        for (const IconRecord& record : m_Start.icons) {
            const std::wstring& path = record.path;
            if (path.substr(path.find_last_of(L"\\/") + 1) != name) continue;
            x = pixelX(record.position.x + record.size / 2.0f);
            y = pixelY(record.position.y + record.size / 2.0f);
            return true;
        }
        return false;
    }

    RunningDesktop& orvide() { return *m_pOrvide; }

    const Deadline m_Deadline;
    const DesktopFolders m_Folders;
    std::unique_ptr<ShellStandIn> m_pShell;
    std::unique_ptr<RunningDesktop> m_pOrvide;
    LayoutSnapshot m_Start;
};

} // namespace tz2test
