// Reading the target of a shell shortcut (.lnk file) through the shell's
// link object (IShellLinkW and its IPersistFile).
//
// Reading never changes the .lnk file and, unless a caller acting on the
// user's request lets it, never shows a window: the link is resolved with
// SLR_NO_UI | SLR_NOUPDATE | SLR_NOSEARCH, so a broken link neither opens
// the shell's search dialog (at start-up, or inside a frame: the hover help
// asks every frame of a carry) nor is rewritten. Targets are long paths
// ("photo.jpeg" stays "photo.jpeg"). A file that is no readable shortcut,
// or any failing step, gives an empty target and no message.
//
// The caller's thread must have COM initialised. The link object comes from
// a replaceable factory (ShellLink.h), so that tests can watch the calls.
#pragma once

#include "desktop/base/ShellLink.h"

#include <windows.h>

#include <string>

// The target for an icon (the link's raw path, up to 259 characters) into
// `target`; empty on failure. Answers the result of the last step run.
HRESULT resolveShortcut(const std::wstring& path, std::wstring& target,
                        ShellLinkFactory factory = &createShellLinkObject);

// The target's long path with "\" separators, or an empty string. With
// `askOwner` the shell may ask the user (its windows owned by that one) and
// search for a target that has moved; without it, it never does.
std::wstring getLinkTarget(const std::wstring& path, HWND askOwner = nullptr,
                           ShellLinkFactory factory = &createShellLinkObject);
