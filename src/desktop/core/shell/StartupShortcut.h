// The start-up shortcut: a link named after the product in the user's
// Startup folder, to the running program, so that Windows starts the
// desktop at log-on.
//
// The link file and the target are given to the object, so that tests can
// use a folder of their own; `locate` gives the real ones. Creating replaces
// a link that exists; failures are logged and leave no new file. Main
// thread, with COM initialised.
#pragma once

#include "desktop/base/ShellLink.h"

#include <string>

class StartupShortcut {
public:
    StartupShortcut(const std::wstring& linkFile, const std::wstring& target,
                    ShellLinkFactory factory = &createShellLinkObject);

    // The user's Startup folder (created when missing) + "\<product>.lnk",
    // and the running program's file (backslashes). False when the folder
    // or the program's path cannot be found.
    static bool locate(std::wstring& linkFile, std::wstring& target);
    // "<product> - bring depth to your desktop".
    static std::wstring description();

    // The link file exists.
    bool exists() const;
    bool create() const;
    // True when no link file is left (also when there was none).
    bool remove() const;

    const std::wstring& getLinkFile() const { return m_LinkFile; }
    const std::wstring& getTarget() const { return m_Target; }

private:
    std::wstring m_LinkFile;
    std::wstring m_Target;
    ShellLinkFactory m_Factory;
};
