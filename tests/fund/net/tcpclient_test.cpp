/*
 * Runs the blocking TCP client against small servers on the loopback address, whose handlers run
 * on a thread of their own. Connecting happens in the client's constructor; send and receive then
 * work on that connection and report failure through a return code. The tests follow each way a
 * wait can end: the peer closes, the buffer fills, the time-out passes or another thread cancels.
 * Elapsed time is checked with wide upper limits, so that a slow machine does not fail them.
 */
#include "fund/net/TcpClient.h"
#include "fund/net/TcpCancel.h"

#include "support/LoopbackServer.h"

#include <winsock.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tz2test;

// Keeps Windows Sockets started for the length of each test, so that servers and raw sockets work
// even while no client exists. Windows counts startups and cleanups, which is why the two must
// stay balanced.
class TcpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
    }
    void TearDown() override { WSACleanup(); }
};

TEST_F(TcpClientTest, ReplySplitOverSeveralSendsArrivesWhole)
{
    const std::string request = "GET /version.txt HTTP/1.0\r\n\r\n";
    const std::vector<std::string> parts = {"HTTP/1.0 200 OK\r\n", "\r\n", "1.", "7"};
    std::string serverRequest;
    // Held by pointer so that the test can destroy the server, and with it end the thread, before
    // it looks at what the handler stored.
    auto server = std::make_unique<LoopbackServer>([&](SOCKET s) {
        serverRequest = LoopbackServer::readRequest(s, request.size());
        for (const auto& part : parts) {
            sendAll(s, part);
            // The pause makes the parts likely to arrive one by one, so a client that stopped
            // after its first read would return too little.
            Sleep(30);
        }
    });
    tz2::TcpClient client("127.0.0.1", server->port(), 5000);
    ASSERT_TRUE(client.isConnected());
    EXPECT_EQ(client.send(request.data(), int(request.size())), int(request.size()));
    std::string expected;
    for (const auto& part : parts) expected += part;
    // receive goes on reading until the peer closes, and the count covers all parts: 17 + 2 + 2 +
    // 1 = 22 bytes.
    EXPECT_EQ(client.receive(), int(expected.size()));
    EXPECT_EQ(client.getReceivedLength(), int(expected.size()));
    EXPECT_STREQ(client.getBuffer(), expected.c_str());
    // The peer has closed: a further receive reads nothing.
    EXPECT_EQ(client.receive(), 0);
    EXPECT_STREQ(client.getBuffer(), "");
    server.reset(); // joins the server thread
    // Read only after the join, since the handler writes this string on the server thread without
    // a lock.
    EXPECT_EQ(serverRequest, request);
}

TEST_F(TcpClientTest, ReplyOverTheLimitIsCutAndTerminated)
{
    std::string reply(15000, 'x');
    // A repeating alphabet instead of one letter, so that lost or shifted bytes change the text.
    for (size_t i = 0; i < reply.size(); ++i) reply[i] = char('a' + i % 26);
    LoopbackServer server([&](SOCKET s) { sendAll(s, reply); });
    {
        tz2::TcpClient client("127.0.0.1", server.port(), 5000);
        ASSERT_TRUE(client.isConnected());
        // A full buffer ends the receive without an error, although more data is waiting.
        ASSERT_EQ(client.receive(), tz2::TcpClient::kBufferSize);
        // The string is built up to the first zero byte, so the buffer needs room for a terminator
        // beyond its kBufferSize characters.
        EXPECT_EQ(std::string(client.getBuffer()), reply.substr(0, tz2::TcpClient::kBufferSize));
        // The rest stays for the next receive.
        EXPECT_EQ(client.receive(), int(reply.size()) - tz2::TcpClient::kBufferSize);
        // The cap of 5000 characters covers the whole rest only while kBufferSize is at least
        // 10000.
        EXPECT_EQ(std::string(client.getBuffer()), reply.substr(tz2::TcpClient::kBufferSize, 5000));
    }
}

TEST_F(TcpClientTest, RefusedAndInvalidAddressesLeaveItUnconnected)
{
    // A port that was free a moment ago and has no listener.
    int freePort = 0;
    {
        LoopbackServer probe(nullptr);
        // The port outlives the probe, which is destroyed at the end of the block and so stops
        // listening.
        freePort = probe.port();
    }
    struct Case {
        const char* name;
        std::string address;
        int port;
    };
    // A port of 70000 does not fit in 16 bits. Cut down silently it would become 4464, and the
    // client would try a port nobody asked for.
    const Case cases[] = {
        {"refused", "127.0.0.1", freePort}, {"host name", "localhost", freePort},
        {"garbage", "not.an.address", 80},  {"empty", "", 80},
        {"port 0", "127.0.0.1", 0},         {"port too large", "127.0.0.1", 70000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = Clock::now();
        tz2::TcpClient client(c.address, c.port, 3000);
        EXPECT_FALSE(client.isConnected());
        // The limit lies below the client's time-out of 3 seconds, so waiting that out would fail
        // here.
        EXPECT_LT(secondsSince(start), 2.5) << "a refusal is not a time-out";
        start = Clock::now();
        EXPECT_EQ(client.send("x", 1), tz2::TcpClient::kSocketError);
        EXPECT_EQ(client.receive(), tz2::TcpClient::kSocketError);
        EXPECT_LT(secondsSince(start), 2.5) << "nothing to wait for without a connection";
        EXPECT_STREQ(client.getBuffer(), "");
    }
}

TEST_F(TcpClientTest, ServerThatNeverAnswersTimesOut)
{
    LoopbackServer server(waitForClientToLeave);
    // Declared after the server and therefore destroyed first, which lets the waiting handler
    // finish before the server joins its thread.
    tz2::TcpClient client("127.0.0.1", server.port(), 300);
    ASSERT_TRUE(client.isConnected());
    EXPECT_EQ(client.send("ping", 4), 4);
    auto start = Clock::now();
    EXPECT_EQ(client.receive(), tz2::TcpClient::kSocketError);
    EXPECT_STREQ(client.getBuffer(), "");
    double waited = secondsSince(start);
    // Slightly less than the 300 ms time-out, to allow for coarse timers, yet enough to show that
    // the client did wait.
    EXPECT_GE(waited, 0.25);
    EXPECT_LT(waited, 5.0) << "the receive must end at its time-out";
}

TEST_F(TcpClientTest, PartialReplyBeforeTheTimeOutIsKept)
{
    LoopbackServer server([](SOCKET s) {
        sendAll(s, "partial");
        waitForClientToLeave(s);
    });
    tz2::TcpClient client("127.0.0.1", server.port(), 300);
    ASSERT_TRUE(client.isConnected());
    // Data that came before the time-out turns it into a success. The return value alone does not
    // tell a finished reply from one that stopped halfway.
    EXPECT_EQ(client.receive(), 7);
    EXPECT_STREQ(client.getBuffer(), "partial");
}

TEST_F(TcpClientTest, ConnectToAFullListenQueueTimesOut)
{
    // A listener that never accepts; fill its queue so that further
    // connection attempts are left waiting.
    LoopbackServer server(nullptr, 1);
    std::vector<SOCKET> fillers = fillListenQueue(server.port());
    auto start = Clock::now();
    tz2::TcpClient client("127.0.0.1", server.port(), 400);
    // Taken right after the constructor, because that is where the connect waits.
    double waited = secondsSince(start);
    EXPECT_FALSE(client.isConnected());
    EXPECT_LT(waited, 5.0) << "the connect must end at its time-out";
    for (SOCKET s : fillers) closesocket(s);
}

TEST_F(TcpClientTest, ManyClientsReleaseTheirSocketsAndTheLibrary)
{
    int freePort = 0;
    {
        LoopbackServer probe(nullptr);
        freePort = probe.port();
    }
    // Each client is destroyed at once. One that called WSACleanup without a startup of its own
    // would use up the fixture's, and the server below could not work.
    for (int i = 0; i < 300; ++i) tz2::TcpClient unconnected("127.0.0.1", freePort, 1000);
    // Windows Sockets is still started exactly once, by this fixture: the
    // test's own server keeps working.
    LoopbackServer server([](SOCKET s) { sendAll(s, "ok"); });
    tz2::TcpClient client("127.0.0.1", server.port(), 3000);
    ASSERT_TRUE(client.isConnected());
    EXPECT_EQ(client.receive(), 2);
    EXPECT_STREQ(client.getBuffer(), "ok");
}

TEST_F(TcpClientTest, SendToAPeerThatNeverReadsTimesOut)
{
    // The peer holds the connection open and reads nothing, so a request
    // larger than both sides' socket buffers can never be sent whole.
    std::atomic<bool> clientDone{false};
    // The handler gives up after 10 seconds, so a send that ignored its time-out would still see
    // the connection end and the test would finish.
    LoopbackServer server([&](SOCKET) {
        auto start = Clock::now();
        while (!clientDone && secondsSince(start) < 10) Sleep(20);
    });
    tz2::TcpClient client("127.0.0.1", server.port(), 300);
    ASSERT_TRUE(client.isConnected());
    // 32 << 20 is 33,554,432 bytes, which still fits in the int that send takes.
    const std::vector<char> request(32 << 20, 'x');
    auto start = Clock::now();
    int sent = client.send(request.data(), int(request.size()));
    double waited = secondsSince(start);
    // Lets the handler return now; otherwise destroying the server would wait out the rest of the
    // 10 seconds.
    clientDone = true;
    EXPECT_LT(sent, int(request.size())) << "not all of it can have been sent";
    EXPECT_LT(waited, 5.0) << "the send must end at its time-out";
}

// A cancel from another thread ends each kind of wait at once, long before
// the client's time-out; a client made after a reset works again.
TEST_F(TcpClientTest, CancelEndsConnectAndReceiveWaitsAtOnce)
{
    // Far above the 3 second limit below, so a wait that ends in time must have been ended by the
    // cancel.
    const int timeout = 8000;
    struct Case {
        const char* name;
        bool connectWaits; // else the connection stands and the receive waits
    } cases[] = {{"connect to a full queue", true}, {"receive from a silent server", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tz2::TcpCancel cancel;
        std::unique_ptr<LoopbackServer> server;
        std::vector<SOCKET> fillers;
        if (c.connectWaits) {
            server = std::make_unique<LoopbackServer>(nullptr, 1);
            fillers = fillListenQueue(server->port());
        } else {
            server = std::make_unique<LoopbackServer>(waitForClientToLeave);
        }
        // Waits 300 ms first, to give the main thread time to block in the connect or the receive.
        std::thread canceller([&] {
            Sleep(300);
            cancel.cancel();
        });
        auto start = Clock::now();
        {
            // For the full queue the constructor itself is the wait that the cancel has to end.
            tz2::TcpClient client("127.0.0.1", server->port(), timeout, &cancel);
            if (!c.connectWaits) {
                EXPECT_TRUE(client.isConnected());
                EXPECT_EQ(client.receive(), tz2::TcpClient::kSocketError);
            }
            // Sending fails in both cases, also where the connection had been made before the
            // cancel.
            EXPECT_EQ(client.send("x", 1), tz2::TcpClient::kSocketError);
        }
        const double waited = secondsSince(start);
        // The thread uses the local cancel object by reference, and a std::thread destroyed
        // without a join would end the program.
        canceller.join();
        // Shows that the client was really waiting when the cancel came and had not failed
        // earlier.
        EXPECT_GE(waited, 0.25);
        EXPECT_LT(waited, 3.0) << "the cancel must end the wait, not the time-out";
        for (SOCKET s : fillers) closesocket(s);
    }
}

TEST_F(TcpClientTest, CancelledBeforeConnectingAndResetAfterwards)
{
    tz2::TcpCancel cancel;
    cancel.cancel();
    LoopbackServer server([](SOCKET s) { sendAll(s, "ok"); });
    {
        // A cancel is remembered: it also stops a client that is made after it.
        tz2::TcpClient refused("127.0.0.1", server.port(), 3000, &cancel);
        EXPECT_FALSE(refused.isConnected());
    }
    // Two cancels leave two wake-ups behind; the reset takes both.
    cancel.cancel();
    cancel.reset();
    EXPECT_FALSE(cancel.isCancelled());
    // A wake-up left behind by the reset would end this client's connect or receive early.
    tz2::TcpClient client("127.0.0.1", server.port(), 3000, &cancel);
    ASSERT_TRUE(client.isConnected());
    EXPECT_EQ(client.receive(), 2);
    EXPECT_STREQ(client.getBuffer(), "ok");
}

} // namespace
