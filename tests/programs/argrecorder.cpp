// A program the open-with tests start: each start appends one line to the
// file named by the environment variable ORVIDE_ARGRECORDER_FILE, UTF-8:
// the number of arguments, then each argument, all separated by tabs.
// Without the variable it does nothing. A window program, so that no
// console opens.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string toUtf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string result(size_t(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &result[0], size, nullptr, nullptr);
    return result;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t file[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"ORVIDE_ARGRECORDER_FILE", file, MAX_PATH)) return 1;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return 1;
    std::string line = std::to_string(count - 1);
    for (int i = 1; i < count; ++i) line += "\t" + toUtf8(arguments[i]);
    line += "\n";
    LocalFree(arguments);
    // Several starts may append at once: each writes its line in one call,
    // waiting while another holds the file.
    for (int attempt = 0; attempt < 200; ++attempt) {
        HANDLE out =
            CreateFileW(file, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) {
            Sleep(10);
            continue;
        }
        DWORD written = 0;
        const BOOL complete = WriteFile(out, line.data(), DWORD(line.size()), &written, nullptr);
        CloseHandle(out);
        return complete && written == line.size() ? 0 : 1;
    }
    return 1;
}
