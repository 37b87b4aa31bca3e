/*
 * Runs the tests with the engine's assertion and message-box hooks pointed at recorders, so no box
 * waits for a user. The recorders append to shared lists under one lock; the take functions hand a
 * list over and empty it, and a listener turns what a test left there into failures. The rest are
 * helpers for temporary folders, paths, file bytes and window titles.
 */
#include "support/TestSupport.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/MessageBoxFunction.h"

#include <gtest/gtest.h>

#include <mutex>
#include <windows.h>
#include <cstdlib>

namespace tz2test {
namespace {

// Guards both lists and the answer, since a recorder may run on another thread than the one taking
// the records.
std::mutex g_lock;
std::vector<std::string> g_assertions;
std::vector<MessageBoxCall> g_boxes;
int g_answer = IDOK;

void recordAssertion(const std::string& text, const char*, int)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_assertions.push_back(text);
}

int recordMessageBox(const std::wstring& caption, const std::wstring& text, int type)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_boxes.push_back({caption, text, type, tz2::getBoxOwner()});
    return g_answer;
}

// Fails every test that leaves assertions or boxes it did not expect.
class LeftoverCheck : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const auto& text : takeAssertions()) ADD_FAILURE() << "unexpected assertion: " << text;
        for (const auto& box : takeMessageBoxes()) {
            std::string caption(box.caption.begin(), box.caption.end());
            std::string text(box.text.begin(), box.text.end());
            ADD_FAILURE() << "unexpected message box: " << caption << ": " << text;
        }
        // A test's chosen answer must not carry over to the next test.
        setMessageBoxAnswer(IDOK);
    }
};

// Also drops trailing slashes, but stops at three characters so that a drive root keeps its own:
// "C:\Temp\" becomes "C:/Temp", "C:\" becomes "C:/".
std::wstring toForward(std::wstring s)
{
    for (auto& c : s)
        if (c == L'\\') c = L'/';
    while (s.size() > 3 && s.back() == L'/') s.pop_back();
    return s;
}

} // namespace

std::vector<std::string> takeAssertions()
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<std::string> out;
    out.swap(g_assertions);
    return out;
}

std::vector<MessageBoxCall> takeMessageBoxes()
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::vector<MessageBoxCall> out;
    out.swap(g_boxes);
    return out;
}

void setMessageBoxAnswer(int answer)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_answer = answer;
}

bool tookAssertionContaining(const std::string& part)
{
    // Every recorded text is consumed, match or not, so the others no longer fail the test at its
    // end.
    bool found = false;
    for (const auto& text : takeAssertions())
        if (text.find(part) != std::string::npos) found = true;
    return found;
}

std::wstring makeTempFolder(const std::wstring& tag)
{
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    // Null outside a running test; the name then goes without suite and test.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring name = L"orvide-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + tag;
    if (info) {
        std::string suite = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised names hold slashes, which would split the path: tag "log" with "Suite/0"
        // and "Reads/1" gives "logSuite_0_Reads_1".
        for (char c : suite) name += (isalnum(static_cast<unsigned char>(c)) ? wchar_t(c) : L'_');
    }
    // Process ids repeat between Wine runs: a counter and the clock keep the
    // name new, so nothing of an earlier run is ever reused or deleted here.
    static LONG serial = 0;
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    name += L"-" + std::to_wstring(now.QuadPart) + L"-" + std::to_wstring(InterlockedIncrement(&serial));
    std::wstring path = toForward(std::wstring(temp)) + L"/" + name;
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

std::wstring sourceDir()
{
    const char* unixDir = std::getenv("ORVIDE_SOURCE_DIR");
    if (!unixDir) return L"";
    // Wine maps Z: to the Unix root by default, so "/src/app/" becomes "Z:/src/app".
    std::wstring s(L"Z:");
    for (const char* p = unixDir; *p; ++p) s.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
    return toForward(s);
}

std::string readFileBytes(const std::wstring& path)
{
    std::vector<char> bytes;
    size_t size = 0;
    if (!tz2::readWholeFile(path, bytes, size)) return "<unreadable>";
    return std::string(bytes.data(), size);
}

int countThreadWindowsTitled(const std::wstring& title)
{
    // EnumThreadWindows takes a plain callback, which a lambda with captures cannot become, so
    // title and count travel through the LPARAM.
    struct Count {
        const std::wstring& title;
        int count;
    } count{title, 0};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
            auto* c = reinterpret_cast<Count*>(data);
            const int length = GetWindowTextLengthW(window);
            // One place more for the terminating null; the resize then cuts to the characters
            // copied, so that the comparison is exact.
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
            if (IsWindowVisible(window) && text == c->title) ++c->count;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.count;
}

std::string asUtf16(const std::string& latin1)
{
    std::string bytes = "\xFF\xFE";
    // Low byte first: "A" comes out as FF FE 41 00.
    for (char c : latin1) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

} // namespace tz2test

// The appended listener belongs to googletest, which deletes it.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    tz2::setAssertionHandler(&tz2test::recordAssertion);
    tz2::messageBoxFunction = &tz2test::recordMessageBox;
    ::testing::UnitTest::GetInstance()->listeners().Append(new tz2test::LeftoverCheck);
    return RUN_ALL_TESTS();
}
