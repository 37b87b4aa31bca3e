// Bringing a user's copy of an ini file up to the installed one.
//
// The desktop's setters change only keys that exist, so a user copy written
// by an earlier build would never save a setting that build did not know.
// Before the settings are read, every group and key of the installed file
// that the user copy lacks is added to it with the installed value; no value
// the user copy holds is changed.
#pragma once

namespace tz2 {
class Ini;
}

// Adds to `user` what `installed` has and `user` lacks (groups after the
// existing ones, keys at the end of their group, both in the installed
// order). Answers the number of keys added. The current groups of both are
// left as they were.
int addMissingKeys(tz2::Ini& user, const tz2::Ini& installed);
