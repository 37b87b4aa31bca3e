// Runs one of the project's build tools (build/tools-bin/<tool>.exe) the way
// the build does, and helpers for the files the tool tests write and read.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tooltest {

struct ToolRun {
    DWORD exitCode = 0xffffffff;
    // What the tool wrote to standard output and standard error.
    std::string errors;
};

// A folder named by an environment variable (a Unix path, set by ctest) as
// a Windows path on Wine's drive Z:; empty when the variable is not set.
inline std::wstring folderFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value) return std::wstring();
    const std::string text = value;
    return L"Z:" + std::wstring(text.begin(), text.end());
}

inline std::wstring toolPath(const std::wstring& tool)
{
    return folderFromEnvironment("ORVIDE_BUILD_DIR") + L"/tools-bin/" + tool + L".exe";
}

// Runs the built tool with the arguments and collects its output.
inline ToolRun runTool(const std::wstring& tool, const std::wstring& arguments)
{
    ToolRun run;
    const std::wstring exe = toolPath(tool);
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &security, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    const BOOL started =
        CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        char buffer[1024];
        DWORD count = 0;
        while (ReadFile(readEnd, buffer, sizeof(buffer), &count, nullptr) && count > 0)
            run.errors.append(buffer, count);
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return run;
}

inline bool writeText(const std::wstring& path, const std::string& text)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    const bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && ok;
}

inline bool fileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

} // namespace tooltest
