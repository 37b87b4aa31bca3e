// The program's life cycle, as the Windows entry point drives it.
//
// `runProgram` holds the single-instance mutex for the whole run, builds the
// command line, creates the one application object through the program's
// factory, calls init, run and exit, deletes the object and writes the
// object-leak report "alloc.txt" into the current folder. The program (its
// wWinMain) supplies the three functions of the factory; tests supply their
// own.
#pragma once

#include <string>

namespace tz2 {

class Application;
class CommandLine;

// What the entry hands to the application factory besides the command line.
struct StartupRecord {
    // The module instance handle that wWinMain received (an HINSTANCE).
    void* instance = nullptr;
};

struct ApplicationFactory {
    // The application's class name; also the name of the single-instance mutex.
    std::wstring (*getClassName)();
    // Whether a second process must end at once while the first runs.
    bool (*isSingleInstance)();
    // A new application object, or null when it could not be allocated. The
    // entry owns and deletes it.
    Application* (*create)(const CommandLine& commandLine, const StartupRecord& startup);
};

// The whole life cycle; answers the process exit code: 0, or -1 when exit
// failed. A second instance, a failed allocation and a failed init all
// answer 0 (the latter two after an error box).
int runProgram(void* instance, const ApplicationFactory& factory);

// Writes the leak report: "Files allocated: N", "Files deleted: N", then per
// live object "obj id: ", "name: " (each UTF-16 unit cut to its low 8 bits)
// and "type: " lines, CR LF line ends. A file that cannot be created is not
// reported.
void writeLeakReport(const std::wstring& path);

} // namespace tz2
