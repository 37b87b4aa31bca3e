// The folders the program finds rather than is given: its own folder (where
// the executable lies) and the Windows shell's special folders (application
// data, desktop, documents, ...), and the conversion of paths to and from
// paths relative to the program folder.
//
// The program folder is computed once, on its first use (made on the main
// thread during start-up), and cached; everything else keeps no state and may
// be called from any thread. Failure is reported by the result only.
#pragma once

#include <string>

namespace tz2 {

// Index 0 is the program's own folder; 1 to 36 are Windows shell folders.
enum SpecialFolder : int {
    SpecialFolderProgram = 0,
    SpecialFolderAppData = 1,
    SpecialFolderLocalAppData = 2,
    SpecialFolderCommonAppData = 3,
    SpecialFolderDesktop = 4,
    SpecialFolderCommonDesktop = 5,
    SpecialFolderPersonal = 6,
    SpecialFolderCommonDocuments = 7,
    SpecialFolderFavorites = 8,
    SpecialFolderCommonFavorites = 9,
    SpecialFolderMyMusic = 10,
    SpecialFolderCommonMusic = 11,
    SpecialFolderMyPictures = 12,
    SpecialFolderCommonPictures = 13,
    SpecialFolderStartMenu = 14,
    SpecialFolderCommonStartMenu = 15,
    SpecialFolderPrograms = 16,
    SpecialFolderCommonPrograms = 17,
    SpecialFolderStartup = 18,
    SpecialFolderCommonStartup = 19,
    SpecialFolderTemplates = 20,
    SpecialFolderCommonTemplates = 21,
    SpecialFolderMyVideo = 22,
    SpecialFolderCommonVideo = 23,
    SpecialFolderComputersNearMe = 24,
    SpecialFolderConnections = 25,
    SpecialFolderControls = 26,
    SpecialFolderCookies = 27,
    SpecialFolderDrives = 28,
    SpecialFolderFonts = 29,
    SpecialFolderHistory = 30,
    SpecialFolderPrinters = 31,
    SpecialFolderProfile = 32,
    SpecialFolderRecent = 33,
    SpecialFolderSendTo = 34,
    SpecialFolderSystem = 35,
    SpecialFolderBitBucket = 36,
    SpecialFolderCount = 37
};

// The folder of the index: 0 gives the program folder (forward slashes), the
// others what the shell reports, created first when `create` is set (the
// recycle bin, 36, always asks for creation). False, `out` untouched, for an
// index outside 0 to 36 and when the shell finds no such folder.
bool getSpecialFolder(std::wstring& out, int index, bool create);

// The folder of the program's executable with forward slashes and no trailing
// separator; computed once and cached.
const std::wstring& getProgramFolder();

// path := program folder + "/" + path.
void prependProgramFolder(std::wstring& path);

// Lower-cases the path and, when it starts with the program folder (compared
// without regard to case) followed by a separator, removes both so that the
// path becomes relative to the program folder. Answers whether it stripped.
bool stripProgramFolder(std::wstring& path);

} // namespace tz2
