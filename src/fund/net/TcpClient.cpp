// The blocking TCP client of the update check: connect, send, receive, each bounded and cancellable.
#include "fund/net/TcpClient.h"

#include "fund/net/TcpCancel.h"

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

// Without a wake socket a cancel is noticed between slices of this length.
const int64_t kCancelSliceMilliseconds = 50;

// Adds the cancel's wake socket to `set`; false when there is none.
bool addWakeSocket(const TcpCancel* cancel, fd_set& set, SOCKET& wake)
{
    uintptr_t socket = 0;
    if (!cancel || !cancel->getWakeSocket(socket)) return false;
    wake = SOCKET(socket);
    FD_SET(wake, &set);
    return true;
}

// Reads what an earlier cancel left in the wake socket, so that it does not
// keep waking the waits of a client made after a reset.
void drainWakeSocket(SOCKET wake)
{
    char buffer[16];
    while (recv(wake, buffer, sizeof(buffer), 0) > 0) {}
}

// One select over the socket and the cancel's wake socket, sliced when the
// cancel has no socket. Answers the select's count for `s` alone (0 on
// time-out or cancel, negative on error).
int selectWithCancel(SOCKET s, fd_set* readable, fd_set* writable, fd_set* failed, const TcpCancel* cancel,
                     ULONGLONG deadline)
{
    while (true) {
        if (cancel && cancel->isCancelled()) return 0;
        fd_set readSet, writeSet, failSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&failSet);
        if (readable) FD_SET(s, &readSet);
        if (writable) FD_SET(s, &writeSet);
        if (failed) FD_SET(s, &failSet);
        SOCKET wake = INVALID_SOCKET;
        const bool wakes = addWakeSocket(cancel, readSet, wake);
        int64_t wait = remaining(deadline);
        const bool sliced = cancel && !wakes && wait > kCancelSliceMilliseconds;
        if (sliced) wait = kCancelSliceMilliseconds;
        timeval tv = toTimeval(wait);
        const int ready = select(0, &readSet, writable ? &writeSet : nullptr, failed ? &failSet : nullptr, &tv);
        if (ready < 0) return ready;
        if (cancel && cancel->isCancelled()) return 0;
        int count = 0;
        if (readable && FD_ISSET(s, &readSet)) ++count;
        if (writable && FD_ISSET(s, &writeSet)) ++count;
        if (failed && FD_ISSET(s, &failSet)) ++count;
        if (readable) *readable = readSet;
        if (writable) *writable = writeSet;
        if (failed) *failed = failSet;
        if (count > 0) return count;
        if (wakes && FD_ISSET(wake, &readSet)) drainWakeSocket(wake);
        if (ready == 0 && !sliced) return 0;
        if (remaining(deadline) == 0) return 0;
    }
}

} // namespace

TcpClient::TcpClient(const std::string& address, int port, int timeoutMilliseconds, const TcpCancel* cancel)
    : m_Buffer(new char[kBufferSize + 1]), m_iTimeoutMilliseconds(std::max(0, timeoutMilliseconds)), m_pCancel(cancel)
{
    m_Buffer[0] = 0;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return;
    m_bStarted = true;
    if (port < 1 || port > 65535 || isCancelled()) return;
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
        const ULONGLONG deadline = GetTickCount64() + ULONGLONG(m_iTimeoutMilliseconds);
        if (selectWithCancel(s, nullptr, &writable, &failed, m_pCancel, deadline) > 0 && FD_ISSET(s, &writable)) {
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

bool TcpClient::isCancelled() const { return m_pCancel && m_pCancel->isCancelled(); }

bool TcpClient::waitFor(bool forWriting, unsigned long long deadline) const
{
    const SOCKET s = SOCKET(m_Socket.get());
    fd_set set;
    const int ready = forWriting ? selectWithCancel(s, nullptr, &set, nullptr, m_pCancel, deadline)
                                 : selectWithCancel(s, &set, nullptr, nullptr, m_pCancel, deadline);
    if (ready == 0) WSASetLastError(WSAETIMEDOUT);
    return ready > 0;
}

int TcpClient::send(const void* bytes, int length)
{
    SOCKET s = SOCKET(m_Socket.get());
    if (!m_bConnected || !bytes || length < 0) return kSocketError;
    ULONGLONG deadline = GetTickCount64() + ULONGLONG(m_iTimeoutMilliseconds);
    if (!waitFor(true, deadline)) return kSocketError;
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
        if (!waitFor(false, deadline)) {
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
