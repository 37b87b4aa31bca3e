// What stopping the desktop's workers costs, and what a waiting update
// check costs while it waits: the time `WorkerSet::stopAll` takes with the
// update check waiting in its connect (a full listen queue), in its receive
// (a server that never answers) and in its question (a real message box),
// 10 rounds each; and the process's CPU time over 10 seconds in which the
// check waits on a silent server. Under Wine the CPU time is the host
// process's (utime + stime from /proc/self/stat). Needs a display for the
// box; run it through scripts/wine-run.sh.
#include "desktop/core/UpdateCheck.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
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

} // namespace

int main()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    tz2::getLogger().init(tz2::Filename((std::wstring(temp) + L"workers_bench.log").c_str()));
    tz2::messageBoxFunction = &tz2::showMessageBox;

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
        std::printf("stopWorkers with the check in its %s: mean %.1f ms, max %.1f ms%s\n", place.name, sum / 10.0,
                    worst, allEnded ? "" : " (a round did not end)");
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
    WSACleanup();
    return 0;
}
