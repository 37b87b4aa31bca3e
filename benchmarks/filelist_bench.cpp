// Cost of the CF_HDROP file list on the main thread: encoding 1,000 paths
// into a global block (as a copy, cut or drag-out makes it) and reading such
// a block back (as a drop or paste reads another program's). Paths of 60 to
// 110 characters, non-Latin among them. Reports the median of 201 rounds of
// each. Run it through scripts/wine-run.sh.
#include "desktop/items/FileDropList.h"
#include "platform/UniqueHandle.h"
#include "support/BenchmarkSupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::median;

double nowMs()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

} // namespace

int main()
{
    std::vector<std::wstring> paths;
    const wchar_t* stems[] = {L"Отчёт за квартал", L"報告書", L"photo \U0001F4F7", L"Budget 2024", L"notes"};
    for (int i = 0; i < 1000; ++i)
        paths.push_back(L"C:/Users/benchmark/Documents/Projects/" + std::wstring(size_t(i % 50), L'x') + L"/" +
                        stems[i % 5] + L" " + std::to_wstring(i) + L".txt");
    std::vector<double> encodes, decodes;
    size_t bytes = 0;
    for (int round = 0; round < 201; ++round) {
        double start = nowMs();
        FileDropList written;
        tz2::GlobalMemory block(makeFileDropBlock(paths, written));
        encodes.push_back(nowMs() - start);
        if (!block || written.paths.size() != paths.size()) {
            std::fprintf(stderr, "encoding failed\n");
            return 1;
        }
        bytes = GlobalSize(block.get());

        start = nowMs();
        FileDropList read;
        const bool ok = readFileDropBlock(block.get(), read);
        decodes.push_back(nowMs() - start);
        if (!ok || read.paths != written.paths) {
            std::fprintf(stderr, "decoding failed\n");
            return 1;
        }
    }
    std::printf("file list of %u paths: %u bytes\n", unsigned(paths.size()), unsigned(bytes));
    std::printf("encode into a global block: median %.3f ms, best %.3f ms\n", median(encodes),
                *std::min_element(encodes.begin(), encodes.end()));
    std::printf("read a global block:        median %.3f ms, best %.3f ms\n", median(decodes),
                *std::min_element(decodes.begin(), decodes.end()));
    return 0;
}
