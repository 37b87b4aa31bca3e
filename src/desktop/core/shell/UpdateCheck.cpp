// The update check's settings and its worker thread: request, reply, question, page, and stopping it.
#include "desktop/core/shell/UpdateCheck.h"

#include "desktop/core/shell/UpdateReply.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "fund/net/TcpCancel.h"
#include "fund/net/TcpClient.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>

namespace {

// Printable ASCII without blanks: what may go into the request line by line.
bool toRequestText(const std::wstring& text, std::string& out)
{
    // On a refusal out keeps the characters before the bad one: "my host" leaves "my" and answers
    // false. Callers must go by the result.
    out.clear();
    for (wchar_t c : text) {
        // Also turns away carriage returns and line feeds, which would break up the request's
        // lines.
        if (c <= L' ' || c >= 0x7F) return false;
        out += static_cast<char>(c);
    }
    return true;
}

// The question box's class; the worker's thread shows no other dialog.
const wchar_t kDialogClass[] = L"#32770";

BOOL CALLBACK answerNo(HWND window, LPARAM)
{
    // Longer class names are cut to 15 characters, which cannot make them equal to the six of the
    // dialog class.
    wchar_t name[16] = {};
    if (GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, kDialogClass) == 0)
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    // TRUE goes on to the thread's next window.
    return TRUE;
}

} // namespace

bool UpdateSettings::read(tz2::Ini& config)
{
    // Besides giving the group, this selects it for the getString calls on config below.
    tz2::IniGroup* group = config.selectGroup(L"update");
    if (!group) return false;
    group->getValue(m_bCheckAtStartup, L"checkatstartup");
    group->getValue(m_iPort, L"port");
    std::wstring text;
    // A missing key is no error and leaves m_Server as it was, which callers test with empty(). A
    // key with unfit text makes the whole read fail.
    if (config.getString(text, L"server") && !toRequestText(text, m_Server)) return false;
    if (config.getString(text, L"host") && !toRequestText(text, m_Host)) return false;
    config.getString(m_DownloadBase, L"downloadbase");
    return true;
}

bool wantsUpdateCheckAtStartup(const std::vector<std::wstring>& arguments, tz2::Ini& config)
{
    // The argument wins over whatever config.ini says.
    for (const std::wstring& argument : arguments)
        if (argument == L"--no-update-check") return false;
    UpdateSettings settings;
    // Unreadable settings answer true, so that startUpdateCheck runs and logs the unusable group.
    return !settings.read(config) || settings.m_bCheckAtStartup;
}

bool ThreadCheckVersion::openInBrowser(const std::wstring& url)
{
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOW);
    // ShellExecuteW reports success by a value above 32; smaller ones are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

ThreadCheckVersion::ThreadCheckVersion() = default;

ThreadCheckVersion::~ThreadCheckVersion() = default;

bool ThreadCheckVersion::startCheck(const UpdateSettings& settings, const std::wstring& question, int ourMajor)
{
    // The worker reads the members set below without a lock, so they must not change while it
    // runs.
    if (isRunning() || settings.m_Server.empty()) return false;
    if (!m_pCancel) m_pCancel = std::make_unique<tz2::TcpCancel>();
    // Clears the cancel left by an earlier requestStop, which would otherwise end the new run's
    // connection.
    m_pCancel->reset();
    m_Settings = settings;
    m_Question = question;
    m_iOurMajor = ourMajor;
    // Set before the thread starts; set afterwards, it could overwrite the outcome of a worker
    // that finished quickly.
    finish(Outcome::Running);
    if (start()) return true;
    finish(Outcome::NotRun);
    return false;
}

void ThreadCheckVersion::requestStop()
{
    // The stop is asked for before the cancel, so that a worker woken from the network finds
    // shouldKeepRunning() false and raises no question.
    stop();
    if (m_pCancel) m_pCancel->cancel();
    if (isRunning()) closeQuestion();
}

bool ThreadCheckVersion::join(unsigned milliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    while (true) {
        const ULONGLONG now = GetTickCount64();
        // Tested before subtracting, because the unsigned difference would wrap once the deadline
        // has passed. With 0 milliseconds the loop still looks once whether the thread has
        // finished.
        const unsigned left = now >= deadline ? 0u : unsigned(deadline - now);
        // The question may have come up after the stop was asked for:
        // answer it again every turn.
        if (waitUntilFinished(std::min(left, 20u))) return true;
        if (left == 0) return false;
        // Waits last at most 20 ms, so a question that comes up late is answered No within about
        // one turn.
        if (isAsking()) closeQuestion();
    }
}

void ThreadCheckVersion::closeQuestion() const
{
    if (getThreadId() != 0) EnumThreadWindows(getThreadId(), &answerNo, 0);
}

void ThreadCheckVersion::run()
{
    // The apartment is for this thread's shell call that opens the page; it is left at the end
    // only if it was entered here.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    Outcome outcome = Outcome::NoOffer;
    std::wstring reply;
    {
        tz2::TcpClient client(m_Settings.m_Server, m_Settings.m_iPort, m_iTimeoutMilliseconds, m_pCancel.get());
        const std::string request = buildUpdateRequest(m_Settings.m_Host);
        // A request sent only in part counts as no connection, and no reply is awaited.
        if (!client.isConnected() || client.send(request.data(), int(request.size())) != int(request.size())) {
            outcome = Outcome::NoConnection;
        } else {
            const int received = client.receive();
            // The cast to unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not
            // 0xFFE9. A count of zero or less leaves the reply empty.
            for (int i = 0; i < received; ++i) reply += wchar_t(static_cast<unsigned char>(client.getBuffer()[i]));
        }
    }
    if (outcome != Outcome::NoConnection) {
        const UpdateOffer offer = readUpdateReply(reply, m_iOurMajor, m_Settings.m_DownloadBase);
        // A stop that arrived during the network part suppresses the question.
        if (offer.ask && shouldKeepRunning()) {
            // Raised before the box opens, so that join knows there may be a question to close.
            m_bAsking.store(true);
            // The worker's box has no owner: topmost, it stays in front of
            // the desktop's helper window through every click on the scene.
            const int answer = tz2::messageBoxFunction(L"Update", m_Question, MB_YESNO | MB_TOPMOST);
            m_bAsking.store(false);
            // Tested before the answer, because requestStop and join close the box with No, which
            // would otherwise pass for the user's own refusal.
            if (!shouldKeepRunning()) {
                outcome = Outcome::Stopped;
            } else if (answer != IDYES) {
                outcome = Outcome::Declined;
            } else if (m_Opener(offer.pageUrl)) {
                outcome = Outcome::Opened;
            } else {
                outcome = Outcome::OpenFailed;
                tz2::getLogger().writeLine("Update check: could not open " + tz2::toNarrow(offer.pageUrl) + ".");
            }
        }
    }
    // A stop turns NoOffer or NoConnection into Stopped, but an answer the user has already given
    // keeps its outcome.
    if (!shouldKeepRunning() && outcome != Outcome::Opened && outcome != Outcome::OpenFailed &&
        outcome != Outcome::Declined)
        outcome = Outcome::Stopped;
    finish(outcome);
    if (SUCCEEDED(com)) CoUninitialize();
}
