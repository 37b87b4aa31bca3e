// A TCP server on 127.0.0.1 for the tests of clients: it accepts one
// connection on its own thread and runs a behaviour on it, with the small
// behaviours the tests share (send everything, stay silent until the client
// leaves) and a way to leave connection attempts waiting (a full listen
// queue). Header only; Windows Sockets must be started by the test.
#pragma once

#include <winsock.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tz2test {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A server on 127.0.0.1 that accepts one connection (waiting at most 10 s)
// and runs a behaviour on it on its own thread.
class LoopbackServer {
public:
    explicit LoopbackServer(std::function<void(SOCKET)> behaviour, int backlog = 1)
    {
        m_Listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr("127.0.0.1");
        address.sin_port = 0; // any free port
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        int size = sizeof(address);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_iPort = ntohs(address.sin_port);
        listen(m_Listener, backlog);
        if (behaviour) m_Thread = std::thread([this, behaviour] { serve(behaviour); });
    }
    ~LoopbackServer()
    {
        if (m_Thread.joinable()) m_Thread.join();
        closesocket(m_Listener);
    }
    int port() const { return m_iPort; }
    SOCKET listener() const { return m_Listener; }

    // Reads what the client sends until `length` bytes arrived (at most 5 s).
    static std::string readRequest(SOCKET s, size_t length)
    {
        std::string got;
        auto start = Clock::now();
        char buffer[256];
        while (got.size() < length && secondsSince(start) < 5) {
            if (!readable(s, 100)) continue;
            int n = recv(s, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            got.append(buffer, size_t(n));
        }
        return got;
    }

    static bool readable(SOCKET s, int milliseconds)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv = {milliseconds / 1000, (milliseconds % 1000) * 1000};
        return select(0, &set, nullptr, nullptr, &tv) > 0;
    }

private:
    void serve(const std::function<void(SOCKET)>& behaviour)
    {
        if (!readable(m_Listener, 10000)) return;
        SOCKET client = accept(m_Listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) return;
        behaviour(client);
        closesocket(client);
    }

    SOCKET m_Listener = INVALID_SOCKET;
    int m_iPort = 0;
    std::thread m_Thread;
};

inline void sendAll(SOCKET s, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        int n = send(s, bytes.data() + done, int(bytes.size() - done), 0);
        if (n <= 0) return;
        done += size_t(n);
    }
}

// Keeps the connection open without answering until the client goes (at most 10 s).
inline void waitForClientToLeave(SOCKET s)
{
    auto start = Clock::now();
    char buffer[256];
    while (secondsSince(start) < 10) {
        if (!LoopbackServer::readable(s, 100)) continue;
        if (recv(s, buffer, sizeof(buffer), 0) <= 0) return;
    }
}

// Fills the listen queue of a server that never accepts (made with
// `behaviour` null and backlog 1), so that a further connection attempt is
// left waiting. The caller closes the returned sockets.
inline std::vector<SOCKET> fillListenQueue(int port)
{
    std::vector<SOCKET> fillers;
    for (int i = 0; i < 8; ++i) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr("127.0.0.1");
        address.sin_port = htons(u_short(port));
        connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        fillers.push_back(s);
    }
    Sleep(200);
    return fillers;
}

} // namespace tz2test
