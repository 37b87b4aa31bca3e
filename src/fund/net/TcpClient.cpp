#include "fund/net/TcpClient.h"

#include <winsock.h>
#include <windows.h>

#include <algorithm>

namespace tz2 {
namespace {

// The milliseconds left until `deadline` (a GetTickCount64 value), at least 0.
int64_t remaining(ULONGLONG deadline)
{
    ULONGLONG now = GetTickCount64();
    return now >= deadline ? 0 : int64_t(deadline - now);
}

timeval toTimeval(int64_t milliseconds)
{
    timeval tv;
    tv.tv_sec = long(milliseconds / 1000);
    tv.tv_usec = long((milliseconds % 1000) * 1000);
    return tv;
}

// Waits until the socket can be read (or written); false on time-out or error.
bool waitFor(SOCKET s, bool forWriting, ULONGLONG deadline)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv = toTimeval(remaining(deadline));
    int ready = select(0, forWriting ? nullptr : &set, forWriting ? &set : nullptr, nullptr, &tv);
    if (ready == 0) WSASetLastError(WSAETIMEDOUT);
    return ready > 0;
}

} // namespace

TcpClient::TcpClient(const std::string& address, int port, int timeoutMilliseconds)
    : m_Buffer(new char[kBufferSize + 1]), m_iTimeoutMilliseconds(std::max(0, timeoutMilliseconds))
{
    m_Buffer[0] = 0;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return;
    m_bStarted = true;
    if (port < 1 || port > 65535) return;
    unsigned long ip = inet_addr(address.c_str());
    if (ip == INADDR_NONE) return;
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) return;
    m_Socket.reset(s);
    m_bConnected = connectWithTimeout(uint32_t(ip), uint16_t(port));
}

bool TcpClient::connectWithTimeout(uint32_t address, uint16_t port)
{
    SOCKET s = SOCKET(m_Socket.get());
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = address;
    target.sin_port = htons(port);

    // Connect without blocking, wait for the outcome at most the time-out,
    // then return to blocking mode for send and receive.
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) return false;
    bool connected = false;
    if (connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0) {
        connected = true;
    } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval tv = toTimeval(m_iTimeoutMilliseconds);
        if (select(0, nullptr, &writable, &failed, &tv) > 0 && FD_ISSET(s, &writable)) {
            int error = 0;
            int size = sizeof(error);
            connected = getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0;
        }
    }
    u_long blocking = 0;
    if (ioctlsocket(s, FIONBIO, &blocking) != 0) return false;
    // A blocking send waits until the whole request is in the socket's
    // buffers, however long a peer that does not read takes; bound it too.
    // 0 would mean "no limit" here, so the shortest wait is 1 ms.
    DWORD sendTimeout = DWORD(std::max(1, m_iTimeoutMilliseconds));
    if (connected &&
        setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendTimeout), sizeof(sendTimeout)) != 0)
        return false;
    return connected;
}

TcpClient::~TcpClient()
{
    // The socket goes before Windows Sockets shuts down.
    m_Socket.reset();
    if (m_bStarted) WSACleanup();
}

int TcpClient::send(const void* bytes, int length)
{
    SOCKET s = SOCKET(m_Socket.get());
    if (!m_bConnected || !bytes || length < 0) return kSocketError;
    ULONGLONG deadline = GetTickCount64() + ULONGLONG(m_iTimeoutMilliseconds);
    if (!waitFor(s, true, deadline)) return kSocketError;
    int sent = ::send(s, static_cast<const char*>(bytes), length, 0);
    return sent < 0 ? kSocketError : sent;
}

int TcpClient::receive()
{
    m_Buffer[0] = 0;
    SOCKET s = SOCKET(m_Socket.get());
    if (!m_bConnected) {
        m_iReceivedLength = kSocketError;
        return m_iReceivedLength;
    }
    ULONGLONG deadline = GetTickCount64() + ULONGLONG(m_iTimeoutMilliseconds);
    int total = 0;
    bool failed = false;
    while (total < kBufferSize) {
        if (!waitFor(s, false, deadline)) {
            failed = true;
            break;
        }
        int got = recv(s, m_Buffer.get() + total, kBufferSize - total, 0);
        if (got == 0) break; // the peer closed the connection
        if (got < 0) {
            failed = true;
            break;
        }
        total += got;
    }
    m_Buffer[total] = 0;
    // Bytes that arrived before a failure are still the reply's beginning.
    m_iReceivedLength = (failed && total == 0) ? kSocketError : total;
    return m_iReceivedLength;
}

} // namespace tz2
