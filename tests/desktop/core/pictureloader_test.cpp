// The picture loader and the picture cache with a texture maker of the
// test's own that can hold a load: what is queued, in which order, what
// waits out a load, what ends it, what wakes the helper window; the
// requests' index against plain lists; the cache's lookups; and the
// application's collection of finished pictures and its stop of a loader in
// the middle of a load.
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"

#include "fund/io/file/File.h"
#include "scene/graphic/Sprite.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingRenderer.h"
#include "support/TarvekFixture.h"
#include "support/TestSupport.h"
#include "support/WakeWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace tz2test;

constexpr DWORD kDeadlineMs = 5000;

// Polls the condition until it holds; false when it does not within the
// deadline.
bool eventually(const std::function<bool()>& condition)
{
    const ULONGLONG deadline = GetTickCount64() + kDeadlineMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(1);
    }
    return true;
}

// Makes recording textures (loaded when the file exists). Calls are
// numbered from 1; a held call waits in the maker until released. The worker
// delivers each result before its next call begins, so a call that has
// entered tells that every earlier result waits in the loader.
class HeldMaker : public TextureMaker {
public:
    tz2::Texture* makeTexture(const tz2::Filename& file, bool fullSize) override
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const int call = ++m_iEntered;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return call < m_iHeldFrom; });
        m_Made.emplace_back(file.getFullPath(), fullSize);
        lock.unlock();
        auto* texture = new RecordingTexture(nullptr, file, false);
        texture->load();
        return texture;
    }

    // Every call from the given one on is held; hold() holds them all.
    void holdFrom(int call)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_iHeldFrom = call;
        m_Changed.notify_all();
    }
    void hold() { holdFrom(0); }
    void release() { holdFrom(INT_MAX); }
    // Waits until call `count` has begun; false at the deadline.
    bool waitUntilEntered(int count)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::milliseconds(kDeadlineMs), [&] { return m_iEntered >= count; });
    }
    // Waits until `count` calls have made their texture; false at the
    // deadline.
    bool waitUntilMade(size_t count)
    {
        return eventually([&] { return made().size() >= count; });
    }
    std::vector<std::pair<std::wstring, bool>> made()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Made;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    int m_iHeldFrom = INT_MAX;
    int m_iEntered = 0;
    std::vector<std::pair<std::wstring, bool>> m_Made;
};

tz2::Filename absolute(const std::wstring& path)
{
    tz2::Filename file(path.c_str());
    file.setRelative(false);
    return file;
}

// Waits until the loader is no longer busy; false at the deadline.
bool waitUntilIdle(const ThreadLoadData& loader)
{
    return eventually([&] { return !loader.isBusy(); });
}

class PictureLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        initTestLogger();
        m_Folder = makeTempFolder(L"pictures");
        for (const wchar_t* name : {L"a.jpg", L"b.png", L"c.bmp", L"d.jpg"}) {
            const std::wstring path = m_Folder + L"/" + name;
            ASSERT_TRUE(tz2::writeFile(path, "picture", 7));
        }
        auto maker = std::make_unique<HeldMaker>();
        m_pMaker = maker.get();
        m_Loader.setTextureMaker(std::move(maker));
        m_Loader.setWake(m_Window.wake());
    }

    tz2::Filename file(const wchar_t* name) const { return absolute(m_Folder + L"/" + name); }
    std::pair<std::wstring, bool> call(const wchar_t* name, bool fullSize) const
    {
        return {file(name).getFullPath(), fullSize};
    }

    std::wstring m_Folder;
    WakeWindow m_Window;
    HeldMaker* m_pMaker = nullptr; // owned by the loader
    ThreadLoadData m_Loader;
};

TEST_F(PictureLoaderTest, EachFileAndSizeIsQueuedOnceAndLoadedInOrder)
{
    m_Loader.requestTexture(file(L"a.jpg"), false);
    m_Loader.requestTexture(file(L"a.jpg"), false);
    m_Loader.requestTexture(file(L"a.jpg"), true);
    m_Loader.requestTexture(file(L"b.png"), false);
    m_Loader.requestTexture(file(L"c.bmp"), false);
    EXPECT_TRUE(m_Loader.isBusy()) << "busy from the first request";
    m_pMaker->holdFrom(4);
    ASSERT_TRUE(m_Loader.start());
    ASSERT_TRUE(m_pMaker->waitUntilEntered(4));
    // Being made or waiting as a result is as good as queued.
    m_Loader.requestTexture(file(L"c.bmp"), false);
    m_Loader.requestTexture(file(L"b.png"), false);
    m_pMaker->release();
    ASSERT_TRUE(m_pMaker->waitUntilMade(4));
    using Call = std::pair<std::wstring, bool>;
    const std::vector<Call> expected{call(L"a.jpg", false), call(L"a.jpg", true), call(L"b.png", false),
                                     call(L"c.bmp", false)};
    EXPECT_EQ(m_pMaker->made(), expected);

    std::vector<TextureEntry> results;
    EXPECT_TRUE(eventually([&] {
        m_Loader.takeResults(results);
        return !m_Loader.isBusy();
    }));
    ASSERT_EQ(results.size(), 4u);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].m_Path.getFullPath(), expected[i].first);
        EXPECT_EQ(results[i].m_bFullSize, expected[i].second);
        ASSERT_TRUE(results[i].m_pTexture);
        EXPECT_TRUE(results[i].m_pTexture->isLoaded());
        EXPECT_EQ(results[i].m_pTexture->getReferenceCount(), 1) << "the worker kept no reference";
    }
    EXPECT_EQ(m_pMaker->made().size(), 4u) << "nothing was made twice";

    // Taken, a picture may be asked for again (the cache is the caller's).
    m_Loader.requestTexture(file(L"b.png"), false);
    EXPECT_TRUE(m_pMaker->waitUntilMade(5));
}

TEST_F(PictureLoaderTest, BusyLastsWhileResultsWait)
{
    ASSERT_TRUE(m_Loader.start());
    EXPECT_FALSE(m_Loader.isBusy());
    m_Loader.requestTexture(file(L"a.jpg"), false);
    ASSERT_TRUE(m_pMaker->waitUntilMade(1));
    Sleep(100); // the worker has found the queue empty by now
    EXPECT_TRUE(m_Loader.isBusy()) << "a result waits";
    std::vector<TextureEntry> results;
    m_Loader.takeResults(results);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(waitUntilIdle(m_Loader));
}

TEST_F(PictureLoaderTest, APictureThatCannotBeMadeArrivesWithoutTexture)
{
    ASSERT_TRUE(m_Loader.start());
    m_Loader.requestTexture(file(L"missing.jpg"), true);
    ASSERT_TRUE(m_pMaker->waitUntilMade(1));
    ASSERT_TRUE(m_Window.waitForWake(kDeadlineMs));
    std::vector<TextureEntry> results;
    m_Loader.takeResults(results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].m_Path, file(L"missing.jpg"));
    EXPECT_TRUE(results[0].m_bFullSize);
    EXPECT_FALSE(results[0].m_pTexture);
}

TEST_F(PictureLoaderTest, AResultWakesTheHelperOnceUntilTaken)
{
    ASSERT_TRUE(m_Loader.start());
    EXPECT_FALSE(m_Window.waitForWake(100)) << "an idle loader wakes nobody";
    m_Loader.requestTexture(file(L"a.jpg"), false);
    EXPECT_TRUE(m_Window.waitForWake(kDeadlineMs));
    m_pMaker->holdFrom(4);
    m_Loader.requestTexture(file(L"b.png"), false);
    m_Loader.requestTexture(file(L"c.bmp"), false);
    m_Loader.requestTexture(file(L"d.jpg"), false);
    ASSERT_TRUE(m_pMaker->waitUntilEntered(4));
    EXPECT_EQ(m_Window.takeWakes(), 0) << "results were waiting already";

    std::vector<TextureEntry> results;
    m_Loader.takeResults(results);
    EXPECT_EQ(results.size(), 3u);
    m_pMaker->release();
    EXPECT_TRUE(m_Window.waitForWake(kDeadlineMs)) << "the next result after a take wakes again";
}

TEST_F(PictureLoaderTest, ClearWaitsOutALoadAndDropsEverything)
{
    m_pMaker->hold();
    ASSERT_TRUE(m_Loader.start());
    m_Loader.requestTexture(file(L"a.jpg"), false);
    m_Loader.requestTexture(file(L"b.png"), false);
    ASSERT_TRUE(m_pMaker->waitUntilEntered(1));

    bool released = false;
    std::thread releaser([&] {
        Sleep(200);
        released = true;
        m_pMaker->release();
    });
    m_Loader.clear();
    const bool releasedBeforeClearReturned = released;
    releaser.join();
    EXPECT_TRUE(releasedBeforeClearReturned) << "clear returned in the middle of a load";

    std::vector<TextureEntry> results;
    m_Loader.takeResults(results);
    EXPECT_TRUE(results.empty()) << "the load that was under way is dropped";
    EXPECT_FALSE(m_Loader.isBusy());
    Sleep(100);
    EXPECT_EQ(m_pMaker->made().size(), 1u) << "the queued request went";
}

TEST_F(PictureLoaderTest, AfterTheJoinTheMakerIsNeverCalled)
{
    m_pMaker->hold();
    ASSERT_TRUE(m_Loader.start());
    m_Loader.requestTexture(file(L"a.jpg"), false);
    m_Loader.requestTexture(file(L"b.png"), false);
    m_Loader.requestTexture(file(L"c.bmp"), false);
    ASSERT_TRUE(m_pMaker->waitUntilEntered(1));
    m_Loader.requestStop();
    EXPECT_FALSE(m_Loader.join(100)) << "a load under way is waited out";
    m_pMaker->release();
    EXPECT_TRUE(m_Loader.join(kDeadlineMs));
    m_Loader.requestTexture(file(L"d.jpg"), false);
    Sleep(100);
    EXPECT_EQ(m_pMaker->made().size(), 1u);
}

TEST_F(PictureLoaderTest, AnIdleLoaderStopsAtOnce)
{
    ASSERT_TRUE(m_Loader.start());
    Sleep(50);
    m_Loader.requestStop();
    EXPECT_TRUE(m_Loader.join(1000));
}

TEST_F(PictureLoaderTest, PicturesDroppedByClearMayBeAskedForAgain)
{
    m_pMaker->holdFrom(2);
    ASSERT_TRUE(m_Loader.start());
    m_Loader.requestTexture(file(L"a.jpg"), false);
    m_Loader.requestTexture(file(L"b.png"), true);
    m_Loader.requestTexture(file(L"c.bmp"), false);
    ASSERT_TRUE(m_pMaker->waitUntilEntered(2));
    // a waits as a result, b is being made, c is queued: the clear waits out
    // b and drops all three.
    std::thread releaser([&] {
        Sleep(100);
        m_pMaker->release();
    });
    m_Loader.clear();
    releaser.join();
    EXPECT_FALSE(m_Loader.isBusy());
    std::vector<TextureEntry> results;
    m_Loader.takeResults(results);
    EXPECT_TRUE(results.empty());

    // Each of them, and the one that was waiting as a result above all, is
    // queued again, once.
    for (const wchar_t* name : {L"c.bmp", L"a.jpg", L"a.jpg", L"b.png"})
        m_Loader.requestTexture(file(name), std::wstring(name) == L"b.png");
    ASSERT_TRUE(m_pMaker->waitUntilMade(5));
    EXPECT_TRUE(eventually([&] {
        m_Loader.takeResults(results);
        return !m_Loader.isBusy();
    }));
    using Call = std::pair<std::wstring, bool>;
    const std::vector<Call> expected{call(L"a.jpg", false), call(L"b.png", true), call(L"c.bmp", false),
                                     call(L"a.jpg", false), call(L"b.png", true)};
    EXPECT_EQ(m_pMaker->made(), expected) << "b was made before the clear returned; c never was";
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].m_Path, file(L"c.bmp"));
    EXPECT_EQ(results[1].m_Path, file(L"a.jpg"));
    EXPECT_EQ(results[2].m_Path, file(L"b.png"));
}

// The requests as plain lists, each request checked by a scan of all three:
// what the index of `PictureRequests` must always agree with.
class ListedRequests {
public:
    using Key = std::pair<std::wstring, bool>;

    bool add(const Key& key)
    {
        if (isKnown(key)) return false;
        m_Queued.push_back(key);
        return true;
    }
    bool startNext()
    {
        if (!m_Making.empty() || m_Queued.empty()) return false;
        m_Making.push_back(m_Queued.front());
        m_Queued.erase(m_Queued.begin());
        return true;
    }
    void deliver()
    {
        m_Results.push_back(m_Making.front());
        m_Making.clear();
    }
    // Takes the first `count` results.
    std::vector<Key> take(size_t count)
    {
        std::vector<Key> taken(m_Results.begin(), m_Results.begin() + count);
        m_Results.erase(m_Results.begin(), m_Results.begin() + count);
        return taken;
    }
    void clear()
    {
        m_Queued.clear();
        m_Results.clear();
    }
    bool isKnown(const Key& key) const
    {
        for (const std::vector<Key>* list : {&m_Queued, &m_Making, &m_Results})
            if (std::find(list->begin(), list->end(), key) != list->end()) return true;
        return false;
    }
    size_t getCount() const { return m_Queued.size() + m_Making.size() + m_Results.size(); }
    const std::vector<Key>& getQueued() const { return m_Queued; }
    bool isMaking() const { return !m_Making.empty(); }
    size_t getResultCount() const { return m_Results.size(); }

private:
    std::vector<Key> m_Queued, m_Making, m_Results;
};

// Picture "a" is the preview of C:/pictures/a.jpg, "A" the whole of it.
ListedRequests::Key keyOf(char name)
{
    const wchar_t lower = static_cast<wchar_t>(std::tolower(static_cast<unsigned char>(name)));
    return {L"C:/pictures/" + std::wstring(1, lower) + L".jpg", std::isupper(static_cast<unsigned char>(name)) != 0};
}

// Steps of a script: "+a" asks for a's preview, "+A" for the whole of a;
// ">" starts the next request, "d" delivers the one being made, "t" takes
// every result, "c" clears.
void runScript(const std::string& script, PictureRequests& index, ListedRequests& lists,
               std::vector<bool>* answers = nullptr)
{
    for (size_t i = 0; i < script.size(); ++i) {
        const char step = script[i];
        if (step == ' ') continue;
        bool answer = true;
        if (step == '+') {
            const ListedRequests::Key key = keyOf(script[++i]);
            answer = lists.add(key);
            EXPECT_EQ(index.add(absolute(key.first), key.second), answer) << "asked for " << script[i];
        } else if (step == '>') {
            TextureEntry started;
            answer = lists.startNext();
            EXPECT_EQ(index.startNext(started), answer) << "step " << i;
        } else if (step == 'd') {
            ASSERT_TRUE(lists.isMaking()) << "a bad script: nothing is being made at step " << i;
            lists.deliver();
            index.delivered();
        } else if (step == 't') {
            for (const ListedRequests::Key& key : lists.take(lists.getResultCount()))
                index.taken(absolute(key.first), key.second);
        } else if (step == 'c') {
            lists.clear();
            index.clear();
        }
        if (answers) answers->push_back(answer);
    }
}

// Everything the index tells agrees with the lists: the queue in its order,
// the one being made, the count and each picture's answer.
void expectAgreement(const PictureRequests& index, const ListedRequests& lists, const std::string& name)
{
    std::vector<ListedRequests::Key> queued;
    for (const TextureEntry& entry : index.getQueued())
        queued.emplace_back(entry.m_Path.getFullPath(), entry.m_bFullSize);
    EXPECT_EQ(queued, lists.getQueued()) << name;
    EXPECT_EQ(index.isMaking(), lists.isMaking()) << name;
    EXPECT_EQ(index.getKnownCount(), lists.getCount()) << name;
    for (const char* names = "abcdefABCDEF"; *names; ++names) {
        const ListedRequests::Key key = keyOf(*names);
        EXPECT_EQ(index.isKnown(absolute(key.first), key.second), lists.isKnown(key)) << name << ": " << *names;
    }
}

TEST(PictureRequests, TheIndexAgreesWithTheListsOverScriptedRequests)
{
    const struct {
        const char* name;
        const char* script;
        const char* answers; // each step's answer: '0' where a request or start was refused
        const char* queued;  // the queue at the end, in order
    } cases[] = {
        {"repeated while queued", "+a +a +A +b +a", "10110", "aAb"},
        {"repeated while being made", "+a +b > +a +b +c", "111001", "bc"},
        {"repeated while waiting as a result", "+a > d +a > +a", "111000", ""},
        {"asked again once taken", "+a > d t +a +a", "111110", "a"},
        {"one start at a time", "+a +b > > d >", "111011", ""},
        {"nothing to start", "> +a > > d >", "011010", ""},
        {"queued and results dropped by a clear", "+a > d +b +c c +c +a +b", "111111111", "cab"},
        {"a clear keeps the one being made", "+a +b > c +a +b d +a t +a", "1111011011", "ba"},
        {"the size tells pictures apart", "+a > +A d +A t +a +A", "11110110", "Aa"},
    };
    for (const auto& c : cases) {
        PictureRequests index;
        ListedRequests lists;
        std::vector<bool> answers;
        runScript(c.script, index, lists, &answers);
        std::string got;
        for (size_t i = 0, a = 0; c.script[i]; ++i) {
            const char step = c.script[i];
            if (step == ' ' || (i > 0 && c.script[i - 1] == '+')) continue;
            got += answers[a++] ? '1' : '0';
        }
        EXPECT_EQ(got, c.answers) << c.name;
        std::string queued;
        for (const TextureEntry& entry : index.getQueued()) {
            const wchar_t name = entry.m_Path.getName()[0];
            queued += static_cast<char>(entry.m_bFullSize ? std::toupper(name) : name);
        }
        EXPECT_EQ(queued, c.queued) << c.name;
        expectAgreement(index, lists, c.name);
    }
}

// Thousands of random steps over twelve pictures, the index checked against
// the lists after each.
TEST(PictureRequests, TheIndexAgreesWithTheListsAfterEveryRandomStep)
{
    PictureRequests index;
    ListedRequests lists;
    unsigned seed = 12345;
    const auto next = [&](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int step = 0; step < 5000; ++step) {
        std::string script;
        const unsigned roll = next(100);
        if (roll < 50)
            script = std::string("+") + "abcdefABCDEF"[next(12)];
        else if (roll < 70)
            script = ">";
        else if (roll < 88)
            script = lists.isMaking() ? "d" : ">";
        else if (roll < 97)
            script = "t";
        else
            script = "c";
        runScript(script, index, lists);
        expectAgreement(index, lists, "step " + std::to_string(step) + " (" + script + ")");
        if (HasFailure()) break;
    }
}

// Decodes the JPG files on whatever thread asks and makes their textures on
// the thread that takes them; refuses every other file, which the worker
// then makes whole. "d.jpg" decodes but its texture cannot be made.
class DecodingMaker : public TextureMaker {
public:
    std::unique_ptr<tz2::DecodedPicture> decodePicture(const tz2::Filename& file, bool fullSize) override
    {
        if (file.getExtension() != L"jpg") return nullptr;
        note(L"decode " + file.getName());
        auto decoded = std::make_unique<tz2::DecodedPicture>();
        decoded->picture = std::make_unique<tz2::Image>(fullSize ? 6 : 2, 2);
        decoded->fileSize = tz2::Vector2Int(6, 2);
        return decoded;
    }
    tz2::Texture* makeTexture(const tz2::Filename& file, bool, const tz2::DecodedPicture& decoded) override
    {
        note(L"make decoded " + file.getName() + L" " + std::to_wstring(decoded.picture->getWidth()));
        if (file.getName() == L"d") return nullptr;
        auto* texture = new RecordingTexture(nullptr, file, false);
        texture->load();
        return texture;
    }
    tz2::Texture* makeTexture(const tz2::Filename& file, bool) override
    {
        note(L"make " + file.getName());
        auto* texture = new RecordingTexture(nullptr, file, false);
        texture->load();
        return texture;
    }

    // What was called, each with the calling thread's id.
    std::vector<std::pair<std::wstring, DWORD>> calls()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Calls;
    }

private:
    void note(const std::wstring& call)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Calls.emplace_back(call, GetCurrentThreadId());
    }
    std::mutex m_Mutex;
    std::vector<std::pair<std::wstring, DWORD>> m_Calls;
};

TEST_F(PictureLoaderTest, DecodedPicturesBecomeTexturesOnTheTakingThread)
{
    ThreadLoadData loader;
    auto maker = std::make_unique<DecodingMaker>();
    DecodingMaker& decoding = *maker;
    loader.setTextureMaker(std::move(maker));
    loader.setWake(m_Window.wake());
    ASSERT_TRUE(loader.start());
    EXPECT_FALSE(loader.hasResults());
    loader.requestTexture(file(L"a.jpg"), false);
    loader.requestTexture(file(L"c.bmp"), false);
    loader.requestTexture(file(L"d.jpg"), true);
    ASSERT_TRUE(eventually([&] { return decoding.calls().size() >= 3; }));
    EXPECT_TRUE(loader.hasResults());
    // A decoded picture waiting to be taken is as good as queued.
    loader.requestTexture(file(L"a.jpg"), false);

    std::vector<TextureEntry> results;
    loader.takeResults(results);
    ASSERT_TRUE(eventually([&] {
        loader.takeResults(results);
        return results.size() >= 3 && !loader.isBusy();
    }));
    EXPECT_FALSE(loader.hasResults());
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].m_Path.getName(), L"a");
    ASSERT_TRUE(results[0].m_pTexture);
    EXPECT_EQ(results[0].m_pTexture->getReferenceCount(), 1);
    EXPECT_EQ(results[1].m_Path.getName(), L"c");
    EXPECT_TRUE(results[1].m_pTexture) << "refused by the decoder: made whole on the worker";
    EXPECT_EQ(results[2].m_Path.getName(), L"d");
    EXPECT_FALSE(results[2].m_pTexture) << "a texture that could not be made: a result without one";

    // The worker's calls in request order, the takes' in result order (a was
    // decoded and made once, though asked for twice).
    const DWORD taker = GetCurrentThreadId();
    std::vector<std::wstring> worker, taking;
    for (const auto& call : decoding.calls()) (call.second == taker ? taking : worker).push_back(call.first);
    EXPECT_EQ(worker, (std::vector<std::wstring>{L"decode a", L"make c", L"decode d"}));
    EXPECT_EQ(taking, (std::vector<std::wstring>{L"make decoded a 2", L"make decoded d 6"}));
    loader.requestStop();
    EXPECT_TRUE(loader.join(kDeadlineMs));
}

TEST(TextureCache, FindsByPathAndSizeRemovesTheFirstAndHoldsAReference)
{
    tz2::PtrOf<tz2::Texture> preview(new RecordingTexture(nullptr));
    tz2::PtrOf<tz2::Texture> full(new RecordingTexture(nullptr));
    tz2::PtrOf<tz2::Texture> second(new RecordingTexture(nullptr));
    const tz2::Filename a = absolute(L"C:/pictures/a.jpg");
    const tz2::Filename b = absolute(L"C:/pictures/b.jpg");
    TextureCache cache;
    cache.add({a, preview, false});
    cache.add({a, full, true});
    cache.add({a, second, false});
    EXPECT_EQ(preview->getReferenceCount(), 2);

    const struct {
        const char* name;
        tz2::Filename path;
        bool fullSize;
        tz2::Texture* found;
    } cases[] = {
        {"preview: the first entry", a, false, preview.get()},
        {"full size", a, true, full.get()},
        {"another file", b, false, nullptr},
        {"another case", absolute(L"C:/pictures/A.jpg"), false, nullptr},
        {"other separators", absolute(L"C:\\pictures\\a.jpg"), false, nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(cache.find(c.path, c.fullSize), c.found) << c.name;

    cache.remove(a, false);
    EXPECT_EQ(cache.find(a, false), second.get()) << "the first went";
    EXPECT_EQ(preview->getReferenceCount(), 1);
    cache.remove(b, false);
    EXPECT_EQ(cache.size(), 2u);
    cache.releaseAll();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(full->getReferenceCount(), 1);
}

// The application's half: the cache first, then the loader; previews off;
// collecting finished pictures; the loader stopped in the middle of a load
// by the application's own stop, as quit does before the renderer goes.
TEST_F(PictureLoaderTest, TheApplicationAsksTheCacheFirstAndCollectsIntoIt)
{
    programFolders();
    TestTarvek app;
    WorkerThreads& workers = app.workers();
    ASSERT_NE(workers.m_ThreadLoadData, nullptr);
    ASSERT_NE(workers.m_TextureCache, nullptr);
    ThreadLoadData& loader = *workers.m_ThreadLoadData;
    auto maker = std::make_unique<HeldMaker>();
    HeldMaker& made = *maker;
    loader.setTextureMaker(std::move(maker));
    made.holdFrom(4);
    ASSERT_TRUE(loader.start());

    EXPECT_EQ(workers.findOrRequestPicture(file(L"a.jpg"), false, false), nullptr);
    EXPECT_FALSE(loader.isBusy()) << "previews off: no preview is asked for";
    EXPECT_EQ(workers.findOrRequestPicture(file(L"a.jpg"), false, true), nullptr);
    EXPECT_EQ(workers.findOrRequestPicture(file(L"b.png"), true, false), nullptr) << "full size in any case";
    EXPECT_EQ(workers.findOrRequestPicture(file(L"missing.jpg"), false, true), nullptr);
    EXPECT_EQ(workers.findOrRequestPicture(file(L"c.bmp"), true, true), nullptr);
    ASSERT_TRUE(made.waitUntilEntered(4));

    app.workers().deliverLoadedPictures(app.items());
    const TextureCache& cache = *workers.m_TextureCache;
    EXPECT_EQ(cache.size(), 2u) << "what could not be made is not kept";
    tz2::Texture* cached = cache.find(file(L"a.jpg"), false);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(workers.findOrRequestPicture(file(L"a.jpg"), false, true), cached) << "a hit";
    EXPECT_EQ(workers.findOrRequestPicture(file(L"b.png"), true, false), cache.find(file(L"b.png"), true));
    made.release();
    EXPECT_TRUE(eventually([&] {
        app.workers().deliverLoadedPictures(app.items());
        return !loader.isBusy();
    }));
    EXPECT_EQ(made.made().size(), 4u) << "a hit queues nothing";
    EXPECT_EQ(cache.size(), 3u);

    // Stopped in the middle of a load, as quit stops it before the renderer
    // goes: the stop returns once the load has ended.
    made.hold();
    EXPECT_EQ(workers.findOrRequestPicture(file(L"d.jpg"), true, true), nullptr);
    ASSERT_TRUE(made.waitUntilEntered(5));
    std::thread releaser([&] {
        Sleep(200);
        made.release();
    });
    EXPECT_TRUE(app.workers().stopAll());
    releaser.join();
    EXPECT_FALSE(loader.isRunning());
    EXPECT_EQ(made.made().size(), 5u) << "the load under way ended before the stop returned";
}

// Icons of pictures on the application: a miss shows the placeholder and
// queues the file once for all icons of it, the delivery gives every icon
// of that file the same texture, a later icon takes it from the cache at
// once, and a picture that cannot be made leaves its icon's placeholder.
TEST(IconPictures, IconsTakeTheirPicturesFromTheLoaderAndTheCache)
{
    tz2test::ComScope com;
    HeadlessTarvek app;
    ASSERT_TRUE(app.setUp());
    app.settings().m_bShowPicPreview = true;
    ThreadLoadData& loader = *app.workers().m_ThreadLoadData;
    auto maker = std::make_unique<HeldMaker>();
    HeldMaker& made = *maker;
    loader.setTextureMaker(std::move(maker));
    made.hold();
    ASSERT_TRUE(loader.start());

    const std::wstring folder = makeTempFolder(L"desktop");
    const std::wstring photo = folder + L"/photo.jpg", broken = folder + L"/broken.png";
    ASSERT_TRUE(tz2::writeFile(photo, "jpg", 3));
    ASSERT_TRUE(tz2::writeFile(broken, "png", 3));
    const std::wstring placeholder = app.themePath(L"pic.jpg");
    const auto pictureOf = [](const Icon* icon) { return icon->getPictureSprite()->getTexture(); };

    Icon* first = app.makeIcon(photo, IconKind::File);
    Icon* second = app.makeIcon(photo, IconKind::File);
    Icon* unloadable = app.makeIcon(broken, IconKind::File);
    for (const Icon* icon : {first, second, unloadable}) {
        EXPECT_FALSE(icon->isPreviewShown());
        EXPECT_EQ(pictureOf(icon)->getFilename().getFullPath(), placeholder);
    }
    ASSERT_TRUE(DeleteFileW(broken.c_str()));
    made.release();
    ASSERT_TRUE(eventually([&] {
        app.workers().deliverLoadedPictures(app.items());
        return !loader.isBusy();
    }));
    EXPECT_EQ(made.made().size(), 2u) << "one load per file and size";
    tz2::Texture* loaded = pictureOf(first);
    EXPECT_EQ(loaded->getFilename().getFullPath(), photo);
    EXPECT_TRUE(first->isPreviewShown());
    EXPECT_EQ(pictureOf(second), loaded);
    EXPECT_TRUE(second->isPreviewShown());
    EXPECT_EQ(pictureOf(unloadable)->getFilename().getFullPath(), placeholder) << "the placeholder stays";
    EXPECT_FALSE(unloadable->isPreviewShown());

    Icon* third = app.makeIcon(photo, IconKind::File);
    EXPECT_EQ(pictureOf(third), loaded) << "a hit is on the icon at once";
    EXPECT_TRUE(third->isPreviewShown());
    EXPECT_FALSE(loader.isBusy());
    EXPECT_EQ(made.made().size(), 2u);
    EXPECT_TRUE(app.workers().stopAll());
}

} // namespace
