// The camera path: recording, stepping and the cam.orv text.
#include "desktop/base/CameraPath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// The recorded view is the reference for the relative comparison: against a recorded zoom of 1,
// 1.05 is unchanged and 1.2 is a change. Against a recorded offset of exactly 0, any other offset
// is a change, however small.
bool viewChanged(const CameraView& view, const CameraView& recorded)
{
    const float t = CameraPath::Tolerance;
    return !nearlyEqual(view.offsetX, recorded.offsetX, t) || !nearlyEqual(view.offsetY, recorded.offsetY, t) ||
           !nearlyEqual(view.zoomX, recorded.zoomX, t) || !nearlyEqual(view.zoomY, recorded.zoomY, t);
}

CameraPathEntry entryOf(bool screenSpace, const CameraView& view)
{
    return CameraPathEntry{screenSpace, view.offsetX, view.offsetY, view.zoomX, view.zoomY};
}

CameraView viewOf(const CameraPathEntry& entry)
{
    return CameraView{entry.offsetX, entry.offsetY, entry.zoomX, entry.zoomY};
}

// ---- The file's text --------------------------------------------------------------

void appendFloat(std::string& out, float value)
{
    // Nine significant digits with sign, point and exponent take at most 15 characters, so the
    // blank and the terminator fit easily. 0.1f is written as 0.100000001.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g ", double(value));
    out += buffer;
}

void appendInt(std::string& out, long long value)
{
    out += std::to_string(value);
    out += ' ';
}

void appendView(std::string& out, float offsetX, float offsetY, float zoomX, float zoomY)
{
    appendFloat(out, offsetX);
    appendFloat(out, offsetY);
    appendFloat(out, zoomX);
    appendFloat(out, zoomY);
}

// The tokens of the text one by one; every read fails once one failed.
class TokenReader {
public:
    explicit TokenReader(const std::string& text) : m_Text(text) {}

    bool readInt(long long& value)
    {
        std::string token;
        if (!next(token)) return false;
        size_t i = token[0] == '-' ? 1 : 0;
        // Refuses a lone minus sign and more than 18 digits. Any 18-digit number fits into 64
        // bits, so strtoll below cannot overflow.
        if (i == token.size() || token.size() - i > 18) return fail();
        for (size_t k = i; k < token.size(); ++k)
            if (token[k] < '0' || token[k] > '9') return fail();
        value = std::strtoll(token.c_str(), nullptr, 10);
        return true;
    }

    bool readFloat(float& value)
    {
        std::string token;
        if (!next(token)) return false;
        // Decimal and exponent forms only (no hexadecimal, no words).
        if (token.find_first_not_of("+-.0123456789eE") != std::string::npos) return fail();
        // Read as a float (nearest, as the writer's nine digits come back
        // exactly), so the largest float is taken and only what lies beyond
        // it, which becomes infinite, is refused; a value too small for a
        // normal float reads as the nearest one.
        char* end = nullptr;
        const float parsed = std::strtof(token.c_str(), &end);
        // The character test lets through tokens such as "1.5-2"; strtof stops after 1.5 there,
        // and the end check refuses the token.
        if (end != token.c_str() + token.size() || !std::isfinite(parsed)) return fail();
        value = parsed;
        return true;
    }

    // Zero and negative zooms fail the reader like a malformed token, although value has been
    // overwritten by then. Zooms above 0 can serve as the divisor in nearlyEqual.
    bool readZoom(float& value) { return readFloat(value) && (value > 0.0f || fail()); }

    // Nothing but separators is left.
    bool atEnd()
    {
        // The writer puts a blank after the last value too, so trailing separators must not count
        // as content.
        skipSeparators();
        return m_bGood && m_iAt == m_Text.size();
    }

private:
    static bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipSeparators()
    {
        while (m_iAt < m_Text.size() && isSeparator(m_Text[m_iAt])) ++m_iAt;
    }

    bool next(std::string& token)
    {
        if (!m_bGood) return false;
        skipSeparators();
        const size_t start = m_iAt;
        while (m_iAt < m_Text.size() && !isSeparator(m_Text[m_iAt])) ++m_iAt;
        // No characters between the separators and the end means that the text ran out, which is
        // how a missing value is noticed.
        if (start == m_iAt) return fail();
        token.assign(m_Text, start, m_iAt - start);
        return true;
    }

    // Clears the good flag for the rest of the reader's life and returns false, so that callers
    // can fail and return in one expression.
    bool fail()
    {
        m_bGood = false;
        return false;
    }

    // Only a reference is kept, so the text has to outlive the reader.
    const std::string& m_Text;
    size_t m_iAt = 0;
    bool m_bGood = true;
};

// The short-circuit chain reads in file order and stops at the first failure, which can leave the
// view partly filled.
bool readView(TokenReader& reader, CameraView& view)
{
    return reader.readFloat(view.offsetX) && reader.readFloat(view.offsetY) && reader.readZoom(view.zoomX) &&
           reader.readZoom(view.zoomY);
}

} // namespace

// The second argument is the reference, so the order matters: with tolerance 0.1, 100 against 111
// differs by about 0.099 and is equal, while 111 against 100 differs by 0.11 and is not. Values of
// opposite sign come out unequal at such tolerances.
bool nearlyEqual(float a, float b, float tolerance)
{
    if (b == 0.0f) return a == 0.0f;
    return std::fabs(1.0f - a / b) <= tolerance;
}

// The order of the values has to match parseCameraPathFile, as nothing in the text names them.
// With no entries and default views the result is "-1 0 0 1 1 0 0 1 1 0 ".
std::string formatCameraPathFile(const CameraPathFile& file)
{
    std::string out;
    appendInt(out, file.index);
    appendView(out, file.desktopView.offsetX, file.desktopView.offsetY, file.desktopView.zoomX, file.desktopView.zoomY);
    appendView(out, file.screenView.offsetX, file.screenView.offsetY, file.screenView.zoomX, file.screenView.zoomY);
    appendInt(out, static_cast<long long>(file.entries.size()));
    for (const CameraPathEntry& entry : file.entries) {
        appendInt(out, entry.screenSpace ? 1 : 0);
        appendView(out, entry.offsetX, entry.offsetY, entry.zoomX, entry.zoomY);
    }
    return out;
}

bool parseCameraPathFile(const std::string& text, CameraPathFile& out)
{
    TokenReader reader(text);
    // Everything is read into this local object and moved to out only at the end, so each early
    // return leaves the caller's data alone.
    CameraPathFile file;
    long long index = 0, count = 0;
    if (!reader.readInt(index) || !readView(reader, file.desktopView) || !readView(reader, file.screenView) ||
        !reader.readInt(count) || count < 0)
        return false;
    // The entries are read one by one: a count beyond what the text holds
    // fails at the first missing token, whatever it claims.
    for (long long i = 0; i < count; ++i) {
        long long space = 0;
        CameraPathEntry entry;
        if (!reader.readInt(space) || (space != 0 && space != 1) || !reader.readFloat(entry.offsetX) ||
            !reader.readFloat(entry.offsetY) || !reader.readZoom(entry.zoomX) || !reader.readZoom(entry.zoomY))
            return false;
        entry.screenSpace = space == 1;
        file.entries.push_back(entry);
        // Trimming after each push keeps the list at 25 entries or fewer, even for a very long
        // file, and drops the oldest.
        if (file.entries.size() > CameraPath::MaxEntries) file.entries.pop_front();
    }
    if (!reader.atEnd()) return false;
    const long long newest = static_cast<long long>(file.entries.size()) - 1;
    // The index counts from the newest entry, so dropping old ones does not shift it. With 25
    // entries kept, 30 becomes 24; with none, newest is -1 and so is the index.
    file.index = static_cast<int>(index < -1 ? -1 : (index > newest ? newest : index));
    out = std::move(file);
    return true;
}

CameraPath::CameraPath(tz2::TickSource ticks, double frequency) : m_StillTimer(ticks, frequency)
{
    m_StillTimer.start();
}

void CameraPath::setTickSource(tz2::TickSource ticks, double frequency)
{
    m_StillTimer = tz2::Timer(ticks, frequency);
    m_StillTimer.start();
}

bool CameraPath::record(const CameraView& desktopView, const CameraView& screenView, bool blocked,
                        bool waitForStillness)
{
    if (blocked) return false;
    // A change that comes too early is not lost: the last recorded views stay as they are, so a
    // later call still sees the difference.
    if (waitForStillness && m_StillTimer.elapsedMilliseconds() < StillMilliseconds) return false;
    bool appended = false;
    const auto recordView = [&](bool screenSpace, const CameraView& view, CameraView& recorded) {
        if (!viewChanged(view, recorded)) return;
        // The forward history beyond the entry last shown goes.
        if (m_iIndex > 0) {
            // With 5 entries and index 3, the newest 3 go and the entry last shown becomes the
            // newest of the 2 left. The minimum keeps the erase within the list.
            const auto dropped = std::min(static_cast<std::size_t>(m_iIndex), m_Entries.size());
            m_Entries.erase(std::prev(m_Entries.end(), static_cast<std::ptrdiff_t>(dropped)), m_Entries.end());
        }
        m_Entries.push_back(entryOf(screenSpace, view));
        recorded = view;
        // Back at the live end. When both views changed, the screen view's turn therefore finds no
        // forward history to drop and does not erase the desktop entry just added.
        m_iIndex = -1;
        appended = true;
    };
    // Both views are checked on each call, so one call can append two entries.
    recordView(false, desktopView, m_LastRecordedDesktopView);
    recordView(true, screenView, m_LastRecordedScreenView);
    // Any append has set the index to -1; with another index nothing was added and there is
    // nothing to trim.
    if (m_iIndex == -1)
        while (m_Entries.size() > MaxEntries) m_Entries.pop_front();
    return appended;
}

std::optional<double> CameraPath::millisecondsToDeadline(const CameraView& desktopView, const CameraView& screenView,
                                                         bool blocked) const
{
    if (blocked) return std::nullopt;
    if (!viewChanged(desktopView, m_LastRecordedDesktopView) && !viewChanged(screenView, m_LastRecordedScreenView))
        return std::nullopt;
    // After 350 ms of stillness 150 ms are left; after 620 ms the difference is negative and the
    // answer is 0, due now.
    const double left = StillMilliseconds - m_StillTimer.elapsedMilliseconds();
    return left > 0.0 ? left : 0.0;
}

// Needs a non-empty list and i of at least 0; both step methods return early on an empty list. An
// i beyond the oldest entry gives the oldest.
const CameraPathEntry& CameraPath::entryFromNewest(int i) const
{
    const int newest = static_cast<int>(m_Entries.size()) - 1;
    return *std::prev(m_Entries.end(), 1 + (i < newest ? i : newest));
}

// Only the space of this entry gets a new last recorded view; the other space keeps its own. The
// returned Step holds a copy of the entry, so later changes to the list do not affect it.
CameraPath::Step CameraPath::flyTo(int i, const wchar_t* message)
{
    const CameraPathEntry& entry = entryFromNewest(i);
    (entry.screenSpace ? m_LastRecordedScreenView : m_LastRecordedDesktopView) = viewOf(entry);
    return Step{entry, message};
}

CameraPath::Step CameraPath::stepBack()
{
    if (m_Entries.empty()) {
        m_iIndex = -1;
        return Step{};
    }
    const int oldest = static_cast<int>(m_Entries.size()) - 1;
    // From the live view the count starts at 0, the newest entry. With 3 entries the steps reach
    // index 1, then 2 with "arrivedatbeg"; a further step gives 3, is set back to 2 and only
    // repeats the message. With a single entry the first step already stays put.
    m_iIndex = (m_iIndex == -1 ? 0 : m_iIndex) + 1;
    if (m_iIndex <= oldest) return flyTo(m_iIndex, m_iIndex == oldest ? L"arrivedatbeg" : L"toprevpos");
    m_iIndex = oldest;
    return Step{std::nullopt, L"arrivedatbeg"};
}

CameraPath::Step CameraPath::stepForward()
{
    if (m_Entries.empty()) {
        m_iIndex = -1;
        return Step{};
    }
    // At the live view there is nothing newer, so the step gives neither a target nor a message.
    if (m_iIndex == -1) return Step{};
    m_iIndex -= 1;
    if (m_iIndex < 0) {
        // Stepping past the newest entry leaves the index at 0, not -1; it returns to -1 with the
        // next recording. From index 2 the steps go to 1, then 0 with "arrivedatend", and then
        // give the message alone.
        m_iIndex = 0;
        return Step{std::nullopt, L"arrivedatend"};
    }
    return flyTo(m_iIndex, m_iIndex == 0 ? L"arrivedatend" : L"tonextpos");
}

// Saves the views passed in, not the last recorded ones, which can lag behind by a change still
// within the tolerance or waiting for stillness.
CameraPathFile CameraPath::toFile(const CameraView& desktopView, const CameraView& screenView) const
{
    CameraPathFile file;
    file.index = m_iIndex;
    file.desktopView = desktopView;
    file.screenView = screenView;
    file.entries = m_Entries;
    return file;
}

// The index is taken without a check, relying on the clamping in parseCameraPathFile. The
// stillness timer is not restarted.
void CameraPath::restore(const CameraPathFile& file)
{
    m_Entries = file.entries;
    m_iIndex = file.index;
    m_LastRecordedDesktopView = file.desktopView;
    m_LastRecordedScreenView = file.screenView;
}

// The last recorded views return to their defaults, so a live view that differs from those is
// recorded as the first new entry once recording is possible.
void CameraPath::clear()
{
    m_Entries.clear();
    m_iIndex = -1;
    m_LastRecordedDesktopView = CameraView{};
    m_LastRecordedScreenView = CameraView{};
}
