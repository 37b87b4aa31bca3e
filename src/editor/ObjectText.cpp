/*
 * Joins an object's name, decimal id and class name, or a link type's name, into the texts the
 * editor's dialogs show.
 */
#include "editor/ObjectText.h"

#include "fund/object/Object.h"
#include "fund/scalartypes/string/StringConversion.h"

namespace {

std::wstring classNameOf(const tz2::Object& object)
{
    const tz2::Rtti* record = object.getRtti();
    // Without a class record the name is empty, and the text ends in ", ".
    return record ? tz2::toWide(record->getName()) : std::wstring();
}

} // namespace

std::wstring objectText(const tz2::Object& object)
{
    return object.getName() + L", " + std::to_wstring(object.getId()) + L", " + classNameOf(object);
}

std::wstring objectTreeLabel(const tz2::Object& object)
{
    const std::wstring idAndClass = std::to_wstring(object.getId()) + L", " + classNameOf(object);
    // Id 12 of class "Node" reads "12, Node" without a name and "Box, 12, Node" when named "Box".
    return object.getName().empty() ? idAndClass : object.getName() + L", " + idAndClass;
}

std::wstring linkTreeLabel(const tz2::Rtti& linkType) { return L"<<" + tz2::toWide(linkType.getName()) + L">>"; }
