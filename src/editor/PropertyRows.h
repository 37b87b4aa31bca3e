// The Edit Object dialog's rows: every property of an object's class and of
// its bases, root class first, each class's own in registration order.
//
// A row is (class record, property index on that record), so that a
// property is found again without its name, which two classes of a chain
// may share. Action properties are never read: reading one that has a
// getter would run it (fund/object/Property.h), so listing, selecting and
// refreshing show no value for them; setting a row runs the action held as
// setter, once. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace tz2 {
class Object;
class Property;
class Rtti;
} // namespace tz2

struct PropertyRow {
    const tz2::Rtti* record = nullptr;
    int index = 0;
};

// The object's rows, root class first.
std::vector<PropertyRow> listPropertyRows(const tz2::Object& object);

// The row's property, or null when the record has no such index.
const tz2::Property* propertyOf(const PropertyRow& row);
std::wstring rowName(const PropertyRow& row);
// The value as text; empty for an action (never run) and a missing property.
std::wstring rowValue(const PropertyRow& row, tz2::Object& object);
// The property has a setter (an action: it runs on setting).
bool isRowWritable(const PropertyRow& row);
// Sets the property from the whole text; nothing for a read-only row.
void setRowValue(const PropertyRow& row, tz2::Object& object, const std::wstring& text);
