// Variants of the installed scene description (data-src/scene/scene.scn)
// for the tests of the scene build and the start-up: one element renamed
// away or made of another class, written into a scene file by scenegen.
#pragma once

#include "tools/ToolRun.h"

#include "support/TestSupport.h"

#include <fstream>
#include <sstream>
#include <string>

namespace tooltest {

inline std::string installedSceneDescription()
{
    std::ifstream file(narrow(tz2test::sourceDir()) + "/data-src/scene/scene.scn", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The description with every object line's name and parent `element`
// renamed, so that the scene holds no element of that name.
inline std::string withoutElement(const std::string& description, const std::string& element)
{
    std::istringstream lines(description);
    std::string out, line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != ' ' && line[0] != '#') {
            std::istringstream words(line);
            std::string word, rebuilt;
            int index = 0;
            while (words >> word) {
                if ((index == 1 || index == 2) && word == element) word += "gone";
                rebuilt += (index ? " " : "") + word;
                ++index;
            }
            line = rebuilt;
        }
        out += line + "\n";
    }
    return out;
}

// The description with the object `element` made one of class `type` in
// place, its properties left out (they belong to its own class).
inline std::string withClass(const std::string& description, const std::string& element, const std::string& type)
{
    std::istringstream lines(description);
    std::string out, line;
    bool inElement = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == ' ' && inElement) continue;
        inElement = false;
        if (!line.empty() && line[0] != ' ' && line[0] != '#') {
            std::istringstream words(line);
            std::string kind, name;
            words >> kind >> name;
            if (name == element) {
                line = type + line.substr(kind.size());
                inElement = true;
            }
        }
        out += line + "\n";
    }
    return out;
}

// Writes `description` to `source` and makes the scene file `scene` of it.
inline ToolRun writeScene(const std::wstring& source, const std::string& description, const std::wstring& scene)
{
    if (!writeText(source, description)) return ToolRun{0xffffffff, "cannot write " + narrow(source)};
    return runTool(L"scenegen", L"\"" + source + L"\" \"" + scene + L"\"");
}

} // namespace tooltest
