// Cost of the layout snapshot files: a snapshot of 5,000 icons in 100
// groups (a third rectangles, a third lines, a third free paths of 40
// points; every fifth icon with custom colours, every tenth with two keys,
// notes and jump locations among them, non-Latin paths) formatted and
// written as the save writes it (UTF-16LE, replaceFile), and read and
// parsed as a load reads it. Reports the median of 21 rounds of each and
// the file's size. Run it through scripts/wine-run.sh.
#include "desktop/items/LayoutCodec.h"
#include "fund/io/file/File.h"
#include "support/BenchmarkSupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::median;

// Milliseconds on the performance counter's own scale; only the difference between two calls means
// anything.
double nowMs()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    // The count becomes a double before the division, so fractions of a millisecond survive:
    // 25,000 ticks at 10,000,000 a second give 2.5.
    return double(counter.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

// Builds the same snapshot on every run, since each value comes from the loop indices and nothing
// is random. Groups come first because the icons take their group ids from them.
LayoutSnapshot makeSnapshot()
{
    const int kGroups = 100, kIcons = 5000;
    LayoutSnapshot snapshot;
    // One counter numbers groups, corners, line ends and icons, so no id occurs twice: group 0
    // takes 1 and its corners 2 to 5, group 1 takes 6 and its ends 7 and 8.
    int nextId = 1;
    for (int g = 0; g < kGroups; ++g) {
        GroupRecord group;
        group.id = nextId++;
        group.shape = g % 3;
        group.rect = tz2::RectFloat(g * 1.37f, g * 0.71f, g * 1.37f + 2.2f, g * 0.71f + 1.9f);
        group.sortOptions.name = g % 2 == 0;
        group.sortOptions.ascending = true;
        if (group.shape == 0) {
            group.cornerTopLeftId = nextId++;
            group.cornerTopRightId = nextId++;
            group.cornerBottomLeftId = nextId++;
            group.cornerBottomRightId = nextId++;
        } else {
            // Shapes 1 and 2 both come here: a free path has two end ids as well as its points.
            group.lineStartId = nextId++;
            group.lineEndId = nextId++;
        }
        if (group.shape == 2)
            for (int p = 0; p < 40; ++p) group.path.push_back({g + p * 0.0731f, g * 0.5f - p * 0.0117f});
        snapshot.groups.push_back(group);
    }
    const std::wstring desk = L"C:/Users/benchmark/Desktop/";
    const wchar_t* stems[] = {L"Отчёт за квартал", L"報告書", L"photo \U0001F4F7", L"Budget 2024", L"notes"};
    for (int i = 0; i < kIcons; ++i) {
        IconRecord icon;
        // The first match wins, so the order decides the overlaps: icon 0 and icon 3850 divide by
        // both 50 and 77 and become Text, while icon 693 divides by 77 and 9 and becomes a Jumper.
        const IconKind kind = i % 50 == 0   ? IconKind::Text
                              : i % 77 == 0 ? IconKind::Jumper
                              : i % 9 == 0  ? IconKind::Folder
                                            : IconKind::File;
        icon.kind = static_cast<int>(kind);
        icon.id = nextId++;
        // Deals the icons out in turn, 50 to a group: group 0 gets icons 0, 100, 200 and so on.
        icon.groupId = snapshot.groups[size_t(i % kGroups)].id;
        icon.customColors = i % 5 == 0;
        for (int c = 0; c < kStoredIconColorCount; ++c)
            icon.colors[size_t(c)] = tz2::ColorRGBAUChar(uint8_t(c * 17), uint8_t(i % 256), uint8_t(200), 255);
        // The number keeps the paths distinct although the five stems repeat.
        icon.path = desk + stems[i % 5] + L" " + std::to_wstring(i) + (icon.kind == 1 ? L"" : L".docx");
        icon.position = {i * 0.01731f, i * -0.00277f};
        icon.size = 0.02f + (i % 13) * 0.00137f;
        icon.fadeInWidth = 0.004f;
        // The bar, the line break and the backslash have to pass through formatting and parsing
        // along with the plain text.
        if (kind == IconKind::Text) icon.displayName = L"Note | line one\r\nline \\ two";
        if (kind == IconKind::Jumper) {
            icon.displayName = L"Jump " + std::to_wstring(i);
            icon.storedOffset = {i * 0.3f, -i * 0.1f};
            icon.storedZoomX = 2.7f;
            icon.storedZoomY = 1.3f;
        }
        // The first key runs from 0x31 to 0x39 with i % 9, the second is the same throughout: icon
        // 10 gets 0x32 and 0x70.
        if (i % 10 == 0) icon.keys = {0x31 + i % 9, 0x70};
        snapshot.icons.push_back(icon);
    }
    return snapshot;
}

// A folder of its own in the temporary folder.
std::wstring benchFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the name is appended directly.
    const std::wstring folder = std::wstring(temp) + L"orvide-layout-bench";
    tz2::createDirectory(folder, true);
    return folder;
}

} // namespace

int main()
{
    const LayoutSnapshot snapshot = makeSnapshot();
    const std::wstring path = benchFolder() + L"/icons0.orv";
    std::vector<double> writes, reads;
    size_t bytes = 0;
    for (int round = 0; round < 21; ++round) {
        double start = nowMs();
        std::wstring text;
        if (!formatSnapshot(snapshot, text) || !writeLayoutFile(path, text)) {
            std::fprintf(stderr, "write failed\n");
            return 1;
        }
        writes.push_back(nowMs() - start);
        // Worked out from the text's length, not asked of the disk: 1,000 UTF-16 units count as
        // 2,002 bytes.
        bytes = 2 + 2 * text.size();

        start = nowMs();
        std::wstring read;
        LayoutSnapshot back;
        LayoutParseError error;
        // Parsing runs only after a successful read, of the file this same round has just written.
        if (readLayoutFile(path, read) != LayoutFileRead::Read || !parseSnapshot(read, back, error)) {
            std::fprintf(stderr, "read failed at field %u: %s\n", unsigned(error.field), error.reason);
            return 1;
        }
        reads.push_back(nowMs() - start);
        // Compared after the time is taken, so the check costs the measurement nothing; one round
        // is enough, as every round formats the same snapshot.
        if (round == 0 && !(back == snapshot)) {
            std::fprintf(stderr, "snapshot read back differs\n");
            return 1;
        }
    }
    std::printf("snapshot of %u icons in %u groups: %u bytes (%.1f KiB)\n", unsigned(snapshot.icons.size()),
                unsigned(snapshot.groups.size()), unsigned(bytes), bytes / 1024.0);
    std::printf("format + write (replaceFile): median %.2f ms, best %.2f ms\n", median(writes),
                *std::min_element(writes.begin(), writes.end()));
    std::printf("read + parse:                 median %.2f ms, best %.2f ms\n", median(reads),
                *std::min_element(reads.begin(), reads.end()));
    return 0;
}
