// Start-up and idle cost of the program: starts the shell stand-in and
// Orvide.exe (both beside this benchmark's build: bin/ and tools-bin/) on
// desktops of its own and reports, from CreateProcess on, when the first
// frame was presented (the log line "First frame presented." in
// logger.log), when the whole desktop was drawn (every label: "Icon labels
// drawn.") and when it settled (also every picture asked for at the start
// loaded: "Icon pictures loaded."), the program's resident memory at each
// of the three, and the CPU time the idle program then uses over 10
// seconds, in which it sleeps in GetMessageW: once with the pointer resting
// on the taskbar and once resting over the program's window (where the
// hover and leave tracking that each mouse move requests may keep sending
// timer messages, one turn each). Under Wine GetProcessTimes gives nothing
// for another process; there the program's CPU time and resident memory are
// read from the host's /proc.
//
// Two kinds of desktop, each a case of its own ("startup_bench mixed" runs
// one; without a case name all run):
// - "text": 0, 200, 2,000 and 5,000 small text files, the installed
//   settings;
// - "mixed": 0, 2,000, 10,000 and 20,000 files as a desktop holds them:
//   documents of ten kinds with names of different lengths (some of two
//   rows), one file in 20 a 1024 x 768 JPG picture (made by this benchmark
//   and copied), one in 400 a folder, and the previews of pictures switched
//   on ("showpicpreview=1" in the per-user config.ini, else the installed
//   settings).
// "--counts=0,2000" names other counts for the cases run. A case starts the
// program once on an empty desktop before its rounds, unmeasured (the first
// start of a run finds the caches cold). Each round has a
// desktop folder and a per-user folder of its own ("--keep-folders" keeps
// them, with the program's log, in the temporary folder). At the end of a
// case, every desktop against the case's first one (its first frame, the
// time its whole desktop was drawn and the time it settled as multiples of
// the first one's first frame, its resident growth per file once settled
// and at the first frame, before the labels left for later are drawn),
// and each one's first frame against the one before it, all measured in
// the same run.
//
// Before them, in this process ("scene"): the time to load the installed
// scene file (data/scene/scene.qv, beside this benchmark in the test
// programs' data folder) with a Direct3D 9 renderer, textures and effects
// included, and the time to find each of its named objects by name as the
// desktop's scene build does.
// Needs a display; run it through scripts/wine-run.sh.
#include "BuildConfig.h"
#include "app/EngineFunctions.h"
#include "app/window/Window.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/image/Image.h"
#include "fund/image/PixelFormat.h"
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

#include <cmath>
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
    if (pid == 0) return -1;
    const std::string status = tz2test::readWholeFile(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\status");
    const size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

// The desktops a case makes.
enum class DesktopKind { TextFiles, Mixed };

const char* kindName(DesktopKind kind) { return kind == DesktopKind::Mixed ? "mixed" : "text"; }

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

std::wstring tempFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

std::wstring benchFolderBase(DesktopKind kind, int count)
{
    return tempFolder() + L"orvide-startup-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           tz2::toWide(kindName(kind)) + L"-" + std::to_wstring(count);
}

// The picture of the mixed desktops: a 1024 x 768 JPG of soft bands, as
// photos compress, written once per run into the temporary folder; empty
// when it cannot be made.
std::wstring makePhoto()
{
    constexpr int kWidth = 1024, kHeight = 768;
    const std::wstring path =
        tempFolder() + L"orvide-startup-bench-" + std::to_wstring(GetCurrentProcessId()) + L"-photo.jpg";
    dx9test::TestWindow window;
    tz2::RendererDx9 renderer(window.handle(), dx9test::kWindowSize, dx9test::kWindowSize, false);
    if (!renderer.init()) return L"";
    auto image = std::make_unique<tz2::Image>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double wave = 0.5 + 0.5 * std::sin(x / 37.0 + std::cos(y / 53.0) * 3.0);
            image->getPixels()[x + kWidth * y] =
                tz2::ColorRGBAUChar(static_cast<uint8_t>(60 + 150 * wave), static_cast<uint8_t>(40 + y * 180 / kHeight),
                                    static_cast<uint8_t>(200 - x * 150 / kWidth), 255);
        }
    tz2::PtrOf<tz2::Texture> texture(renderer.createTexture(std::move(image)));
    tz2::Filename file(path.c_str());
    file.setRelative(false);
    if (!texture || !texture->save(file, tz2::PixelFormat(32, 0, tz2::PixelFormat::FileTypeJpg))) return L"";
    return path;
}

// The name of the mixed desktop's file `i` (without folder): a picture,
// a folder or a document of one of ten kinds, its name of one of a few
// lengths, every eighth long enough for two rows of its label.
std::wstring mixedName(int i, bool& picture, bool& folder)
{
    static const wchar_t* const kKinds[] = {L"txt",  L"pdf", L"docx", L"xlsx", L"pptx",
                                            L"html", L"zip", L"mp3",  L"mp4",  L"csv"};
    static const wchar_t* const kWords[] = {L"Report", L"notes", L"Invoice", L"budget", L"Letter to the bank",
                                            L"scan",   L"Draft"};
    const std::wstring number = std::to_wstring(10000 + i);
    picture = i % 20 == 0;
    folder = !picture && i % 400 == 10;
    if (picture) return L"IMG_" + number + L".jpg";
    if (folder) return L"Project " + number;
    std::wstring name = std::wstring(kWords[i % 7]) + L" " + number;
    if (i % 8 == 3) name += L" - minutes of the meeting";
    if (i % 3 == 1) name += L" (final)";
    return name + L"." + kKinds[i % 10];
}

// The installed config.ini with the previews of pictures on, written as
// the round's per-user one; false when the installed one lacks the key.
bool writeConfigWithPreviews(const std::wstring& build, const std::wstring& user)
{
    std::string config = tz2test::readWholeFile(build + L"\\bin\\data\\config\\config.ini");
    const std::string off = "showpicpreview=0";
    const size_t at = config.find(off);
    if (at == std::string::npos) return false;
    config.replace(at, off.size(), "showpicpreview=1");
    CreateDirectoryW(user.c_str(), nullptr);
    CreateDirectoryW((user + L"\\config").c_str(), nullptr);
    return tz2::writeFile(user + L"\\config\\config.ini", config.data(), config.size());
}

// A desktop folder of `count` files of the kind and a per-user folder,
// both new (what an earlier run of the same name left is removed first),
// under the temporary folder; false when a file cannot be made.
bool makeFolders(const std::wstring& build, DesktopKind kind, int count, const std::wstring& photo,
                 BenchFolders& folders)
{
    const std::wstring base = benchFolderBase(kind, count);
    removeTree(base);
    folders = BenchFolders{base + L"\\Desktop", base + L"\\user"};
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(folders.desktop.c_str(), nullptr);
    if (kind == DesktopKind::Mixed && !writeConfigWithPreviews(build, folders.user)) {
        std::printf("the installed config.ini has no \"showpicpreview=0\"\n");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        bool picture = false, folder = false;
        const std::wstring path = folders.desktop + L"\\" +
                                  (kind == DesktopKind::Mixed ? mixedName(i, picture, folder)
                                                              : L"file" + std::to_wstring(10000 + i) + L".txt");
        const bool made = picture  ? CopyFileW(photo.c_str(), path.c_str(), FALSE) != 0
                          : folder ? CreateDirectoryW(path.c_str(), nullptr) != 0
                                   : tz2::writeFile(path, "x", 1);
        if (!made) {
            std::printf("%ls cannot be made\n", path.c_str());
            return false;
        }
    }
    return true;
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

// One moment of a start: seconds since CreateProcess (-1 when it never
// came) and the resident memory then.
struct Moment {
    double seconds = -1.0;
    long residentKb = -1;
};

// What one round measured.
struct Round {
    int files = 0;
    Moment firstFrame, drawn, settled;
};

// Waits up to `seconds` after `since` for the text in the log; false when
// it never came.
bool waitForLogLine(const std::wstring& log, const char* text, double since, double seconds)
{
    while (now() - since < seconds) {
        if (tz2test::readWholeFile(log).find(text) != std::string::npos) return true;
        Sleep(5);
    }
    return false;
}

std::string describe(const Moment& moment)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%.0f ms (%ld kB)", moment.seconds * 1000.0, moment.residentKb);
    return text;
}

// One start on a desktop of the kind: the three moments and, with
// `reported`, the idle CPU, all printed; without it (the warm-up start)
// nothing is printed.
Round measureDesktop(const std::wstring& build, DesktopKind kind, int files, const std::wstring& photo, bool reported)
{
    Round round;
    round.files = files;
    BenchFolders folders;
    if (!makeFolders(build, kind, files, photo, folders)) return round;
    const std::wstring log = folders.user + L"\\logger\\logger.log";
    const double t0 = now();
    PROCESS_INFORMATION orvide =
        start(build + L"/bin/Orvide.exe", L"--no-update-check --desktop-folder \"" + folders.desktop +
                                              L"\" --user-folder \"" + folders.user + L"\"");
    int hostPid = 0;
    const auto reach = [&](const char* line, double seconds, Moment& moment) {
        if (!waitForLogLine(log, line, t0, seconds)) return;
        moment.seconds = now() - t0;
        if (hostPid == 0 && tz2::isRunningOnWine()) hostPid = tz2test::hostPidOf("Orvide.exe", folders.desktop);
        moment.residentKb = hostPid ? hostResidentKb(hostPid) : -1;
    };
    // Generous bounds: a large desktop on a loaded machine takes minutes.
    reach("First frame presented.", 300.0, round.firstFrame);
    reach("Icon labels drawn.", 600.0, round.drawn);
    reach("Icon pictures loaded.", 900.0, round.settled);
    if (!reported) {
        closeProgram(L"Orvidehelper", orvide, 30000);
        removeTree(benchFolderBase(kind, files));
        return round;
    }
    Sleep(1000);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) - 2);
    Sleep(500);
    const double onTaskbar = idleCpu(orvide.hProcess, hostPid);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
    Sleep(500);
    const double overWindow = idleCpu(orvide.hProcess, hostPid);
    std::printf("%s desktop of %d files: first frame after %s, whole desktop drawn after %s, settled after %s; "
                "idle CPU over 10 s: %.3f s with the pointer on the taskbar, %.3f s with it over the window\n",
                kindName(kind), files, describe(round.firstFrame).c_str(), describe(round.drawn).c_str(),
                describe(round.settled).c_str(), onTaskbar, overWindow);
    std::fflush(stdout);
    closeProgram(L"Orvidehelper", orvide, 30000);
    // "--keep-folders" leaves the folders (the log above all) to look at.
    if (std::wstring(GetCommandLineW()).find(L"--keep-folders") == std::wstring::npos)
        removeTree(benchFolderBase(kind, files));
    return round;
}

// Each desktop against the case's first one (the empty one by default) and
// its first frame against the desktop before it.
void compareRounds(DesktopKind kind, const std::vector<Round>& rounds)
{
    const Round& base = rounds.front();
    for (size_t i = 1; i < rounds.size(); ++i) {
        const Round& round = rounds[i];
        const Round& previous = rounds[i - 1];
        const double baseFrame = base.firstFrame.seconds;
        const auto growthPerFile = [&](const Moment& moment, const Moment& baseMoment) {
            return round.files > base.files
                       ? double(moment.residentKb - baseMoment.residentKb) / double(round.files - base.files)
                       : 0.0;
        };
        std::printf("%s, %d files against %d: first frame %.2f times, whole desktop drawn %.2f times and settled "
                    "%.2f times the first frame of %d files; resident growth %.1f KB per file once settled (%.1f KB "
                    "at the first frame); first frame %.2f times that of %d files\n",
                    kindName(kind), round.files, base.files, round.firstFrame.seconds / baseFrame,
                    round.drawn.seconds / baseFrame, round.settled.seconds / baseFrame, base.files,
                    growthPerFile(round.settled, base.settled), growthPerFile(round.firstFrame, base.firstFrame),
                    round.firstFrame.seconds / previous.firstFrame.seconds, previous.files);
    }
    std::fflush(stdout);
}

// Whether the command line names the case, or names none at all.
bool isCaseWanted(const char* name)
{
    static const char* const kCases[] = {"scene", "text", "mixed"};
    bool anyNamed = false, named = false;
    const std::wstring line = GetCommandLineW();
    for (const char* one : kCases) {
        const std::wstring wide = L" " + tz2::toWide(one);
        const size_t at = line.find(wide);
        const bool here =
            at != std::wstring::npos && (at + wide.size() == line.size() || line[at + wide.size()] == L' ');
        anyNamed = anyNamed || here;
        if (here && std::string(one) == name) named = true;
    }
    return !anyNamed || named;
}

} // namespace

int main()
{
    // The renderers of this process (the scene's, the picture's) log there.
    tz2::getLogger().init(tz2::Filename((tempFolder() + L"startup_bench.log").c_str()));
    if (isCaseWanted("scene")) measureScene();

    const std::wstring build = buildFolder();
    PROCESS_INFORMATION shell = start(build + L"/tools-bin/ShellStandIn.exe", L"--taskbar bottom");
    Sleep(1000);
    for (const DesktopKind kind : {DesktopKind::TextFiles, DesktopKind::Mixed}) {
        if (!isCaseWanted(kindName(kind))) continue;
        std::wstring photo;
        if (kind == DesktopKind::Mixed && (photo = makePhoto()).empty()) {
            std::printf("mixed: the picture cannot be made\n");
            continue;
        }
        // The first start of a run finds Wine's and the system's caches
        // cold; the one measured after it is what a user's start sees.
        measureDesktop(build, kind, 0, photo, false);
        std::vector<Round> rounds;
        for (const int files :
             tz2test::countsFromCommandLine(kind == DesktopKind::Mixed ? L"0,2000,10000,20000" : L"0,200,2000,5000"))
            rounds.push_back(measureDesktop(build, kind, files, photo, true));
        compareRounds(kind, rounds);
        if (!photo.empty()) DeleteFileW(photo.c_str());
    }
    closeProgram(L"Progman", shell, 10000);
    return 0;
}
