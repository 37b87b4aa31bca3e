// A desktop for the tests of the file commands: a HeadlessTarvek whose
// centred message runs on the test's clock (a test reads each message and
// lets it go without waiting), the texts the commands show (messages read
// as their keys), and small file helpers.
#pragma once

#include "desktop/core/frame/CentredMessage.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <new>
#include <string>

namespace tz2test {

// The messages read as their keys; the names as in the installed texts.
inline const std::string kFileCommandTexts = "info\tnewdirectory\tNew folder\n"
                                             "info\tnewlink\tNew shortcut\n"
                                             "info\tnewfile\tNew file\n"
                                             "info\tcopyfiles\t - Copy\n"
                                             "info\tcreatefailed\tcreatefailed\n"
                                             "info\tdeletefailed\tdeletefailed\n"
                                             "info\tdeletedforgood\tdeletedforgood\n"
                                             "info\tmovefailed\tmovefailed\n"
                                             "info\tnotafolder\tnotafolder\n"
                                             "info\topenfailed\topenfailed\n"
                                             "info\tpropertiesfailed\tpropertiesfailed\n"
                                             "info\tprogramrefused\tprogramrefused\n"
                                             "info\tpathtoolong\tpathtoolong\n"
                                             "info\tnoiconstodel\tnoiconstodel\n"
                                             "info\tdeliconsnotpossible\tdeliconsnotpossible\n"
                                             "info\treallyopenfiles\treallyopenfiles\n";

inline void writeText(const std::wstring& path, const std::string& text)
{
    ASSERT_TRUE(tz2::writeFile(path, text.data(), text.size())) << tz2::toNarrow(path);
}

inline bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

inline void emptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"/" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            emptyFolder(path);
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A HeadlessTarvek whose centred message shows in a text of its own and
// runs on the test's clock.
class FileDesk : public HeadlessTarvek {
public:
    ~FileDesk() override { overlays().centredMessage().attach(nullptr, nullptr, nullptr); }

    // After setUp: the message on the test's clock, into its own text.
    void attachMessage()
    {
        CentredMessage& message = overlays().centredMessage();
        message.~CentredMessage();
        new (&message) CentredMessage(OverlayLook{sceneHost(), colors(), labelFont()}, &FileDesk::ticks, 1000.0);
        m_pMessage = new tz2::Text;
        message.attach(m_pMessage.get(), nullptr, nullptr);
    }

    // The message shown since the last call ("" for none); the next one can
    // show afterwards.
    std::wstring takeMessage()
    {
        CentredMessage& message = overlays().centredMessage();
        if (!message.isShown()) return L"";
        const std::wstring text = m_pMessage->getText();
        message.hide();
        s_Ticks += 1000;
        message.update();
        EXPECT_FALSE(message.isShown());
        return text;
    }

private:
    static int64_t ticks() { return s_Ticks; }
    static inline int64_t s_Ticks = 0;
    tz2::PtrOf<tz2::Text> m_pMessage;
};

} // namespace tz2test
