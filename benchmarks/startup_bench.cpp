// Start-up and idle cost of the program: starts the shell stand-in and
// Orvide.exe (both beside this benchmark's build: bin/ and tools-bin/),
// reports the time from CreateProcess to the first presented frame (the
// log line "First frame presented." in logger.log) and the CPU time the
// idle program uses over 10 seconds, in which it sleeps in GetMessageW:
// once with the pointer resting on the taskbar and once resting over the
// program's window (where the hover and leave tracking that each mouse move
// requests may keep sending timer messages, one turn each).
// Under Wine GetProcessTimes gives nothing for another process; there the
// program's CPU time is read from the host's /proc (utime + stime).
// Runs one round on each of its own desktops (by default 0, 200, 2,000 and
// 5,000 text files; "--counts=0,2000" names others), each with a per-user
// folder of its own ("--keep-folders" keeps them, with the program's log,
// in the temporary folder), also reporting the program's resident memory
// once the icons settled (the log line "Icon labels drawn" and 3 seconds
// more), and at the end each desktop's first frame as a multiple of the
// first one's and its resident growth per file over the first one. Before
// them, in this process: the time to load the installed scene file
// (data/scene/scene.qv, beside this benchmark in the test programs' data
// folder) with a Direct3D 9 renderer, textures and effects included, and the
// time to find each of its named objects by name as the desktop's scene
// build does.
// Needs a display; run it through scripts/wine-run.sh.
#include "BuildConfig.h"
#include "app/EngineFunctions.h"
#include "app/window/Window.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/object/Node.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "renderer/rendererdx9/Dx9TestSupport.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"
#include "support/BenchmarkSupport.h"
#include "support/RecordingSceneHost.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::wstring buildFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    for (int i = 0; i < 2; ++i) folder = folder.substr(0, folder.find_last_of(L"\\/"));
    return folder;
}

PROCESS_INFORMATION start(const std::wstring& exe, const std::wstring& arguments)
{
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        std::fprintf(stderr, "cannot start %ls\n", exe.c_str());
    return info;
}

ULONGLONG ticks(const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

double cpuSeconds(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1.0;
    return double(ticks(kernel) + ticks(user)) / 1e7;
}

double idleCpu(HANDLE process, int hostPid)
{
    const double before = hostPid ? tz2test::hostCpuSeconds(hostPid) : cpuSeconds(process);
    Sleep(10000);
    const double after = hostPid ? tz2test::hostCpuSeconds(hostPid) : cpuSeconds(process);
    return after - before;
}

double now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

// Every object of the graph that has a name, each once.
std::vector<std::wstring> namesOf(tz2::Object* root)
{
    std::vector<tz2::Object*> objects{root};
    std::set<tz2::Object*> seen{root};
    std::vector<std::wstring> names;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]->getName().empty()) names.push_back(objects[i]->getName());
        if (!objects[i]->isKindOf(tz2::Node::classRtti())) continue;
        auto* node = static_cast<tz2::Node*>(objects[i]);
        for (auto type = node->linksBegin(); type != node->linksEnd(); ++type)
            for (const tz2::Ptr& linked : type->second)
                if (linked && seen.insert(linked.get()).second) objects.push_back(linked.get());
    }
    return names;
}

// Loads the scene file with a renderer of its own 5 times and finds every
// name 100 times; prints the mean of each.
void measureScene()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    tz2::getLogger().init(tz2::Filename((std::wstring(temp) + L"startup_bench_scene.log").c_str()));
    dx9test::TestWindow window;
    auto renderer =
        std::make_unique<tz2::RendererDx9>(window.handle(), dx9test::kWindowSize, dx9test::kWindowSize, false);
    if (!renderer->init()) {
        std::printf("scene: no Direct3D 9 renderer\n");
        return;
    }
    tz2::PtrOf<tz2::TextureManager> textures(new tz2::TextureManager(renderer.get()));
    auto host = std::make_unique<tz2test::RecordingSceneHost>(renderer.get(), textures.get());

    const tz2::Filename file((tz2::getProgramFolder() + L"/data/scene/scene.qv").c_str());
    const int loads = 5, searches = 100;
    double loading = 0.0, finding = 0.0;
    size_t found = 0, named = 0;
    for (int i = 0; i < loads; ++i) {
        const double t0 = now();
        tz2::Ptr root(tz2::Object::loadFromFile(file));
        loading += now() - t0;
        if (!root) {
            std::printf("scene: %ls does not load\n", file.getFullPath().c_str());
            break;
        }
        if (i + 1 < loads) continue;
        const std::vector<std::wstring> names = namesOf(root.get());
        named = names.size();
        const double t1 = now();
        for (int round = 0; round < searches; ++round)
            for (const std::wstring& name : names) found += tz2::findObjectByName(root.get(), name) ? 1 : 0;
        finding = now() - t1;
    }
    std::printf("scene: loading scene.qv takes %.1f ms; finding all %zu names %.3f ms (%zu of %zu found)\n",
                loading / loads * 1000.0, named, finding / searches * 1000.0, found / searches, named);
    host.reset();
    textures = nullptr;
}

// The resident memory of a host process in kB (VmRSS), -1 when unknown.
long hostResidentKb(int pid)
{
    const std::string status = tz2test::readWholeFile(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\status");
    const size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

// The desktop folder and the per-user folder of one round.
struct BenchFolders {
    std::wstring desktop, user;
};

// Removes a folder with everything in it (files and folders only).
void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

std::wstring benchFolderBase(int count)
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"orvide-startup-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(count);
}

// A desktop folder of `count` small text files and a per-user folder, both
// new (what an earlier run of the same name left is removed first), under
// the temporary folder.
BenchFolders makeFolders(int count)
{
    const std::wstring base = benchFolderBase(count);
    removeTree(base);
    BenchFolders folders{base + L"\\Desktop", base + L"\\user"};
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(folders.desktop.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        const std::wstring file = folders.desktop + L"\\file" + std::to_wstring(10000 + i) + L".txt";
        tz2::writeFile(file, "x", 1);
    }
    return folders;
}

// Asks the program to end (WM_CLOSE to its window of that class), waits up
// to `milliseconds` for it and lets its handles go.
void closeProgram(const wchar_t* windowClass, PROCESS_INFORMATION& program, DWORD milliseconds)
{
    if (HWND window = FindWindowW(windowClass, nullptr)) PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(program.hProcess, milliseconds);
    CloseHandle(program.hThread);
    CloseHandle(program.hProcess);
}

// What one round measured.
struct Round {
    int files = 0;
    double firstFrame = -1.0; // seconds
    long residentKb = -1;
};

// Waits up to `seconds` for the text in the log; false when it never came.
bool waitForLogLine(const std::wstring& log, const char* text, double since, double seconds)
{
    while (now() - since < seconds) {
        if (tz2test::readWholeFile(log).find(text) != std::string::npos) return true;
        Sleep(2);
    }
    return false;
}

Round measureDesktop(const std::wstring& build, int files)
{
    Round round;
    round.files = files;
    const BenchFolders folders = makeFolders(files);
    const std::wstring log = folders.user + L"\\logger\\logger.log";
    const double t0 = now();
    PROCESS_INFORMATION orvide =
        start(build + L"/bin/Orvide.exe", L"--no-update-check --desktop-folder \"" + folders.desktop +
                                              L"\" --user-folder \"" + folders.user + L"\"");
    if (waitForLogLine(log, "First frame presented.", t0, 120.0)) round.firstFrame = now() - t0;
    // The icons finish what the first frame left to later, then their
    // pictures settle.
    waitForLogLine(log, "Icon labels drawn", t0, 60.0);
    Sleep(3000);
    const int hostPid = tz2::isRunningOnWine() ? tz2test::hostPidOf("Orvide.exe", folders.desktop) : 0;
    round.residentKb = hostPid ? hostResidentKb(hostPid) : -1;
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    Sleep(500);
    const double onTaskbar = idleCpu(orvide.hProcess, hostPid);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    Sleep(500);
    const double overWindow = idleCpu(orvide.hProcess, hostPid);
    std::printf("%d desktop files: first frame after %.0f ms; resident memory %ld kB; idle CPU over 10 s: "
                "%.3f s with the pointer on the taskbar, %.3f s with it over the window\n",
                files, round.firstFrame * 1000.0, round.residentKb, onTaskbar, overWindow);
    std::fflush(stdout);
    closeProgram(L"Orvidehelper", orvide, 30000);
    // "--keep-folders" leaves the folders (the log above all) to look at.
    if (std::wstring(GetCommandLineW()).find(L"--keep-folders") == std::wstring::npos)
        removeTree(benchFolderBase(files));
    return round;
}

} // namespace

int main()
{
    measureScene();

    const std::wstring build = buildFolder();
    PROCESS_INFORMATION shell = start(build + L"/tools-bin/ShellStandIn.exe", L"--taskbar bottom");
    Sleep(1000);
    std::vector<Round> rounds;
    for (const int files : tz2test::countsFromCommandLine(L"0,200,2000,5000"))
        rounds.push_back(measureDesktop(build, files));
    // Against the first desktop of the run (the empty one by default).
    const Round& base = rounds.front();
    for (const Round& round : rounds) {
        if (round.files == base.files || round.files <= 0) continue;
        std::printf("%d files against %d: first frame %.2f times; resident growth %.1f KB per file\n", round.files,
                    base.files, round.firstFrame / base.firstFrame,
                    double(round.residentKb - base.residentKb) / double(round.files - base.files));
    }
    std::fflush(stdout);
    closeProgram(L"Progman", shell, 10000);
    return 0;
}
