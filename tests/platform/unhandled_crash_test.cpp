// A test program that crashes ends at once with a failure, its crash
// written to standard error, instead of waiting on a dialog that nobody
// answers on the tests' private display until its test's timeout: the test
// starts itself again, the copy crashes, and the copy must be gone within a
// minute with an exit code that says it failed.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

constexpr wchar_t kCrashVariable[] = L"ORVIDE_TEST_CRASH_NOW";

TEST(UnhandledCrash, EndsTheProgramWithAFailure)
{
    if (GetEnvironmentVariableW(kCrashVariable, nullptr, 0) > 0) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
        return;
    }

    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=UnhandledCrash.*";

    // The copy's output (the crash report) goes nowhere: this test's own
    // output stays readable.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE nul =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(nul, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = nul;
    startup.hStdError = nul;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(SetEnvironmentVariableW(kCrashVariable, L"1"));
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(kCrashVariable, nullptr);
    CloseHandle(nul);
    ASSERT_TRUE(started) << "error " << GetLastError();
    CloseHandle(process.hThread);

    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the crashed copy was still there after a minute";
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(process.hProcess, &code));
    CloseHandle(process.hProcess);
    EXPECT_NE(code, 0u) << "a crash ended as a success";
    EXPECT_NE(code, STILL_ACTIVE);
}

} // namespace
