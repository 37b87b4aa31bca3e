// What the desktop's workers cost.
//
// "stop": the time `WorkerSet::stopAll` takes with the update check waiting
// in its connect (a full listen queue), in its receive (a server that never
// answers) and in its question (a real message box), 10 rounds each; and the
// process's CPU time over 10 seconds in which the check waits on a silent
// server.
// "pictures": the picture loader on a real device making 200 previews and
// 200 full pictures of a 2048 x 1536 JPG (200 files): what one costs made
// on the main thread; pictures per second through the loader while the main
// thread draws (clear and present, its longest and mean frame against idle
// ones) and while it sleeps until woken, and the ratio of the two; the
// results taken every 500 ms (the take makes the textures of the decoded
// pictures) and dropped, and the longest take of them. As a baseline in the
// same run, 40 previews through a maker that makes each texture on the
// loader's thread from the file, as the loader did before it decoded.
// "idle": the CPU time over 10 seconds with the picture loader and the
// folder watcher both started and idle.
// Under Wine the CPU time is the host process's (utime + stime from
// /proc/self/stat). Needs a display (the box, the device); run it through
// scripts/wine-run.sh, with the parts wanted as arguments (all without).
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/core/shell/UpdateCheck.h"
#include "desktop/items/ListenToDir.h"
#include "fund/image/Image.h"
#include "fund/image/PixelFormat.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "support/BenchmarkSupport.h"
#include "support/LoopbackServer.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tz2test;

double hostCpuSeconds()
{
    HANDLE file =
        CreateFileW(L"Z:\\proc\\self\\stat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1.0;
    char buffer[1024] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof(buffer) - 1, &read, nullptr);
    CloseHandle(file);
    const std::string stat(buffer, read);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                    &stime) != 2)
        return -1.0;
    return double(utime + stime) / 100.0;
}

double processCpuSeconds()
{
    const double host = hostCpuSeconds();
    if (host >= 0.0) return host;
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 1e7;
}

UpdateSettings settingsFor(int port)
{
    UpdateSettings settings;
    settings.m_Server = "127.0.0.1";
    settings.m_iPort = port;
    settings.m_Host = "bench";
    settings.m_DownloadBase = L"http://example.org/";
    return settings;
}

bool neverOpen(const std::wstring&) { return false; }

enum Where { InConnect, InReceive, InQuestion };

// One round: the check is left waiting where asked, then stopped; answers
// the milliseconds stopAll took, or -1 when it did not end.
double stopRound(Where where)
{
    std::unique_ptr<LoopbackServer> server;
    std::vector<SOCKET> fillers;
    if (where == InConnect) {
        server = std::make_unique<LoopbackServer>(nullptr, 1);
        fillers = fillListenQueue(server->port());
    } else if (where == InReceive) {
        server = std::make_unique<LoopbackServer>(waitForClientToLeave);
    } else {
        server = std::make_unique<LoopbackServer>([](SOCKET s) { sendAll(s, "Version: 9 page: x.html"); });
    }
    WorkerSet workers;
    ThreadCheckVersion* check = workers.add(std::make_unique<ThreadCheckVersion>());
    check->setTimeout(10000);
    check->setPageOpener(&neverOpen);
    check->startCheck(settingsFor(server->port()), L"Benchmark question", 1);
    if (where == InQuestion)
        for (int i = 0; i < 500 && !check->isAsking(); ++i) Sleep(10);
    Sleep(300);
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    const bool ended = workers.stopAll(5000);
    QueryPerformanceCounter(&b);
    for (SOCKET s : fillers) closesocket(s);
    return ended ? double(b.QuadPart - a.QuadPart) * 1000.0 / double(f.QuadPart) : -1.0;
}

double nowMs()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return double(now.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

void stopBench()
{
    const struct {
        const char* name;
        Where where;
    } places[] = {{"connect", InConnect}, {"receive", InReceive}, {"question", InQuestion}};
    for (const auto& place : places) {
        std::vector<double> times;
        for (int round = 0; round < 10; ++round) times.push_back(stopRound(place.where));
        double sum = 0.0, worst = 0.0;
        for (double t : times) {
            sum += t;
            worst = std::max(worst, t);
        }
        const bool allEnded = std::find(times.begin(), times.end(), -1.0) == times.end();
        std::printf("stopAll with the check in its %s: mean %.1f ms, max %.1f ms%s\n", place.name, sum / 10.0, worst,
                    allEnded ? "" : " (a round did not end)");
    }

    // A server that blocks in its receive: it costs nothing while it waits.
    LoopbackServer silent([](SOCKET s) {
        char byte;
        recv(s, &byte, 1, 0);
    });
    WorkerSet workers;
    ThreadCheckVersion* check = workers.add(std::make_unique<ThreadCheckVersion>());
    check->setTimeout(20000);
    check->startCheck(settingsFor(silent.port()), L"", 1);
    Sleep(500);
    const double before = processCpuSeconds();
    Sleep(10000);
    const double after = processCpuSeconds();
    std::printf("CPU time over 10 s while the check waits on a silent server: %.3f s\n", after - before);
    workers.stopAll();
}

struct FrameTimes {
    double longest = 0.0;
    double sum = 0.0;
    int count = 0;
    void add(double ms)
    {
        longest = std::max(longest, ms);
        sum += ms;
        ++count;
    }
    double mean() const { return count ? sum / count : 0.0; }
};

// One main-thread frame: clear and present.
double frame(tz2::RendererDx9& renderer)
{
    const double begin = nowMs();
    renderer.clear();
    renderer.beginScene();
    renderer.endScene();
    renderer.present();
    return nowMs() - begin;
}

void picturesBench(const std::wstring& folder)
{
    constexpr int kWidth = 1280, kHeight = 800, kPictures = 200;
    HWND window = tz2test::createBenchmarkWindow(L"OrvideWorkersBench", kWidth, kHeight);
    tz2::RendererDx9 renderer(window, kWidth, kHeight, false);
    if (!renderer.init()) {
        std::printf("no device\n");
        return;
    }

    // One big photo-like picture, copied under 200 names.
    auto image = std::make_unique<tz2::Image>(2048, 1536);
    for (int y = 0; y < 1536; ++y)
        for (int x = 0; x < 2048; ++x)
            image->getPixels()[x + 2048 * y] =
                tz2::ColorRGBAUChar(static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255);
    tz2::PtrOf<tz2::Texture> source(renderer.createTexture(std::move(image)));
    tz2::Filename first((folder + L"picture0.jpg").c_str());
    first.setRelative(false);
    if (!source->save(first, tz2::PixelFormat(32, 0, tz2::PixelFormat::FileTypeJpg))) {
        std::printf("the picture could not be written\n");
        return;
    }
    source = nullptr;
    std::vector<tz2::Filename> files{first};
    for (int i = 1; i < kPictures; ++i) {
        const std::wstring path = folder + L"picture" + std::to_wstring(i) + L".jpg";
        CopyFileW(first.getFullPath().c_str(), path.c_str(), FALSE);
        files.emplace_back(path.c_str());
        files.back().setRelative(false);
    }

    FrameTimes idle;
    for (int i = 0; i < 300; ++i) idle.add(frame(renderer));
    // The same pictures made on the main thread, as a baseline of what one
    // costs without the loader.
    RendererTextureMaker direct(renderer);
    for (const bool fullSize : {false, true}) {
        const double begin = nowMs();
        for (int i = 0; i < 5; ++i) tz2::PtrOf<tz2::Texture> made(direct.makeTexture(files[size_t(i)], fullSize));
        std::printf("one %s made on the main thread: %.0f ms\n", fullSize ? "full picture" : "preview",
                    (nowMs() - begin) / 5.0);
    }
    // The two halves of the loader's way: decoding (its thread) and making
    // the texture of the decoded picture (the take, on the main thread).
    for (const bool fullSize : {false, true}) {
        double decoding = 0.0, making = 0.0, halving = 0.0;
        for (int i = 0; i < 5; ++i) {
            double begin = nowMs();
            const std::unique_ptr<tz2::DecodedPicture> decoded = direct.decodePicture(files[size_t(i)], fullSize);
            decoding += nowMs() - begin;
            if (!decoded) continue;
            begin = nowMs();
            tz2::PtrOf<tz2::Texture> made(direct.makeTexture(files[size_t(i)], fullSize, *decoded));
            making += nowMs() - begin;
            begin = nowMs();
            for (std::unique_ptr<tz2::Image> level = tz2::halveImage(*decoded->picture); level->getWidth() > 1;)
                level = tz2::halveImage(*level);
            halving += nowMs() - begin;
        }
        std::printf("one %s decoded: %.1f ms (its mip chain's halvings, made with it, about %.1f ms); its texture made "
                    "from the decoded picture: %.1f ms\n",
                    fullSize ? "full picture" : "preview", decoding / 5.0, halving / 5.0, making / 5.0);
    }

    // Where the textures are made: on the loader's thread from the file (as
    // before the loader decoded), on the loader's thread from the picture it
    // decoded, or by the take on the main thread (the loader's way).
    struct FromFileMaker : RendererTextureMaker {
        using RendererTextureMaker::RendererTextureMaker;
        std::unique_ptr<tz2::DecodedPicture> decodePicture(const tz2::Filename&, bool) override { return nullptr; }
    };
    struct DecodedOnLoaderMaker : FromFileMaker {
        explicit DecodedOnLoaderMaker(tz2::Renderer& renderer) : FromFileMaker(renderer), m_Renderer(renderer) {}
        tz2::Texture* makeTexture(const tz2::Filename& file, bool fullSize) override
        {
            const std::unique_ptr<tz2::DecodedPicture> decoded = RendererTextureMaker::decodePicture(file, fullSize);
            return decoded ? m_Renderer.createTexture(file, *decoded) : nullptr;
        }
        tz2::Renderer& m_Renderer;
    };
    enum Way { FromFileOnLoader, DecodedOnLoader, MadeByTake, kWays };
    const char* const wayNames[kWays] = {"textures made on the loader's thread from the file (before)",
                                         "decoded and made on the loader's thread",
                                         "decoded on the loader, textures made by the take"};
    constexpr size_t kBaselinePictures = 40;
    WorkerSet workers;
    ThreadLoadData* loaders[kWays] = {};
    for (int way = 0; way < kWays; ++way) {
        loaders[way] = workers.add(std::make_unique<ThreadLoadData>());
        if (way == FromFileOnLoader)
            loaders[way]->setTextureMaker(std::make_unique<FromFileMaker>(renderer));
        else if (way == DecodedOnLoader)
            loaders[way]->setTextureMaker(std::make_unique<DecodedOnLoaderMaker>(renderer));
        else
            loaders[way]->setTextureMaker(std::make_unique<RendererTextureMaker>(renderer));
        loaders[way]->setWake(WorkerWake(window));
        loaders[way]->start();
    }
    const struct {
        bool fullSize;
        bool drawing;
        Way way;
    } cases[] = {{false, true, FromFileOnLoader}, {false, false, FromFileOnLoader}, {false, true, DecodedOnLoader},
                 {false, false, DecodedOnLoader}, {true, true, DecodedOnLoader},    {true, false, DecodedOnLoader},
                 {false, true, MadeByTake},       {false, false, MadeByTake},       {true, true, MadeByTake},
                 {true, false, MadeByTake}};
    double perSecond[kWays][2][2] = {}; // [way][fullSize][drawing]
    for (const auto& c : cases) {
        ThreadLoadData* through = loaders[c.way];
        const size_t count = c.way == FromFileOnLoader ? kBaselinePictures : files.size();
        FrameTimes loading;
        double longestTake = 0.0;
        size_t arrived = 0, withTexture = 0;
        const double begin = nowMs();
        double lastTake = begin;
        for (size_t i = 0; i < count; ++i) through->requestTexture(files[i], c.fullSize);
        while (arrived < count && nowMs() - begin < 600000.0) {
            if (c.drawing) {
                loading.add(frame(renderer));
            } else {
                // Asleep until a wake-up or the next take is due.
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 500, QS_POSTMESSAGE);
                MSG message;
                while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            }
            if (nowMs() - lastTake > 500.0) {
                lastTake = nowMs();
                std::vector<TextureEntry> results;
                through->takeResults(results);
                longestTake = std::max(longestTake, nowMs() - lastTake);
                for (const TextureEntry& result : results)
                    if (result.m_pTexture) ++withTexture;
                arrived += results.size();
                // Dropped at once: 200 full pictures would not fit.
            }
        }
        const double seconds = (nowMs() - begin) / 1000.0;
        perSecond[c.way][c.fullSize][c.drawing] = double(arrived) / seconds;
        std::printf("%s: %zu %s of a 2048 x 1536 JPG, main thread %s: %.1f s, %.1f pictures/s (%zu made); longest "
                    "take of the results: %.3f ms",
                    wayNames[c.way], count, c.fullSize ? "full pictures" : "previews", c.drawing ? "drawing" : "asleep",
                    seconds, double(arrived) / seconds, withTexture, longestTake);
        if (c.drawing)
            std::printf("; frames meanwhile: mean %.2f ms, longest %.2f ms (idle: mean %.2f ms, longest %.2f ms)",
                        loading.mean(), loading.longest, idle.mean(), idle.longest);
        std::printf("\n");
    }
    for (int way = 0; way < kWays; ++way)
        for (const bool fullSize : {false, true}) {
            if (perSecond[way][fullSize][false] <= 0.0) continue;
            std::printf("%s: %s per second while the main thread draws / while it sleeps: %.2f%s\n", wayNames[way],
                        fullSize ? "full pictures" : "previews",
                        perSecond[way][fullSize][true] / perSecond[way][fullSize][false],
                        fullSize ? "" : " (goal: at least 0.5)");
        }
    const double before = nowMs();
    workers.stopAll();
    std::printf("stopAll with an idle loader: %.2f ms\n", nowMs() - before);
    for (const tz2::Filename& file : files) DeleteFileW(file.getFullPath().c_str());
    DestroyWindow(window);
}

void idleBench(const std::wstring& folder)
{
    WorkerSet workers;
    struct NoMaker : TextureMaker {
        tz2::Texture* makeTexture(const tz2::Filename&, bool) override { return nullptr; }
    };
    ThreadLoadData* loader = workers.add(std::make_unique<ThreadLoadData>());
    loader->setTextureMaker(std::make_unique<NoMaker>());
    ListenToDir* watcher = workers.add(std::make_unique<ListenToDir>());
    watcher->setPath(folder);
    loader->start();
    watcher->start();
    Sleep(500);
    const double before = processCpuSeconds();
    Sleep(10000);
    const double after = processCpuSeconds();
    const bool bothRan = loader->isRunning() && watcher->isRunning();
    std::printf("CPU time over 10 s with the picture loader and the folder watcher idle: %.3f s%s\n", after - before,
                bothRan ? "" : " (a worker was not running)");
    workers.stopAll();
}

} // namespace

int main(int argc, char** argv)
{
    const auto wanted = [&](const char* name) { return tz2test::isBenchmarkWanted(argc, argv, name); };
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    tz2::getLogger().init(tz2::Filename((std::wstring(temp) + L"workers_bench.log").c_str()));
    tz2::messageBoxFunction = &tz2::showMessageBox;
    const std::wstring folder = std::wstring(temp) + L"workers_bench/";
    CreateDirectoryW(folder.c_str(), nullptr);

    if (wanted("stop")) stopBench();
    if (wanted("pictures")) picturesBench(folder);
    if (wanted("idle")) idleBench(folder);
    WSACleanup();
    return 0;
}
