// The icon id counter: the last id handed out to an icon or a group, kept in
// nexticonid.txt in the per-user configuration folder as decimal text in
// 8-bit characters without a line end.
//
// Every new id rewrites the file whole (a temporary file moved over the old
// one), so a failed write leaves the old file; the failure is logged and the
// id is still handed out. Ids found in stored layouts raise the counter, so
// that a lost or stale file never makes it hand out an id again. Ids stay
// positive: they go up to kHighestIconId (the file holds nine digits, the
// layout files refuse more), and once the counter stands there the lowest
// id no icon or group holds is handed out instead. Main thread only.
#pragma once

#include <functional>
#include <string>

// The highest icon or group id: what nine decimal digits hold.
constexpr int kHighestIconId = 999999999;

class IconIdCounter {
public:
    // The file to read and write; empty: none (nothing is read or written).
    void setFile(const std::wstring& file) { m_File = file; }
    const std::wstring& getFile() const { return m_File; }

    // Reads the file into the counter; a missing file, or one that holds no
    // non-negative number, leaves the counter as it is (false then).
    bool load();
    // Increments the counter, rewrites the file and answers the new id; at
    // kHighestIconId the lowest id from 1 up for which `isTaken` answers
    // false (the counter and the file stay; 0, logged, without `isTaken`).
    int allocate(const std::function<bool(int)>& isTaken = nullptr);
    // After this the counter hands out only ids above `seen` (up to
    // kHighestIconId).
    void raise(int seen);

    int m_iNextIconId = 0; // the last id handed out; the first new id is 1

private:
    std::wstring m_File;
};
