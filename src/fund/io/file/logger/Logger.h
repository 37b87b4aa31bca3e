// The program's log: logger.log in the named folder "logger".
//
// The first line is "Log on " with the local date and time, the second one is
// empty; every further line is the indent prefix (a multiple of the indent
// step in spaces), "- " and the texts written since the last line end. There
// are no severity levels and no time stamps per line. The file is opened for
// appending and closed again on every write, so whatever was written is on
// disk even if the program dies; that makes the logger meant for start-up
// steps and rare events, not for per-frame output.
//
// In message-box mode the current line is also collected and shown, at its
// end, in one error box through `tz2::messageBoxFunction`.
//
// Writing before `Logger::init` is a programming error (reported by an
// assertion, nothing is written). While disabled every operation except the
// indenting does nothing.
//
// Threading: the main thread builds its lines piece by piece (write, then
// endLine); a worker thread writes only whole lines with `writeLine`. Every
// call takes the logger's lock, so a worker's line is never torn, though it
// may land inside a line the main thread has not ended yet.
#pragma once

#include "fund/io/file/Filename.h"

#include <mutex>
#include <string>

namespace tz2 {

// Argument of Logger::endLine; carries no data.
struct LogLineEnd {};

class Logger {
public:
    Logger() = default;
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool enabled) { m_bEnabled = enabled; }

    // Creates or empties the file and writes the header. False when the file
    // cannot be created (its path holds a NUL, for one) or the header not
    // written; the logger then stays uninitialised. While disabled it does
    // nothing and answers true.
    bool init(const Filename& file);

    // Appends to the current line; at the start of a line the indent prefix
    // and "- " come first. A text is written byte for byte (a line feed in it
    // becomes CR LF); a number in decimal.
    Logger& write(const std::string& text);
    Logger& write(unsigned long number);
    // One whole line (indent prefix, "- ", the text, CR LF) in one append;
    // the line the main thread may have open is left as it is. For workers.
    Logger& writeLine(const std::string& text);
    // Ends the line (CR LF). In message-box mode the collected line is shown
    // in one box (type 16, modal) and the mode ends.
    Logger& endLine(LogLineEnd = LogLineEnd());

    // The rest of the current line, up to endLine, also goes into a box with
    // this caption.
    Logger& beginMessageBox(const std::wstring& caption);

    Logger& indent();
    // A prefix not longer than one step becomes empty.
    Logger& unindent();

private:
    bool mayWrite() const;
    bool appendToLog(const std::string& bytes) const;

    mutable std::recursive_mutex m_Lock;
    bool m_bInited = false;
    bool m_bEnabled = true;
    bool m_bAtLineStart = true;
    bool m_bMessageBoxMode = false;
    std::wstring m_Caption;
    std::wstring m_CollectedText;
    Filename m_File;
    std::wstring m_IndentPrefix;
    int m_iIndentStep = 3;
};

// The one logger of the program, made on first use and kept until the
// process ends.
Logger& getLogger();

} // namespace tz2
