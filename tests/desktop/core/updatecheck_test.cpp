// The update check: the request and the reading of replies, the whole check
// against a local server of the test's own, when it does not run, and
// stopping it wherever it waits.
#include "desktop/core/shell/UpdateCheck.h"
#include "desktop/core/shell/UpdateReply.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "support/LoopbackServer.h"
#include "support/TarvekFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace tz2test;

// Ends in a slash because the page name is appended with nothing between; a base without that
// slash yields no offer.
const wchar_t kBase[] = L"http://example.org/downloads/";
const char kHost[] = "update.example.org";

TEST(UpdateReply, RequestBytesAreExact)
{
    const std::string request = buildUpdateRequest(kHost);
    EXPECT_EQ(request, "GET /versiondemo.html HTTP/1.1\nHost: update.example.org\n\n");
    // The 39 bytes are everything but the host: 31 for the request line with its line feed, 6 for
    // "Host: " and 2 for the closing line feeds.
    EXPECT_EQ(request.size(), 39u + std::string(kHost).size());
}

TEST(UpdateReply, AsksOnlyForANewerVersionWithASafePage)
{
    // Some rows start with these headers and others go straight to the text, so the reader has to
    // find "Version:" wherever it stands in the reply. The match is case-sensitive: the row with
    // "version: 2" expects no offer.
    const std::wstring head = L"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<p> ";
    struct Case {
        const char* name;
        std::wstring reply;
        std::wstring base;
        // One field carries both expectations: null means no offer, and any other value is the
        // page that must follow the base in the offered address.
        const wchar_t* page; // null: nothing asked
    } cases[] = {
        {"newer version", head + L"Version: 2 page: orvide-2.html </p>", kBase, L"orvide-2.html"},
        {"nested page, https", L"Version:\t3\npage\nreleases/3.0/setup_3.exe", L"https://example.org/",
         L"releases/3.0/setup_3.exe"},
        {"our version", head + L"Version: 1 page: orvide-1.html", kBase, nullptr},
        {"older version", L"Version: 0 page: x.html", kBase, nullptr},
        {"no Version:", head + L"version: 2 page: orvide-2.html", kBase, nullptr},
        {"no number", L"Version: two page: x.html", kBase, nullptr},
        {"number with text", L"Version: 2b page: x.html", kBase, nullptr},
        {"no page word", L"Version: 2 page:", kBase, nullptr},
        {"nothing after it", L"Version:", kBase, nullptr},
        {"only the first counts", L"Version: 1 a b Version: 5 c d.html", kBase, nullptr},
        {"climbs out", L"Version: 2 page: ../../setup.exe", kBase, nullptr},
        {"absolute", L"Version: 2 page: /etc/passwd", kBase, nullptr},
        {"another scheme", L"Version: 2 page: javascript:alert(1)", kBase, nullptr},
        {"a query", L"Version: 2 page: a.html?x=1", kBase, nullptr},
        {"escaped dots", L"Version: 2 page: %2e%2e/x", kBase, nullptr},
        {"empty segment", L"Version: 2 page: a//b", kBase, nullptr},
        {"backslash", L"Version: 2 page: a\\b", kBase, nullptr},
        {"no base", L"Version: 2 page: x.html", L"", nullptr},
        {"base without slash", L"Version: 2 page: x.html", L"http://example.org", nullptr},
        {"file base", L"Version: 2 page: x.html", L"file:///c:/", nullptr},
        {"ftp base", L"Version: 2 page: x.html", L"ftp://example.org/", nullptr},
    };
    for (const Case& c : cases) {
        // Our own version is 1 here, so a reply must name at least 2. In the row with two
        // versions, the first one, 1, decides, and the later 5 is not looked at.
        const UpdateOffer offer = readUpdateReply(c.reply, 1, c.base);
        EXPECT_EQ(offer.ask, c.page != nullptr) << c.name;
        if (c.page) {
            EXPECT_EQ(offer.pageUrl, c.base + c.page) << c.name;
        }
    }
    // The word between the number and the page is a bare "p" here, and "page" without a colon in a
    // row above, so its spelling does not matter, only that it stands there. With our version at
    // 2, a 3 is offered and an equal 2 is not.
    EXPECT_TRUE(readUpdateReply(L"Version: 3 p x.html", 2, kBase).ask) << "compared with our major version";
    EXPECT_FALSE(readUpdateReply(L"Version: 2 p x.html", 2, kBase).ask);
}

// Pages the check opened, recorded instead of a browser.
std::mutex g_OpenedLock;
// Read and changed under g_OpenedLock, since the check may call its page opener from its own
// thread while the test takes the list.
std::vector<std::wstring> g_Opened;
bool g_bOpenWorks = true;

// The address is recorded even when the answer is false, so a failed opening still counts as one
// attempt in the list.
bool recordOpen(const std::wstring& url)
{
    std::lock_guard<std::mutex> guard(g_OpenedLock);
    g_Opened.push_back(url);
    return g_bOpenWorks;
}

// The swap hands over the list and leaves an empty one under the same lock, so each call returns
// just what was opened since the last. SetUp calls it to drop what an earlier test left.
std::vector<std::wstring> takeOpened()
{
    std::lock_guard<std::mutex> guard(g_OpenedLock);
    std::vector<std::wstring> out;
    out.swap(g_Opened);
    return out;
}

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        // Winsock counts its start-ups, so this one is paired with the WSACleanup in TearDown.
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
        m_Log = initTestLogger();
        takeOpened();
        g_bOpenWorks = true;
    }
    void TearDown() override
    {
        // Needed even though the stop test puts the function back itself: an ASSERT that fails
        // inside its loop returns before that line, and the real box would stay in place for later
        // tests.
        tz2::messageBoxFunction = m_SavedBox;
        WSACleanup();
    }

    // The address to connect to and the name sent in the Host line are set apart: the check
    // connects to the loopback address, yet its request must equal the one built for kHost.
    UpdateSettings settingsFor(int port) const
    {
        UpdateSettings settings;
        settings.m_Server = "127.0.0.1";
        settings.m_iPort = port;
        settings.m_Host = kHost;
        settings.m_DownloadBase = kBase;
        return settings;
    }

    std::wstring m_Log;
    // Initialised when gtest constructs the fixture, before SetUp runs, so it holds the function
    // that was in force before the test.
    tz2::MessageBoxFunc m_SavedBox = tz2::messageBoxFunction;
};

TEST_F(UpdateCheckTest, WholeCheckAgainstALocalServer)
{
    const std::string request = buildUpdateRequest(kHost);
    const std::string offer = "HTTP/1.1 200 OK\r\n\r\nVersion: 2 page: orvide-2.html\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        int answer;
        bool opens;
        ThreadCheckVersion::Outcome outcome;
        bool asked;
    } cases[] = {
        {"ask and open", {offer}, IDYES, true, ThreadCheckVersion::Outcome::Opened, true},
        {"answer No", {offer}, IDNO, true, ThreadCheckVersion::Outcome::Declined, true},
        {"page cannot open", {offer}, IDYES, false, ThreadCheckVersion::Outcome::OpenFailed, true},
        {"split reply",
         {"HTTP/1.1 200 OK\r\n\r\nVers", "ion: 2 pa", "ge: orvide-2.html"},
         IDYES,
         true,
         ThreadCheckVersion::Outcome::Opened,
         true},
        {"version 1",
         {"HTTP/1.1 200 OK\r\n\r\nVersion: 1 page: orvide-1.html"},
         IDYES,
         true,
         ThreadCheckVersion::Outcome::NoOffer,
         false},
        {"no Version:", {"HTTP/1.1 404 Not Found\r\n\r\n"}, IDYES, true, ThreadCheckVersion::Outcome::NoOffer, false},
        {"unsafe page", {"Version: 2 page: ..\\..\\x.exe"}, IDYES, true, ThreadCheckVersion::Outcome::NoOffer, false},
        {"empty reply", {}, IDYES, true, ThreadCheckVersion::Outcome::NoOffer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block because the server's handler writes to it by reference; it is
        // compared only after the check and then the server are destroyed.
        std::string received;
        {
            LoopbackServer server([&](SOCKET s) {
                received = LoopbackServer::readRequest(s, request.size());
                for (const std::string& part : c.parts) {
                    sendAll(s, part);
                    // The pause makes it likely that the parts arrive in separate reads, so that
                    // "Vers" and "ion: 2 pa" have to be joined before the version can be found.
                    Sleep(30);
                }
            });
            ThreadCheckVersion check;
            check.setPageOpener(&recordOpen);
            check.setTimeout(5000);
            g_bOpenWorks = c.opens;
            setMessageBoxAnswer(c.answer);
            ASSERT_TRUE(check.startCheck(settingsFor(server.port()), L"A newer version exists.", 1));
            // Longer than the check's own time-out of 5000, so a check that runs into it can still
            // end and show its outcome.
            ASSERT_TRUE(check.join(8000));
            EXPECT_EQ(check.getLastOutcome(), c.outcome);
        }
        EXPECT_EQ(received, request);
        const auto boxes = takeMessageBoxes();
        ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes[0].caption, L"Update");
            EXPECT_EQ(boxes[0].text, L"A newer version exists.");
            // Topmost: without an owner on the worker's thread, it stays in
            // front of the desktop's helper window.
            EXPECT_EQ(boxes[0].type, MB_YESNO | MB_TOPMOST);
            EXPECT_EQ(boxes[0].owner, nullptr);
        }
        const auto opened = takeOpened();
        // Whether the opener succeeds plays no part here: the row whose page cannot open also
        // expects one recorded attempt, and differs only in its outcome.
        const bool wantsOpen = c.asked && c.answer == IDYES;
        ASSERT_EQ(opened.size(), wantsOpen ? 1u : 0u);
        if (wantsOpen) {
            EXPECT_EQ(opened[0], std::wstring(kBase) + L"orvide-2.html");
        }
    }
    // Comes from the single row whose opener returns false.
    EXPECT_NE(readFileBytes(m_Log).find("Update check: could not open http://example.org/downloads/orvide-2.html"),
              std::string::npos);
}

// When the start-up check does not run, no connection is even tried.
TEST_F(UpdateCheckTest, StartUpCheckRunsOnlyWhenWanted)
{
    // Without a handler, the test watches the listening socket itself and accepts the connection
    // by hand.
    LoopbackServer server(nullptr);
    const std::string port = std::to_string(server.port());
    struct Case {
        const char* name;
        const wchar_t* arguments;
        std::string update;
        bool runs;
    } cases[] = {
        {"switched off", L"", "[update]\r\ncheckatstartup=0\r\nserver=127.0.0.1\r\nport=" + port + "\r\n", false},
        {"off by the command line", L"--no-update-check",
         "[update]\r\ncheckatstartup=1\r\nserver=127.0.0.1\r\nport=" + port + "\r\n", false},
        {"no server", L"", "[update]\r\ncheckatstartup=1\r\nserver=\r\nport=" + port + "\r\n", false},
        {"no [update]", L"", "[graphics]\r\nlanguage=english\r\n", false},
        {"a host with a line break", L"", "[update]\r\nserver=127.0.0.1\r\nhost=a b\r\nport=" + port + "\r\n", false},
        {"on", L"", "[update]\r\ncheckatstartup=1\r\nserver=127.0.0.1\r\nhost=x\r\nport=" + port + "\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = makeTempFolder(L"config") + L"/config.ini";
        ASSERT_TRUE(tz2::writeFile(file, c.update.data(), c.update.size()));
        TestTarvek tarvek(c.arguments);
        ASSERT_TRUE(tarvek.config().load(tz2::Filename(file.c_str())));
        ThreadCheckVersion* check = tarvek.workers().m_ThreadCheckVersion;
        // Nothing replies in the row that runs, so a short time-out keeps the check from waiting
        // long.
        check->setTimeout(300);
        // A row may be turned down by this question or by startUpdateCheck itself; the test checks
        // the result of both together.
        if (wantsUpdateCheckAtStartup(tarvek.getCommandLine().getArguments(), tarvek.config()))
            tarvek.shell().startUpdateCheck();
        // A listening socket becomes readable when a connection waits on it. The rows without a
        // server or an [update] section could not show up here, so the outcome below is what
        // proves that no check ran for them.
        EXPECT_EQ(LoopbackServer::readable(server.listener(), 300), c.runs);
        if (c.runs) {
            // Takes the connection off the queue, so that a row added after this one would not see
            // it as its own.
            SOCKET accepted = accept(server.listener(), nullptr, nullptr);
            closesocket(accepted);
        }
        EXPECT_TRUE(tarvek.workers().stopAll());
        // Read after stopAll, when the worker has ended. How the check ends against a silent
        // listener is left open; only that it ran is asserted.
        EXPECT_EQ(check->getLastOutcome() != ThreadCheckVersion::Outcome::NotRun, c.runs);
    }
}

// Wherever the check waits, a stop ends it well within the client's
// time-out, and an open question is answered No.
TEST_F(UpdateCheckTest, StopEndsTheCheckWhereverItWaits)
{
    const int clientTimeout = 8000;
    const std::string offer = "HTTP/1.1 200 OK\r\n\r\nVersion: 9 page: orvide-9.html\r\n";
    enum Where { InConnect, SilentServer, RealQuestion };
    struct Case {
        const char* name;
        Where where;
    } cases[] = {{"in connect", InConnect},
                 {"against a silent server", SilentServer},
                 {"with a real question box", RealQuestion}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<LoopbackServer> server;
        std::vector<SOCKET> fillers;
        if (c.where == InConnect) {
            // With a queue of 1 and the fillers occupying it, the check's own connection gets no
            // answer and stays in connect.
            server = std::make_unique<LoopbackServer>(nullptr, 1);
            fillers = fillListenQueue(server->port());
        } else if (c.where == SilentServer) {
            server = std::make_unique<LoopbackServer>(waitForClientToLeave);
        } else {
            server = std::make_unique<LoopbackServer>([&](SOCKET s) { sendAll(s, offer); });
            // The test's box would answer at once; the real one keeps the worker waiting in an
            // open window.
            tz2::messageBoxFunction = &tz2::showMessageBox;
        }
        WorkerSet workers;
        ThreadCheckVersion* check = workers.add(std::make_unique<ThreadCheckVersion>());
        check->setPageOpener(&recordOpen);
        check->setTimeout(clientTimeout);
        ASSERT_TRUE(check->startCheck(settingsFor(server->port()), L"Stop me.", 1));
        if (c.where == RealQuestion) {
            // Polls for up to 5 seconds (500 times 10 ms), since the box opens only after the
            // reply has been read.
            for (int i = 0; i < 500 && !check->isAsking(); ++i) Sleep(10);
            ASSERT_TRUE(check->isAsking());
        }
        // The other two waits have no flag to poll, so this gives the check time to reach them.
        Sleep(300);
        const auto start = Clock::now();
        // The limit is above the 2 seconds asserted below, so a stop that takes 2.5 seconds still
        // returns and fails on its measured time.
        EXPECT_TRUE(workers.stopAll(3000));
        const double waited = secondsSince(start);
        EXPECT_LT(waited, 2.0) << "far from the client's time-out of " << clientTimeout << " ms";
        EXPECT_FALSE(check->isRunning());
        // Stopped, not Declined, although the open question was answered No: the outcome tells a
        // stop from a user's answer.
        EXPECT_EQ(check->getLastOutcome(), ThreadCheckVersion::Outcome::Stopped);
        EXPECT_TRUE(takeOpened().empty()) << "a stopped question opens nothing";
        tz2::messageBoxFunction = m_SavedBox;
        // Closed only after the check has ended, because closing one earlier could free a place in
        // the queue and let the connect through.
        for (SOCKET s : fillers) closesocket(s);
    }
}

// The application's destructor stops a check that still waits.
TEST_F(UpdateCheckTest, DeletingTheApplicationStopsARunningCheck)
{
    LoopbackServer server(waitForClientToLeave);
    const std::string config =
        "[update]\r\nserver=127.0.0.1\r\nhost=x\r\nport=" + std::to_string(server.port()) + "\r\n";
    const std::wstring file = makeTempFolder(L"config") + L"/config.ini";
    ASSERT_TRUE(tz2::writeFile(file, config.data(), config.size()));
    // Held by pointer so that the test chooses the moment of destruction and can time it.
    auto tarvek = std::make_unique<TestTarvek>();
    ASSERT_TRUE(tarvek->config().load(tz2::Filename(file.c_str())));
    tarvek->workers().m_ThreadCheckVersion->setTimeout(8000);
    // Called directly, without asking wantsUpdateCheckAtStartup first.
    tarvek->shell().startUpdateCheck();
    Sleep(300);
    // Makes sure that the destructor meets a running check; one that had already ended would pass
    // the time limit without proving anything.
    ASSERT_TRUE(tarvek->workers().m_ThreadCheckVersion->isRunning());
    const auto start = Clock::now();
    tarvek.reset();
    EXPECT_LT(secondsSince(start), 2.0);
    EXPECT_EQ(Tarvek::getInstance(), nullptr);
}

} // namespace
