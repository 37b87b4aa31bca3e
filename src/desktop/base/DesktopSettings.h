// The desktop's own settings of config.ini, as one table of rows
// {group, key, member, default} that reading and storing both walk.
//
// The defaults are the members' initialisers; a key that the file lacks
// leaves its member at that default. Reading follows the start-up order of
// the keys and writes their log lines; it fails, as the start-up must, when
// a group of a row is missing or a required key is absent. Colours, the
// label font and the update check keep their own keys (ColorScheme,
// LabelFont, UpdateSettings). Main thread only.
#pragma once

#include <string>
#include <variant>

namespace tz2 {
class Ini;
class Logger;
} // namespace tz2

struct DesktopSettings {
    // [options]
    int m_iMaxHistoryEntry = 50;        // "maxhistoryentry": the most snapshots kept
    bool m_bMouseOpensSelection = true; // "mouseopensselection"
    // [graphics]
    float m_fMinRadius = 10.0f;                 // "minradius": inner radius of the gestures, pixels
    float m_fMaxRadius = 50.0f;                 // "maxradius": outer radius, pixels
    std::wstring m_ThemeDirectory = L"Default"; // "themedirectory": folder under data/textures/themes/
    float m_fDepthFadingOut = 1.0f;             // "depthfadingout"
    float m_fDepthFadingIn = 0.0001f;           // "depthfadingin"
    float m_fSelectionRectFadingOut = 0.5f;     // "selectionrectfadingout": largest drawn plate extent
    bool m_bShowPicPreview = false;             // "showpicpreview"
    bool m_bShowExt = false;                    // "showext"
    bool m_bShowSelRect = false;                // "showselrect"
    bool m_bShowHelp = false;                   // "showhelp"
    bool m_bBarOpenedAtStartup = true;          // "baropenedatstartup"
    float m_fKeyShortcutOffset = 7.0f;          // "keyshortcutoffset": offset of an icon's key badge
};

struct DesktopSettingRow {
    using Member = std::variant<int DesktopSettings::*, bool DesktopSettings::*, float DesktopSettings::*,
                                std::wstring DesktopSettings::*>;
    const wchar_t* group;
    const wchar_t* key;
    Member member;
    bool required;       // the read fails when the key is absent
    const char* logLine; // written before the read; null for none
};

// The rows in the order the start-up reads them.
const DesktopSettingRow* desktopSettingRows(int& count);

// Reads every row from `config`. Before the first row of a group it writes
// the group's log line ("Options selected", "Select Graphics") and selects
// the group. False at the first missing group or required key; the rows
// read until then keep their values.
bool readDesktopSettings(tz2::Ini& config, DesktopSettings& settings, tz2::Logger* log);

// Writes the member of the row with `key` into its existing config key (a
// bool as "1" or "0", an int in decimal, a string as it is); the key is
// never added. False for an unknown key, a missing group or key, and for
// float rows (no desktop operation writes them).
bool storeDesktopSetting(tz2::Ini& config, const DesktopSettings& settings, const std::wstring& key);
// The same for the row of the member (its key as the table has it); false
// for a member of no row.
bool storeDesktopSetting(tz2::Ini& config, const DesktopSettings& settings, const DesktopSettingRow::Member& member);
// The key of the member's row; null for a member of no row.
const wchar_t* desktopSettingKey(const DesktopSettingRow::Member& member);
