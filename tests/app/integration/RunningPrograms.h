// Starting Orvide and the shell stand-in from a test, and waiting for what
// they do.
//
// Each case has one deadline for all its waits. A wait polls for the state
// it needs (a log line written, a window there or gone, a process ended)
// until that state holds or the deadline passes; it never pauses for a fixed
// time. A wait that gives up fails with what it waited for and what it saw
// last, so a failure under load says how far the program got.
//
// The programs run in this test's prefix (one wineserver, so they find each
// other's windows and Orvide's single-instance mutex); ctest runs the tests
// that start them one at a time (see tests/CMakeLists.txt).
#pragma once

#include "fund/io/file/File.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace tz2test {

// Generous: the slowest case takes a few seconds on an idle machine.
const DWORD kCaseDeadlineMs = 120000;

class Deadline {
public:
    explicit Deadline(DWORD milliseconds = kCaseDeadlineMs) : m_uEnd(GetTickCount64() + milliseconds) {}

    // Milliseconds left, 0 once the deadline has passed.
    DWORD remaining() const
    {
        const ULONGLONG now = GetTickCount64();
        return now >= m_uEnd ? 0 : static_cast<DWORD>(m_uEnd - now);
    }

private:
    ULONGLONG m_uEnd;
};

// Polls `holds` every 20 ms until it is true or the deadline passes. On giving
// up the failure reads "gave up waiting for <what>; seen so far: <seen()>".
template <class Condition, class Seen>
::testing::AssertionResult waitUntil(const Deadline& deadline, const std::string& what, Condition holds, Seen seen)
{
    for (;;) {
        if (holds()) return ::testing::AssertionSuccess();
        if (deadline.remaining() == 0)
            return ::testing::AssertionFailure() << "gave up waiting for " << what << "; seen so far:\n" << seen();
        Sleep(20);
    }
}

// A file another program may be writing, read whole without locking that
// program out: every sharing mode is granted, so the writer's next open
// succeeds while this one reads (the stand-in opens its log for each line and
// drops a line it cannot open). Empty while the file cannot be opened.
inline std::string readSharedFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// A Unix folder from the environment as a Windows path on Wine's Z: drive.
inline std::wstring windowsPathOf(const char* variable)
{
    const char* unixPath = std::getenv(variable);
    if (!unixPath) return L"";
    std::wstring path(L"Z:");
    for (const char* p = unixPath; *p; ++p) path.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return path;
}

inline std::wstring orvideExe() { return windowsPathOf("ORVIDE_BIN_DIR") + L"/Orvide.exe"; }
inline std::wstring standInExe() { return windowsPathOf("ORVIDE_BUILD_DIR") + L"/tools-bin/ShellStandIn.exe"; }

// A program of this prefix started in `folder`; one still running when the
// object goes (a case that failed half-way) is terminated.
class ChildProcess {
public:
    ChildProcess(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder)
    {
        std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        m_bStarted = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                                    &startup, &m_Info) != FALSE;
    }
    ~ChildProcess()
    {
        if (!m_bStarted) return;
        if (isRunning()) {
            TerminateProcess(m_Info.hProcess, 99);
            WaitForSingleObject(m_Info.hProcess, 10000);
        }
        CloseHandle(m_Info.hThread);
        CloseHandle(m_Info.hProcess);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_bStarted; }
    DWORD processId() const { return m_Info.dwProcessId; }
    bool isRunning() const { return m_bStarted && WaitForSingleObject(m_Info.hProcess, 0) == WAIT_TIMEOUT; }

    // Waits until the process has ended, and checks its exit code.
    ::testing::AssertionResult endsWith(long expected, const Deadline& deadline) const
    {
        if (!m_bStarted) return ::testing::AssertionFailure() << "the process never started";
        if (WaitForSingleObject(m_Info.hProcess, deadline.remaining()) != WAIT_OBJECT_0)
            return ::testing::AssertionFailure() << "gave up waiting for the process to end; it is still running";
        DWORD code = 0;
        GetExitCodeProcess(m_Info.hProcess, &code);
        const long actual = static_cast<long>(static_cast<int32_t>(code));
        if (actual == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the process ended with " << actual << ", not " << expected;
    }

private:
    bool m_bStarted = false;
    PROCESS_INFORMATION m_Info = {};
};

// The shell stand-in with its log and quit file in `folder`.
class ShellStandIn {
public:
    ShellStandIn(const std::wstring& folder, const std::wstring& taskbar, int size = 40)
        : m_Log(folder + L"/standin.log"), m_Quit(folder + L"/standin.quit"),
          m_Process(standInExe(),
                    L"--taskbar " + taskbar + L" --size " + std::to_wstring(size) + L" --log \"" + m_Log +
                        L"\" --quit-file \"" + m_Quit + L"\"",
                    folder)
    {}
    // A case that failed before stopping it still waits for it to go: the
    // next case must not find its windows.
    ~ShellStandIn()
    {
        if (m_Process.isRunning()) stop(Deadline(30000));
    }
    ShellStandIn(const ShellStandIn&) = delete;
    ShellStandIn& operator=(const ShellStandIn&) = delete;

    // The log so far: "ready" once its windows exist, then one line for each
    // change of the icon list's visibility (it looks every 50 ms).
    std::string log() const { return readSharedFile(m_Log); }

    ::testing::AssertionResult waitUntilReady(const Deadline& deadline) const
    {
        if (!m_Process.started()) return ::testing::AssertionFailure() << "the stand-in did not start";
        return waitUntil(
            deadline, "the stand-in's \"ready\"", [&] { return hasLine("ready"); }, [&] { return log(); });
    }

    // Waits until the log holds `line` after the first `after` (or anywhere
    // when `after` is empty).
    ::testing::AssertionResult waitForLine(const std::string& line, const Deadline& deadline,
                                           const std::string& after = "") const
    {
        const std::string what =
            "\"" + line + "\"" + (after.empty() ? "" : " after \"" + after + "\"") + " in the stand-in's log";
        return waitUntil(
            deadline, what, [&] { return hasLine(line, after); }, [&] { return log(); });
    }

    // Asks it to end through its quit file and waits until it has.
    ::testing::AssertionResult stop(const Deadline& deadline)
    {
        if (m_Process.isRunning()) {
            const char one = '1';
            tz2::writeFile(m_Quit, &one, 1);
        }
        return m_Process.endsWith(0, deadline);
    }

private:
    bool hasLine(const std::string& line, const std::string& after = "") const
    {
        const std::string text = "\n" + log();
        size_t from = 0;
        if (!after.empty()) {
            from = text.find("\n" + after + "\n");
            if (from == std::string::npos) return false;
            from += after.size() + 1;
        }
        return text.find("\n" + line + "\n", from) != std::string::npos;
    }

    std::wstring m_Log;
    std::wstring m_Quit;
    ChildProcess m_Process;
};

// A copy of the folder tree `from` as `to` (created when missing); false when
// any entry could not be copied.
inline bool copyFolder(const std::wstring& from, const std::wstring& to)
{
    if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW((from + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            copied = copyFolder(from + L"/" + name, to + L"/" + name) && copied;
        else
            copied = CopyFileW((from + L"/" + name).c_str(), (to + L"/" + name).c_str(), FALSE) && copied;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return copied;
}

// The first top-level window of the process with that class and caption
// (null: any); null when there is none.
inline HWND windowOf(DWORD processId, const wchar_t* className, const wchar_t* caption)
{
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, className, caption)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == processId) return window;
    }
    return nullptr;
}

// The helper window of the Orvide this test started, null before it has one.
inline HWND helperWindowOf(const ChildProcess& orvide)
{
    return windowOf(orvide.processId(), L"Orvidehelper", nullptr);
}

} // namespace tz2test
