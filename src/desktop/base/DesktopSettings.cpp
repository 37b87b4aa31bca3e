// The rows of the desktop's config.ini settings and the walks that read and store them.
#include "desktop/base/DesktopSettings.h"

#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/logger/Logger.h"

#include <cwchar>

namespace {

using S = DesktopSettings;

// Each row ties a group and key to a settings member, with a flag for a required key and an
// optional log line. Reading walks the rows in order and stops at the first failure; storing looks
// up one row by member or key and writes only that. In both, the type of the member pointer
// selects the reader or writer overload. Row order is the order of reading and logging, and
// keeping a group's rows together avoids selecting it again.
const DesktopSettingRow kRows[] = {
    {L"options", L"maxhistoryentry", &S::m_iMaxHistoryEntry, false, nullptr},
    {L"options", L"mouseopensselection", &S::m_bMouseOpensSelection, false, "mouseopensselection"},
    {L"graphics", L"minradius", &S::m_fMinRadius, false, "minrect"},
    {L"graphics", L"maxradius", &S::m_fMaxRadius, false, nullptr},
    {L"graphics", L"themedirectory", &S::m_ThemeDirectory, true, "themedirectory"},
    {L"graphics", L"depthfadingout", &S::m_fDepthFadingOut, false, "depthfadingout"},
    {L"graphics", L"depthfadingin", &S::m_fDepthFadingIn, false, "depthfadingin"},
    {L"graphics", L"selectionrectfadingout", &S::m_fSelectionRectFadingOut, false, "selectionrectfadingout"},
    {L"graphics", L"showpicpreview", &S::m_bShowPicPreview, false, "showpicpreview"},
    {L"graphics", L"showext", &S::m_bShowExt, false, "showext"},
    {L"graphics", L"showselrect", &S::m_bShowSelRect, false, "showselrect"},
    {L"graphics", L"showhelp", &S::m_bShowHelp, false, "showhelp"},
    {L"graphics", L"baropenedatstartup", &S::m_bBarOpenedAtStartup, false, "baropenedatstartup"},
    {L"graphics", L"keyshortcutoffset", &S::m_fKeyShortcutOffset, false, "keyshortcutoffset"},
};

// Any group other than "options" gets the graphics line, so a new group needs its own case here.
const char* groupLogLine(const wchar_t* group)
{
    return std::wcscmp(group, L"options") == 0 ? "Options selected" : "Select Graphics";
}

// Reads one row from the current group: false when the key is required and absent.
struct RowReader {
    const tz2::Ini& config;
    const DesktopSettingRow& row;
    DesktopSettings& settings;
    bool operator()(std::wstring S::*member) const
    {
        // The read comes first, so optional strings are read too; the flag only decides whether a
        // failed read stops the walk.
        return config.getString(settings.*member, row.key) || !row.required;
    }
    template <typename T>
    bool operator()(T S::*member) const
    {
        // The result is dropped: a number or switch that can't be read never ends the walk,
        // whatever its row's flag says.
        config.getValue(settings.*member, row.key);
        return true;
    }
};

// Writes one row's member into its existing key.
struct RowWriter {
    tz2::IniGroup& group;
    const DesktopSettings& settings;
    const wchar_t* key;
    bool operator()(int S::*member) const { return group.setInt(key, settings.*member); }
    bool operator()(bool S::*member) const { return group.setValue(key, settings.*member); }
    // Float settings are not written, and storing one reports false. The overload must exist
    // because std::visit needs a call for each type in the variant.
    bool operator()(float S::*) const { return false; }
    bool operator()(std::wstring S::*member) const
    {
        // A missing entry gives false; no key is created here.
        tz2::IniEntry* entry = group.findEntry(key);
        return entry && entry->setValue(settings.*member);
    }
};

} // namespace

const DesktopSettingRow* desktopSettingRows(int& count)
{
    count = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));
    return kRows;
}

bool readDesktopSettings(tz2::Ini& config, DesktopSettings& settings, tz2::Logger* log)
{
    // Null makes the first row select its group.
    const wchar_t* current = nullptr;
    for (const DesktopSettingRow& row : kRows) {
        // Compares the text, since equal literals in different rows need not share an address.
        if (!current || std::wcscmp(current, row.group) != 0) {
            current = row.group;
            // Logged before the group is selected, so after a failure the log still names the
            // group that was tried.
            if (log) log->write(groupLogLine(row.group)).endLine();
            if (!config.selectGroup(row.group)) return false;
        }
        if (log && row.logLine) log->write(row.logLine).endLine();
        // On failure the rows already read keep their new values and later ones stay untouched, so
        // the settings can be partly updated.
        if (!std::visit(RowReader{config, row, settings}, row.member)) return false;
    }
    return true;
}

const wchar_t* desktopSettingKey(const DesktopSettingRow::Member& member)
{
    for (const DesktopSettingRow& row : kRows)
        if (row.member == member) return row.key;
    return nullptr;
}

bool storeDesktopSetting(tz2::Ini& config, const DesktopSettings& settings, const DesktopSettingRow::Member& member)
{
    const wchar_t* key = desktopSettingKey(member);
    // The null test must come first, because building a string from a null pointer is undefined.
    return key && storeDesktopSetting(config, settings, std::wstring(key));
}

bool storeDesktopSetting(tz2::Ini& config, const DesktopSettings& settings, const std::wstring& key)
{
    for (const DesktopSettingRow& row : kRows) {
        // The first match decides, which works because no key occurs twice in the table, even
        // across groups. Thus "showhelp" leads to the graphics group and the bool writer.
        if (key != row.key) continue;
        tz2::IniGroup* group = config.findGroup(row.group);
        if (!group) return false;
        return std::visit(RowWriter{*group, settings, row.key}, row.member);
    }
    // An unknown key gives the same false as a missing group or a failed write.
    return false;
}
