// The program's life cycle, as the Windows entry point drives it.
//
// `runProgram` holds the single-instance mutex for the whole run, builds the
// command line, creates the one application object through the program's
// factory, calls init, run and exit, deletes the object and writes the
// object-leak report "alloc.txt" into the current folder. When the
// application asked for a restart, the program is started again once the
// mutex is free. The program (its wWinMain) supplies the functions of the
// factory; tests supply their own.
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
    // Starts the program again after a restart was asked for; null:
    // `startProgramAgain`. Answers whether it started.
    bool (*startAgain)() = nullptr;
};

// The executable of this process started once more with the command line
// this process got; false (logged) when it could not be started.
bool startProgramAgain();

// The whole life cycle; answers the process exit code: 0, or -1 when exit
// failed (a restart that could not start is logged and changes nothing). A second instance, a failed allocation and a failed init all
// answer 0 (the latter two after an error box).
int runProgram(void* instance, const ApplicationFactory& factory);

// Writes the leak report: "Files allocated: N", "Files deleted: N", then per
// live object "obj id: ", "name: " (each UTF-16 unit cut to its low 8 bits)
// and "type: " lines, CR LF line ends. A file that cannot be created is not
// reported.
void writeLeakReport(const std::wstring& path);

} // namespace tz2
