// A minimal blocking TCP client over Windows Sockets: it connects at
// construction to a numeric IPv4 address and a port, sends a request, reads
// one reply of at most kBufferSize bytes into a buffer of its own and closes
// the connection when destroyed. The update check runs one on its own thread;
// one client belongs to one thread.
//
// Every wait is bounded: connecting, sending and receiving each give up after
// the client's time-out, and at once when the client's TcpCancel (optional,
// owned by the caller) is cancelled from another thread. Failures show only
// in the results; nothing is logged.
#pragma once

#include "platform/UniqueHandle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tz2 {

class TcpCancel;

class TcpClient {
public:
    static constexpr int kBufferSize = 10000;
    // What send and receive answer on failure (the sockets' SOCKET_ERROR).
    static constexpr int kSocketError = -1;
    static constexpr int kDefaultTimeoutMilliseconds = 10000;

    // Connects to the dotted-decimal IPv4 address (host names are not
    // resolved) and the port; isConnected tells whether every step succeeded.
    // A cancel already set leaves the client unconnected.
    TcpClient(const std::string& address, int port, int timeoutMilliseconds = kDefaultTimeoutMilliseconds,
              const TcpCancel* cancel = nullptr);
    // Closes the socket whenever one was created, connected or not, and
    // shuts Windows Sockets down when this client started it.
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    bool isConnected() const { return m_bConnected; }

    // One send of the bytes; answers the bytes sent, or kSocketError (also
    // when not connected or when the socket stays blocked for the time-out).
    int send(const void* bytes, int length);

    // Reads until the peer closes the connection, the buffer's kBufferSize
    // bytes are full, or the time-out ends (or a cancel comes). Answers the bytes received (0 when
    // the peer closed without sending any), or kSocketError when the receive
    // failed or timed out before any byte arrived. The buffer then holds those
    // bytes followed by a 0; what the peer sent beyond the limit stays unread.
    int receive();

    // The bytes of the last receive, always 0-terminated.
    const char* getBuffer() const { return m_Buffer.get(); }
    int getReceivedLength() const { return m_iReceivedLength; }

private:
    bool connectWithTimeout(uint32_t address, uint16_t port);
    // Waits until the socket can be read (or written); false on time-out,
    // error or cancel.
    bool waitFor(bool forWriting, unsigned long long deadline) const;
    bool isCancelled() const;

    bool m_bStarted = false;
    SocketHandle m_Socket;
    int m_iReceivedLength = 0;
    std::unique_ptr<char[]> m_Buffer;
    bool m_bConnected = false;
    int m_iTimeoutMilliseconds;
    const TcpCancel* m_pCancel;
};

} // namespace tz2
