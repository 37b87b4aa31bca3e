// Support shared by every test executable.
//
// The test main replaces the engine's assertion handler and message-box
// function with recorders before any test runs. A test that expects an
// assertion or a box takes it with `takeAssertions` / `takeMessageBoxes`;
// anything left unconsumed at the end of a test fails that test, so an
// unexpected assertion never passes silently.
#pragma once

#include <string>
#include <vector>

struct HWND__;

namespace tz2test {

struct MessageBoxCall {
    std::wstring caption;
    std::wstring text;
    int type = 0;
    // The box owner of the thread that showed it (`tz2::getBoxOwner`).
    HWND__* owner = nullptr;
};

// Returns and clears the assertion texts recorded since the last call.
std::vector<std::string> takeAssertions();

// Returns and clears the message boxes recorded since the last call.
std::vector<MessageBoxCall> takeMessageBoxes();

// The value the recorded message box answers (default IDOK = 1).
void setMessageBoxAnswer(int answer);

// True when any recorded assertion text contains `part`; clears the record.
bool tookAssertionContaining(const std::string& part);

// A fresh, empty folder for the running test (inside the Wine prefix's temp
// folder), with forward slashes and no trailing slash.
std::wstring makeTempFolder(const std::wstring& tag);

// The repository's source folder as a Windows path (forward slashes).
std::wstring sourceDir();

// A file's whole content as bytes, or "<unreadable>" when it cannot be read.
std::string readFileBytes(const std::wstring& path);

// How many visible windows of the calling thread bear exactly this title.
int countThreadWindowsTitled(const std::wstring& title);

// The bytes of a UTF-16LE file with its byte-order mark whose code units are
// the given bytes, each widened.
std::string asUtf16(const std::string& latin1);

} // namespace tz2test
