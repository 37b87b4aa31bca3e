// The update check: one worker thread that asks the maker's web server
// whether a newer version exists, asks the user, and opens the download
// page in the browser when the user agrees.
//
// Settings come from group [update] of config.ini: "checkatstartup" (1: at
// every start), "server" (dotted IPv4 address; empty: no check), "port"
// (80), "host" (sent in the request) and "downloadbase" (http or https
// address of the download pages, ending in "/"). A check is one connection,
// one request, the whole reply (read until the server closes, bounded by the
// client's time-out), then the question (caption "Update", Yes and No)
// through `tz2::messageBoxFunction` on the worker's thread, without owner
// and topmost.
//
// Stopping ends every wait at once: the connection's waits are cancelled,
// and a question still open is answered No. The worker starts COM for the
// shell, and opens pages through a replaceable opener; a page that cannot be
// opened is logged. It touches nothing of the desktop: settings and the
// question's text are copies taken on the main thread at the start.
#pragma once

#include "app/thread/Thread.h"
#include "desktop/base/Worker.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace tz2 {
class Ini;
class TcpCancel;
} // namespace tz2

struct UpdateSettings {
    bool m_bCheckAtStartup = true;
    std::string m_Server;
    int m_iPort = 80;
    std::string m_Host;
    std::wstring m_DownloadBase;

    // Reads group "update"; keys it lacks keep their defaults. False without
    // the group, or when the server or host holds anything but printable
    // ASCII without blanks (they go into the request as they are).
    bool read(tz2::Ini& config);
};

// Whether the start-up checks for an update: not with "--no-update-check"
// among the command line's `arguments`, nor with [update] checkatstartup=0.
bool wantsUpdateCheckAtStartup(const std::vector<std::wstring>& arguments, tz2::Ini& config);

class ThreadCheckVersion : public tz2::Thread, public Worker {
public:
    // Opens the page; false when it could not be opened.
    using PageOpener = bool (*)(const std::wstring& url);
    // ShellExecuteW "open", no owner window, SW_SHOW.
    static bool openInBrowser(const std::wstring& url);

    // What the last check came to.
    enum class Outcome : int {
        NotRun,
        Running,
        NoConnection, // no connection, or the request could not be sent
        NoOffer,      // the reply offers nothing newer that may be opened
        Declined,     // the user answered No
        Opened,
        OpenFailed,
        Stopped, // stopped before it came to an answer
    };

    ThreadCheckVersion();
    ~ThreadCheckVersion() override;

    // Starts one check with copies of the settings and the question; false
    // when a check still runs, the settings name no server or the thread
    // cannot be made.
    bool startCheck(const UpdateSettings& settings, const std::wstring& question, int ourMajor);

    void setPageOpener(PageOpener opener) { m_Opener = opener; }
    // The connection's time-out for connect, send and receive (10 s).
    void setTimeout(int milliseconds) { m_iTimeoutMilliseconds = milliseconds; }
    Outcome getLastOutcome() const { return static_cast<Outcome>(m_Outcome.load()); }
    // True while the question is shown.
    bool isAsking() const { return m_bAsking.load(); }

    const char* getWorkerName() const override { return "update check"; }
    void requestStop() override;
    bool join(unsigned milliseconds) override;

protected:
    void run() override;

private:
    void finish(Outcome outcome) { m_Outcome.store(static_cast<int>(outcome)); }
    // Answers No to a question box the worker's thread shows.
    void closeQuestion() const;

    UpdateSettings m_Settings;
    std::wstring m_Question;
    int m_iOurMajor = 1;
    int m_iTimeoutMilliseconds = 10000;
    PageOpener m_Opener = &openInBrowser;
    std::unique_ptr<tz2::TcpCancel> m_pCancel; // made by the first check
    std::atomic<int> m_Outcome{static_cast<int>(Outcome::NotRun)};
    std::atomic<bool> m_bAsking{false};
};
