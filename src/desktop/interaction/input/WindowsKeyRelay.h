// The left Windows key handed on to the system. The desktop's window takes
// the key's events, so the system would never see the key (no Start menu):
// each press is sent again as a release and a press, each release as a
// release. What is sent carries a tag of its own in the events' extra
// information; an event with that tag is one of ours coming back and is
// never sent again (else every release would send another, endlessly).
//
// The sender and the tag of the event in hand are seams: by default
// keybd_event and GetMessageExtraInfo; a test records what is sent and says
// which events are its echoes. Main thread only.
#pragma once

#include <windows.h>

#include <functional>

class WindowsKeyRelay {
public:
    static constexpr ULONG_PTR kTag = 0x4F525644; // "ORVD"
    using Sender = std::function<void(int key, bool up, ULONG_PTR tag)>;
    using TagReader = std::function<ULONG_PTR()>;

    WindowsKeyRelay();
    void setSender(Sender sender) { m_Send = std::move(sender); }
    void setTagReader(TagReader reader) { m_ReadTag = std::move(reader); }

    // The key went down (up) in the event in hand; answers whether it was
    // sent on (false for our own echo).
    bool relayDown(int key);
    bool relayUp(int key);

private:
    bool isEcho() const { return m_ReadTag && m_ReadTag() == kTag; }

    Sender m_Send;
    TagReader m_ReadTag;
};
