// The cancel flag of TCP clients and the loopback socket that wakes their waits.
#include "fund/net/TcpCancel.h"

#include <winsock.h>
#include <windows.h>

namespace tz2 {

TcpCancel::TcpCancel() : m_Socket(INVALID_SOCKET)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return;
    // Recorded at once, so that the destructor balances WSAStartup even when a later step returns
    // without a socket.
    m_bStarted = true;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET) return;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    // Port 0 lets the system pick a free port; getsockname below reads back which one, for cancel
    // to send to.
    address.sin_port = 0;
    int size = sizeof(address);
    u_long nonBlocking = 1;
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        closesocket(s);
        return;
    }
    // Stored only after every step has succeeded, so a valid m_Socket implies a usable address and
    // port.
    m_Socket = s;
    m_Address = address.sin_addr.s_addr;
    m_Port = address.sin_port;
}

TcpCancel::~TcpCancel()
{
    if (SOCKET(m_Socket) != INVALID_SOCKET) closesocket(SOCKET(m_Socket));
    if (m_bStarted) WSACleanup();
}

void TcpCancel::cancel()
{
    // The flag goes first, so a wait woken by the datagram already finds isCancelled true.
    m_bCancelled.store(true);
    if (SOCKET(m_Socket) == INVALID_SOCKET) return;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = m_Address;
    address.sin_port = m_Port;
    const char wake = 1;
    sendto(SOCKET(m_Socket), &wake, 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
}

void TcpCancel::reset()
{
    m_bCancelled.store(false);
    if (SOCKET(m_Socket) == INVALID_SOCKET) return;
    char buffer[16];
    // Each recv takes one datagram; the socket is non-blocking, so an empty queue makes recv fail
    // and ends the loop instead of hanging.
    while (recv(SOCKET(m_Socket), buffer, sizeof(buffer), 0) > 0) {}
}

bool TcpCancel::getWakeSocket(uintptr_t& socket) const
{
    if (SOCKET(m_Socket) == INVALID_SOCKET) return false;
    socket = m_Socket;
    return true;
}

} // namespace tz2
