/*
 * Takes the program from start to finish: it claims a named mutex, has the factory make the
 * application, drives and destroys it, writes the leak report and starts the program again if
 * asked. The report comes after the destruction, as objects the application still held would
 * otherwise be listed as live. The exit result and the restart flag are read before that, while
 * the application exists.
 */
#include "app/ProgramEntry.h"

#include "app/Application.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/version/CommandLine.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

namespace tz2 {
namespace {

const int kErrorBoxType = 16;

} // namespace

int runProgram(void* instance, const ApplicationFactory& factory)
{
    // The single-instance mutex, closed when the entry returns (or before a
    // restart starts the next instance).
    KernelHandle mutex(CreateMutexW(nullptr, FALSE, factory.getClassName().c_str()));
    // Read directly after the creation, before another call can change the last error.
    // CreateMutexW also returns a handle for a mutex that exists already, so the error code and
    // not the handle tells of an earlier instance.
    const bool existedAlready = GetLastError() == ERROR_ALREADY_EXISTS;
    if (factory.isSingleInstance() && existedAlready) return 0;

    const CommandLine commandLine;
    StartupRecord startup;
    startup.instance = instance;

    std::unique_ptr<Application> application(factory.create(commandLine, startup));
    if (!application) {
        messageBoxFunction(initFailedCaption(), L"Could not create application. No memory can be allocated!",
                           kErrorBoxType);
        return 0;
    }
    // After a failed init neither run nor exit is called and no leak report is written; the
    // unique_ptr destroys the application on return.
    if (!application->init()) {
        messageBoxFunction(initFailedCaption(), L"Could not initialize application!", kErrorBoxType);
        return 0;
    }
    application->run();
    const bool exited = application->exit();
    const bool restart = application->isRestartRequested();
    application.reset();

    writeLeakReport(L"alloc.txt");
    if (restart) {
        // The next instance must not find this one's mutex.
        mutex.reset();
        if (!(factory.startAgain ? factory.startAgain : &startProgramAgain)())
            getLogger().write("Restart: the program could not be started again").endLine();
    }
    // Only an exit that answered false gives -1. A second instance, a failed start and a failed
    // restart do not change the code from 0.
    return exited ? 0 : -1;
}

bool startProgramAgain()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0) return false;
        // A path that was cut off reports the full buffer size, so only a smaller length proves
        // that it fitted. The buffer grows from 260 to 520, then 1040.
        if (length < path.size()) break;
        path.resize(path.size() * 2);
    }
    // CreateProcessW may write into the command line it is given.
    const wchar_t* given = GetCommandLineW();
    // The + 1 takes the terminating 0 along; the new process gets the same arguments as this one.
    std::vector<wchar_t> commandLine(given, given + wcslen(given) + 1);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.data(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        getLogger()
            .write("Restart: CreateProcess failed with ")
            .write(static_cast<unsigned long>(GetLastError()))
            .endLine();
        return false;
    }
    // Owning both handles closes them on return, which does not end the new process.
    const KernelHandle thread(process.hThread);
    const KernelHandle started(process.hProcess);
    return true;
}

void writeLeakReport(const std::wstring& path)
{
    FILE* file = _wfopen(path.c_str(), L"w");
    if (!file) return;
    ObjectManager& manager = ObjectManager::instance();
    std::fprintf(file, "Files allocated: %u\n", static_cast<unsigned>(manager.getCreatedCount()));
    std::fprintf(file, "Files deleted: %u\n", static_cast<unsigned>(manager.getDestroyedCount()));
    std::vector<Object*> live;
    manager.getLiveObjects(live);
    for (const Object* object : live) {
        std::fprintf(file, "obj id: %u\nname: ", object->getId());
        // Only the low byte of each unit is written: U+0142 comes out as 0x42, the letter B.
        for (wchar_t unit : object->getName()) std::fputc(static_cast<unsigned char>(unit & 0xFF), file);
        const Rtti* record = object->getRtti();
        std::fprintf(file, "\ntype: %s\n", record ? record->getName().c_str() : "");
    }
    std::fclose(file);
}

} // namespace tz2
