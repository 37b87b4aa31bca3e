// Cost of the recycle-bin commands with a full bin: with 10,000 items in
// the build's own trash, 1,000 files deleted as the delete command does it
// (one shell call each, one look into the bin after), the undo of that
// (1,000 restores in one replay, one look), and 1,000 files moved into a
// folder as a drop on a folder icon does it (one shell call each). Reports
// each time and the bin's enumerations. Run it through scripts/wine-run.sh
// (it refuses any other bin); it empties the build's trash when done.
#include "desktop/items/FileCommands.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/OperationReplay.h"
#include "desktop/items/ShellFileOperations.h"
#include "fund/io/file/File.h"
#include "support/PrivateTrash.h"

#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

double nowMs()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

std::wstring makeFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(GetTickCount64());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::vector<std::wstring> makeFiles(const std::wstring& folder, const wchar_t* stem, int count)
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(folder + L"\\" + stem + std::to_wstring(i) + L".txt");
        const std::string token = "token " + std::to_string(i);
        tz2::writeFile(paths.back(), token.data(), token.size());
    }
    return paths;
}

} // namespace

int main()
{
    std::string why;
    if (!tz2test::isPrivateTrash(why)) {
        std::printf("refusing to touch the recycle bin: %s\n", why.c_str());
        return 1;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int kInBin = 10000, kFiles = 1000;
    {
        ShellFileOperations operations;
        RecycleBin& bin = operations.getRecycleBin();
        std::vector<RecycleBinItem> items;
        bin.readItems(items);
        // Fill the bin in one shell call.
        const int fill = kInBin > int(items.size()) ? kInBin - int(items.size()) : 0;
        if (fill > 0) {
            std::wstring list;
            for (const std::wstring& path : makeFiles(makeFolder(L"orvide-bench-fill"), L"fill", fill)) {
                list += path;
                list.push_back(L'\0');
            }
            list.push_back(L'\0');
            SHFILEOPSTRUCTW operation = {};
            operation.wFunc = FO_DELETE;
            operation.pFrom = list.c_str();
            operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
            SHFileOperationW(&operation);
        }
        double start = nowMs();
        bin.readItems(items);
        std::printf("bin: %zu items, one enumeration %.0f ms\n", items.size(), nowMs() - start);

        const std::wstring desk = makeFolder(L"orvide-bench-desk");
        const std::vector<std::wstring> files = makeFiles(desk, L"file", kFiles);
        size_t reads = bin.getReadCount();
        start = nowMs();
        const std::vector<FileOutcome> outcomes = operations.deleteItems(files);
        const double deleteMs = nowMs() - start;
        FileOperationLists records;
        size_t deleted = 0;
        for (size_t i = 0; i < files.size(); ++i)
            if (outcomes[i] == FileOutcome::Done && records.pushDelete(files[i])) ++deleted;
        std::printf("delete %d files: %zu to the bin, %.0f ms, %zu enumerations\n", kFiles, deleted, deleteMs,
                    bin.getReadCount() - reads);

        reads = bin.getReadCount();
        start = nowMs();
        const ReplayResult undo = replayRecords(records.m_BackOps, ReplayDirection::Back, desk, operations);
        const double undoMs = nowMs() - start;
        size_t back = 0;
        for (const std::wstring& path : files) back += tz2::fileExists(path) ? 1 : 0;
        std::printf("undo (restore %zu): %s, %zu back, %.0f ms, %zu enumerations\n", records.m_BackOps.size(),
                    undo.succeeded() ? "succeeded" : "failed", back, undoMs, bin.getReadCount() - reads);

        const std::wstring folder = desk + L"\\Folder";
        CreateDirectoryW(folder.c_str(), nullptr);
        start = nowMs();
        const FolderMove move = moveItemsIntoFolder(operations, files, folder, false, L" - Copy");
        const double moveMs = nowMs() - start;
        size_t moved = 0;
        for (const MovedItem& item : move.items) moved += item.outcome == FileOutcome::Done ? 1 : 0;
        std::printf("move %d files into a folder: %zu moved, %.0f ms\n", kFiles, moved, moveMs);

        size_t left = 0;
        operations.emptyRecycleBin(left);
        std::printf("emptied the bin: %zu items left\n", left);
    }
    CoUninitialize();
    return 0;
}
