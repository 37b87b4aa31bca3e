// How the scene editor names objects and link lists in its dialogs.
//
// Class and link-type names are narrow; they are widened character by
// character. Main thread only (the object is read, not kept).
#pragma once

#include <string>

namespace tz2 {
class Object;
class Rtti;
} // namespace tz2

// "<name>, <id>, <class>": the Edit Object dialog's identity line and the
// Move Object dialog's description; an empty name still leaves the leading
// ", ".
std::wstring objectText(const tz2::Object& object);

// The object tree's label of an object: as `objectText`, but an empty name
// gives only "<id>, <class>".
std::wstring objectTreeLabel(const tz2::Object& object);

// The object tree's label of a link list: "<<" type name ">>".
std::wstring linkTreeLabel(const tz2::Rtti& linkType);
