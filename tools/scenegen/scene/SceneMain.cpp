// scenegen: writes an object file of the engine, the program's scene file
// among them, from its readable description (SceneDescription.h), with the
// engine's own serializer.
//
//   scenegen <description> <output>
//
// Exit code 0 when the file was written; 1 when the description is faulty
// (each fault on standard error as "<file>:<line>: <what>") or the engine
// reported a fault while building or saving, and then an older output is
// removed; 2 for a wrong call or a file that cannot be read or written.
#include "SceneBuilder.h"
#include "SceneDescription.h"
#include "../ToolFiles.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "fund/object/Object.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using datatools::narrowPath;

namespace {

int g_iEngineFaults = 0;

// The engine's faults go to standard error and fail the run: a scene that
// saved with a size mismatch is no scene to ship.
void reportEngineFault(const std::string& text, const char* file, int line)
{
    std::fprintf(stderr, "scenegen: engine fault: %s (%s:%d)\n", text.c_str(), file ? file : "?", line);
    ++g_iEngineFaults;
}

int answerBox(const std::wstring& caption, const std::wstring& text, int)
{
    std::fprintf(stderr, "scenegen: %s: %s\n", narrowPath(caption).c_str(), narrowPath(text).c_str());
    ++g_iEngineFaults;
    return 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    tz2::setAssertionHandler(&reportEngineFault);
    tz2::messageBoxFunction = &answerBox;
    if (argc != 3) {
        std::fprintf(stderr, "usage: scenegen <description> <output>\n");
        return 2;
    }
    const std::wstring source = argv[1], target = argv[2];
    std::string text;
    if (!datatools::readWholeFile(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", narrowPath(source).c_str());
        return 2;
    }
    std::vector<std::string> errors;
    std::vector<scenegen::ObjectLine> objects;
    scenegen::SceneBuilder builder;
    const std::string file = narrowPath(source);
    if (!scenegen::parseSceneDescription(text, file, objects, errors) || !builder.build(objects, file, errors) ||
        g_iEngineFaults) {
        for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
        // The scene of an older description must not pass for this one's.
        DeleteFileW(target.c_str());
        return 1;
    }
    // Saved beside the target first: a save the engine found fault with
    // never replaces the scene the build has.
    const std::wstring part = target + L".part";
    if (!builder.getRoot()->saveToFile(tz2::Filename(part.c_str()))) {
        std::fprintf(stderr, "%s: cannot be written\n", narrowPath(target).c_str());
        return 2;
    }
    if (g_iEngineFaults) {
        DeleteFileW(part.c_str());
        DeleteFileW(target.c_str());
        return 1;
    }
    if (!MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(part.c_str());
        std::fprintf(stderr, "%s: cannot be written\n", narrowPath(target).c_str());
        return 2;
    }
    return 0;
}
