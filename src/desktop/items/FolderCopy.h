// Copying a folder with everything in it: the duplicate of a folder icon.
//
// The destination is made first and only where nothing is (a name taken
// copies nothing). Then every entry of the source is copied, depth first:
// hidden ones and those whose names start with a dot as well; files with
// fail-if-exists, so nothing at the destination is ever overwritten. A
// reparse point (a symbolic link, a junction) is never followed: it is left
// out and counted, so that a link to an ancestor cannot copy the tree into
// itself over and over. Entries that cannot be copied (a locked file, a
// folder that cannot be made or listed) are counted, never silently lost.
// Long paths go to the file system with the "\\?\" prefix.
//
// Blocks the calling thread for the time of the copy; any thread.
#pragma once

#include <cstddef>
#include <string>

struct FolderCopyReport {
    enum class Result {
        Copied,    // the destination was made; see the counts for what it holds
        Taken,     // something is at the destination already: nothing done
        NotFolder, // the source is no folder that can be listed: nothing done
        Failed,    // the destination could not be made: nothing done
    };

    Result result = Result::Failed;
    size_t files = 0;   // copied whole
    size_t folders = 0; // made below the destination
    size_t failed = 0;  // files not copied, folders not made or not listed
    size_t links = 0;   // reparse points left out

    bool isComplete() const { return result == Result::Copied && failed == 0 && links == 0; }
};

// Copies the folder `source` with its whole content to the new folder
// `destination` (absolute paths, either separator).
FolderCopyReport copyDirectoryTree(const std::wstring& source, const std::wstring& destination);
