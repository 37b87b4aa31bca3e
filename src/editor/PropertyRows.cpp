/*
 * Turns an object's class chain into a flat list of rows and reads or writes the property behind a
 * row, looking it up anew through the class record on each call.
 */
#include "editor/PropertyRows.h"

#include "fund/object/Object.h"
#include "fund/object/Property.h"
#include "fund/object/Rtti.h"
#include "fund/scalartypes/string/StringConversion.h"

std::vector<PropertyRow> listPropertyRows(const tz2::Object& object)
{
    std::vector<const tz2::Rtti*> chain;
    for (const tz2::Rtti* record = object.getRtti(); record; record = record->getBase()) chain.push_back(record);
    std::vector<PropertyRow> rows;
    // The chain was gathered from the object's own class upwards, so it is walked backwards: a
    // root class with two properties and a derived one with one give root 0, root 1, derived 0.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (int index = 0; index < (*it)->getPropertyCount(); ++index) rows.push_back(PropertyRow{*it, index});
    return rows;
}

const tz2::Property* propertyOf(const PropertyRow& row)
{
    // A default row has no record and gives null, which the functions below turn into empty text,
    // not writable, or no action.
    return row.record ? row.record->getProperty(row.index) : nullptr;
}

std::wstring rowName(const PropertyRow& row)
{
    const tz2::Property* property = propertyOf(row);
    return property ? tz2::toWide(property->getName()) : std::wstring();
}

std::wstring rowValue(const PropertyRow& row, tz2::Object& object)
{
    const tz2::Property* property = propertyOf(row);
    if (!property || property->isAction()) return std::wstring();
    return property->getAsString(&object);
}

bool isRowWritable(const PropertyRow& row)
{
    const tz2::Property* property = propertyOf(row);
    return property && property->isWritable();
}

void setRowValue(const PropertyRow& row, tz2::Object& object, const std::wstring& text)
{
    const tz2::Property* property = propertyOf(row);
    if (property && property->isWritable()) property->setFromString(&object, text);
}
