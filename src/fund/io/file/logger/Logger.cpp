#include "fund/io/file/logger/Logger.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "fund/time/DateTime.h"

#include <cstdio>

namespace tz2 {
namespace {

// The log file opened in the C run-time's mode (text mode: every line feed
// goes to the file as CR LF); null when it cannot be, and for a path holding
// a NUL, which the run-time would cut there and so open another file.
FILE* openLog(const Filename& file, const wchar_t* mode)
{
    if (hasEmbeddedNul(file.getFullPath())) return nullptr;
    return _wfopen(file.getFullPath().c_str(), mode);
}

} // namespace

Logger& getLogger()
{
    static Logger logger;
    return logger;
}

bool Logger::init(const Filename& file)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (!m_bEnabled) return true;
    m_File = file;
    m_bInited = false;
    FILE* log = openLog(m_File, L"w");
    if (!log) return false;
    std::wstring now;
    currentAscTime(now);
    const std::string header = "Log on " + toNarrow(now) + "\n";
    bool written = std::fputs(header.c_str(), log) >= 0;
    written = std::fclose(log) == 0 && written;
    m_bInited = written;
    m_bAtLineStart = true;
    return written;
}

bool Logger::mayWrite() const
{
    if (!m_bEnabled) return false;
    if (!m_bInited) {
        TZ2_FAIL("Please init logger before you use it!");
        return false;
    }
    return true;
}

bool Logger::appendToLog(const std::string& bytes) const
{
    FILE* log = openLog(m_File, L"a");
    if (!log) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), log) == bytes.size();
    written = std::fclose(log) == 0 && written;
    return written;
}

Logger& Logger::write(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (!mayWrite()) return *this;
    if (m_bMessageBoxMode) m_CollectedText += toWide(text);
    const std::string line = m_bAtLineStart ? toNarrow(m_IndentPrefix) + "- " + text : text;
    if (appendToLog(line)) m_bAtLineStart = false;
    return *this;
}

Logger& Logger::write(unsigned long number) { return write(toNarrow(toWString(number))); }

Logger& Logger::writeLine(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (!mayWrite()) return *this;
    appendToLog(toNarrow(m_IndentPrefix) + "- " + text + "\n");
    return *this;
}

Logger& Logger::endLine(LogLineEnd)
{
    std::unique_lock<std::recursive_mutex> guard(m_Lock);
    if (!mayWrite()) return *this;
    if (m_bMessageBoxMode) {
        // Leave the mode before the box: the box is modal, and whatever runs
        // meanwhile must not add to this line's box. Nor may it wait for the
        // lock: the box is shown without it.
        const std::wstring caption = m_Caption;
        const std::wstring text = m_CollectedText;
        m_bMessageBoxMode = false;
        m_CollectedText.clear();
        guard.unlock();
        messageBoxFunction(caption, text, 16);
        guard.lock();
    }
    appendToLog("\n");
    m_bAtLineStart = true;
    return *this;
}

Logger& Logger::beginMessageBox(const std::wstring& caption)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (!mayWrite()) return *this;
    m_bMessageBoxMode = true;
    m_Caption = caption;
    m_CollectedText.clear();
    return *this;
}

Logger& Logger::indent()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_IndentPrefix.append(static_cast<size_t>(m_iIndentStep), L' ');
    return *this;
}

Logger& Logger::unindent()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    const size_t step = static_cast<size_t>(m_iIndentStep);
    if (m_IndentPrefix.size() <= step)
        m_IndentPrefix.clear();
    else
        m_IndentPrefix.resize(m_IndentPrefix.size() - step);
    return *this;
}

} // namespace tz2
