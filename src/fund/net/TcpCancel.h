// A way for another thread to end a TcpClient's waits at once.
//
// The owner of a worker that talks to a server keeps one TcpCancel and hands
// it to every TcpClient the worker makes. `cancel`, from any thread, makes
// the client's current and later waits (connect, send, receive) fail at once
// instead of at the client's time-out: besides the flag, it sends one
// datagram to a loopback socket of its own that every wait of the client
// also watches, so a blocked select wakes without polling. When that socket
// cannot be made, the client watches the flag in short slices instead.
//
// Threading: `cancel` and `isCancelled` from any thread; `reset` only while
// no client uses the object (before the worker starts again). The object
// must outlive every client made with it.
#pragma once

#include <atomic>
#include <cstdint>

namespace tz2 {

class TcpCancel {
public:
    TcpCancel();
    ~TcpCancel();
    TcpCancel(const TcpCancel&) = delete;
    TcpCancel& operator=(const TcpCancel&) = delete;

    void cancel();
    bool isCancelled() const { return m_bCancelled.load(); }
    // Clears the flag and drains the datagrams of earlier cancels.
    void reset();

    // The loopback socket a wait watches for reading (a SOCKET); false
    // when there is none.
    bool getWakeSocket(uintptr_t& socket) const;

private:
    std::atomic<bool> m_bCancelled{false};
    bool m_bStarted = false;
    uintptr_t m_Socket;
    uint32_t m_Address = 0; // network byte order
    uint16_t m_Port = 0;    // network byte order
};

} // namespace tz2
