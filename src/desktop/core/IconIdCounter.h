// The icon id counter: the last id handed out to an icon or a group, kept in
// nexticonid.txt in the per-user configuration folder as decimal text in
// 8-bit characters without a line end.
//
// Every new id rewrites the file whole (a temporary file moved over the old
// one), so a failed write leaves the old file; the failure is logged and the
// id is still handed out. Ids found in stored layouts raise the counter, so
// that a lost or stale file never makes it hand out an id again. Main
// thread only.
#pragma once

#include <string>

class IconIdCounter {
public:
    // The file to read and write; empty: none (nothing is read or written).
    void setFile(const std::wstring& file) { m_File = file; }
    const std::wstring& getFile() const { return m_File; }

    // Reads the file into the counter; a missing file, or one that holds no
    // non-negative number, leaves the counter as it is (false then).
    bool load();
    // Increments the counter, rewrites the file and answers the new id.
    int allocate();
    // After this the counter hands out only ids above `seen`.
    void raise(int seen);

    int m_iNextIconId = 0; // the last id handed out; the first new id is 1

private:
    std::wstring m_File;
};
