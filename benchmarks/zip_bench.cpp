// Cost of ZIP archives as the desktop uses them, each on the main thread:
// unpacking an archive of 10,000 entries (1 KiB files, deflated, in 100
// sub-folders) into a new folder, and rewriting it with one entry replaced
// (every other entry copied as stored into a temporary archive moved over
// the old). Reports the median of 5 rounds of each. Run it through
// scripts/wine-run.sh.
#include "desktop/items/ZipExtract.h"
#include "desktop/items/ZipIo.h"
#include "desktop/items/ZipRewrite.h"
#include "fund/io/file/File.h"
#include "support/BenchmarkSupport.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::median;

// The entry replaced in main, file 5007 in folder 7 (5007 % 100 = 7), exists only while this count
// is above 5007.
constexpr int kEntries = 10000;
constexpr int kRounds = 5;

// The counter's starting point is arbitrary, so only the difference between two calls means
// anything.
double nowMs()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// The name is fixed, so a run that ended early leaves its files where the next run finds them;
// main therefore clears each target folder before unpacking into it.
std::wstring benchFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"orvide-zip-bench";
    tz2::createDirectory(folder, true);
    return folder;
}

bool makeArchive(const std::wstring& path)
{
    ZipWriter writer(path);
    if (!writer.isOpen()) return false;
    std::string data(1024, ' ');
    for (int i = 0; i < kEntries; ++i) {
        // Since c * 13 % 26 is 0 for even c and 13 for odd c, each entry alternates two letters:
        // entry 1 reads "huhu...". The content deflates very well, and the archive is the same on
        // every run.
        for (size_t c = 0; c < data.size(); ++c) data[c] = char('a' + (i * 7 + c * 13) % 26);
        const std::string name = "folder " + std::to_string(i % 100) + "/file " + std::to_string(i) + ".txt";
        zip_fileinfo info = {};
        info.dosDate = 0x52A36000;
        // The negative window size asks zlib for raw deflate data without its own header and
        // checksum, which is the form ZIP entries hold. The first call that fails ends the chain
        // and the whole archive counts as not made.
        if (zipOpenNewFileInZip4_64(writer.get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    20, 0x800, 0) != ZIP_OK ||
            zipWriteInFileInZip(writer.get(), data.data(), unsigned(data.size())) != ZIP_OK ||
            zipCloseFileInZip(writer.get()) != ZIP_OK)
            return false;
    }
    return writer.close(nullptr);
}

// Files go first and folders in reverse of their listing, because RemoveDirectoryW removes only
// empty folders. This relies on the listing naming a parent before its children. Results are
// ignored.
void removeTree(const std::wstring& folder)
{
    std::vector<std::wstring> files, folders;
    tz2::listDirectoryTree(files, folders, folder, true);
    for (const std::wstring& file : files) tz2::deleteFile(file);
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) RemoveDirectoryW(it->c_str());
    RemoveDirectoryW(folder.c_str());
}

} // namespace

int main()
{
    const std::wstring folder = benchFolder();
    const std::wstring archive = folder + L"/many.zip";
    const std::wstring replacement = folder + L"/replacement.txt";
    if (!makeArchive(archive) || !tz2::writeFile(replacement, "replaced", 8)) {
        std::fprintf(stderr, "could not make the archive\n");
        return 1;
    }
    uint32_t high = 0, low = 0;
    tz2::getFileSize(archive, high, low);
    std::vector<double> unpacks, rewrites;
    for (int round = 0; round < kRounds; ++round) {
        const std::wstring target = folder + L"/unpacked " + std::to_wstring(round);
        // Leftovers are removed before the clock starts, so the round measures unpacking into a
        // new folder and not overwriting.
        removeTree(target);
        double start = nowMs();
        const UnzipReport report = unzipArchive(archive, target);
        unpacks.push_back(nowMs() - start);
        // An incomplete unpacking would give a misleadingly short time, so it ends the run without
        // printing medians.
        if (!report.isComplete() || report.files != size_t(kEntries)) {
            std::fprintf(stderr, "unpacking failed: %u files, %u failed\n", unsigned(report.files),
                         unsigned(report.failed));
            return 1;
        }
        removeTree(target);

        start = nowMs();
        // From the second round on, this replaces the 8-byte entry written by the round before.
        // The number of entries stays the same, so each round copies the same 9,999 others.
        if (replaceFileInZip(archive, L"folder 7/file 5007.txt", replacement) != ZipRewriteResult::Rewritten) {
            std::fprintf(stderr, "rewrite failed\n");
            return 1;
        }
        rewrites.push_back(nowMs() - start);
    }
    std::printf("archive of %d entries of 1 KiB in 100 folders: %u bytes\n", kEntries, unsigned(low));
    std::printf("unpack into a new folder:    median %.0f ms, best %.0f ms\n", median(unpacks),
                *std::min_element(unpacks.begin(), unpacks.end()));
    std::printf("replace one entry (rewrite): median %.0f ms, best %.0f ms\n", median(rewrites),
                *std::min_element(rewrites.begin(), rewrites.end()));
    tz2::deleteFile(archive);
    tz2::deleteFile(replacement);
    return 0;
}
