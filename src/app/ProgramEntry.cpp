#include "app/ProgramEntry.h"

#include "app/Application.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/version/CommandLine.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace tz2 {
namespace {

const int kErrorBoxType = 16;

} // namespace

int runProgram(void* instance, const ApplicationFactory& factory)
{
    // The single-instance mutex, closed when the entry returns.
    const KernelHandle mutex(CreateMutexW(nullptr, FALSE, factory.getClassName().c_str()));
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
    if (!application->init()) {
        messageBoxFunction(initFailedCaption(), L"Could not initialize application!", kErrorBoxType);
        return 0;
    }
    application->run();
    const bool exited = application->exit();
    application.reset();

    writeLeakReport(L"alloc.txt");
    return exited ? 0 : -1;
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
        for (wchar_t unit : object->getName()) std::fputc(static_cast<unsigned char>(unit & 0xFF), file);
        const Rtti* record = object->getRtti();
        std::fprintf(file, "\ntype: %s\n", record ? record->getName().c_str() : "");
    }
    std::fclose(file);
}

} // namespace tz2
