// A shipped effect file put into the test program's own folder, where
// post-process effects look for their files (data/shaders beside the
// executable), under a name of this process's own; removed again with the
// object. The shipped files come from the program folder of the build
// (ORVIDE_BIN_DIR, set by ctest).
#pragma once

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace graphictest {

class InstalledEffect {
public:
    // `name` without extension, e.g. L"pprect".
    explicit InstalledEffect(const std::wstring& name)
    {
        const char* binDir = std::getenv("ORVIDE_BIN_DIR");
        if (!binDir || !*binDir) return;
        const std::wstring source = L"Z:" + tz2::toWide(binDir) + L"/data/shaders/" + name + L".fx";
        const std::wstring data = tz2::getProgramFolder() + L"/data";
        CreateDirectoryW(data.c_str(), nullptr);
        CreateDirectoryW((data + L"/shaders").c_str(), nullptr);
        const std::wstring title = name + L"_" + tz2::toWString(static_cast<unsigned long>(GetCurrentProcessId()));
        const std::wstring target = data + L"/shaders/" + title + L".fx";
        if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) return;
        m_Target = target;
        m_Filename = tz2::Filename(L"", title, L"fx");
    }
    ~InstalledEffect()
    {
        if (!m_Target.empty()) DeleteFileW(m_Target.c_str());
    }
    InstalledEffect(const InstalledEffect&) = delete;
    InstalledEffect& operator=(const InstalledEffect&) = delete;

    bool isInstalled() const { return !m_Target.empty(); }
    // The name a PostProcess is given (its folder does not matter).
    const tz2::Filename& filename() const { return m_Filename; }

private:
    std::wstring m_Target;
    tz2::Filename m_Filename;
};

} // namespace graphictest
