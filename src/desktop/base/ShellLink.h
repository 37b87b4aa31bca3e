// Shell shortcuts (.lnk files) made through the shell's link object.
//
// The caller's thread must have COM initialised. Every step is checked: a
// link object that cannot be made, a target or description the link refuses
// or a failed save end the call with that step's result, and no file is
// written unless the save itself was reached. The link object comes from a
// replaceable factory, so that tests can make a step fail.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include <string>

// Makes a new shell link object (IShellLinkW) into `out`; the caller owns it.
using ShellLinkFactory = HRESULT (*)(IShellLinkW** out);

// CoCreateInstance of CLSID_ShellLink, in-process, IID_IShellLinkW.
HRESULT createShellLinkObject(IShellLinkW** out);

// A link at `linkFile` to `target` (a Windows path, backslashes) with the
// description; an existing file is replaced. Answers the first failing
// step's result, or the save's.
HRESULT createShortcut(const std::wstring& target, const std::wstring& linkFile, const std::wstring& description,
                       ShellLinkFactory factory = &createShellLinkObject);
