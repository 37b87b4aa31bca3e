#include "fund/object/Rtti.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "fund/object/Node.h"
#include "fund/object/Object.h"
#include "fund/object/Property.h"
#include "fund/object/PropertyTags.h"
#include "fund/scalartypes/string/StringConversion.h"

namespace tz2 {
namespace {

// Created on first use, so records built by any static initialiser find it.
RttiRegistry& registry()
{
    static RttiRegistry table;
    return table;
}

// The foundation's own records are built by the static initialisers of their
// files; a program that never refers to one of those files would not link
// it, and its records would be missing from lookups and walks. Touching them
// here makes them present whenever the registry is read. (Building a record
// only inserts, so this never runs inside a record's construction.)
void ensureFoundationRecords()
{
    static const bool s_bDone = [] {
        Object::classRtti();
        Node::classRtti();
        tags::createAll();
        return true;
    }();
    (void)s_bDone;
}

} // namespace

Rtti::Rtti(const char* name, const Rtti* base) : Rtti(std::string(name ? name : ""), base) {}

Rtti::Rtti(const std::string& name, const Rtti* base)
    : m_Name(name), m_iNameDiskSize(static_cast<int>(name.size()) + 4), m_pBase(base)
{
    rttiRegistration(m_Name, this, true, false, false);
}

Rtti::~Rtti()
{
    auto& table = registry();
    auto it = table.find(m_Name);
    if (it != table.end() && it->second == this) table.erase(it);
}

bool Rtti::setFactory(ObjectFactory factory)
{
    m_pFactory = factory;
    return true;
}

Object* Rtti::create() const { return m_pFactory ? m_pFactory() : nullptr; }

int Rtti::addProperty(Property* property, const Rtti& tag)
{
    if (!property) return 0;
    m_Properties.emplace_back(property);
    m_TagMap.emplace(&tag, property);
    return 0;
}

const Property* Rtti::findProperty(const std::string& name) const
{
    for (const auto& property : m_Properties)
        if (property->getName() == name) return property.get();
    return nullptr;
}

const Property* Rtti::findPropertyByTag(const Rtti& tag) const
{
    auto it = m_TagMap.find(&tag);
    return it == m_TagMap.end() ? nullptr : it->second;
}

bool Rtti::hasPropertyTag(const Rtti& tag) const { return m_TagMap.count(&tag) != 0; }

bool Rtti::isPropertyWritable(const std::string& name) const
{
    const Property* property = findProperty(name);
    return property && property->isWritable();
}

std::wstring Rtti::getPropertyAsString(const std::string& name, Object* object) const
{
    const Property* property = findProperty(name);
    return property ? property->getAsString(object) : std::wstring();
}

void Rtti::setPropertyFromString(const std::string& name, Object* object, const std::wstring& text) const
{
    if (const Property* property = findProperty(name)) property->setFromString(object, text);
}

bool Rtti::getPropertyAt(Object* object, int index, std::string& name, std::wstring& value) const
{
    name.clear();
    value.clear();
    const Property* property = getProperty(index);
    if (!property) return false;
    name = property->getName();
    value = property->getAsString(object);
    return true;
}

const Property* Rtti::getProperty(int index) const
{
    if (index < 0 || index >= getPropertyCount()) return nullptr;
    return m_Properties[static_cast<std::size_t>(index)].get();
}

RttiEntry rttiRegistration(const std::string& name, const Rtti* record, bool insert, bool first, bool end)
{
    RttiRegistry& table = registry();
    if (insert) {
        if (record) table.emplace(name, record);
        return table.end();
    }
    ensureFoundationRecords();
    if (first) return table.begin();
    if (end) return table.end();
    auto it = table.find(name);
    if (it != table.end()) return it;
    messageBoxFunction(L"Rtti Not Found", toWide(name), 0);
    TZ2_FAIL("rttiRegistration. No rtti found!");
    return table.end();
}

const Rtti* findRtti(const std::string& name)
{
    RttiEntry entry = rttiRegistration(name, nullptr, false, false, false);
    return entry == registry().end() ? nullptr : entry->second;
}

Object* createObjectByName(const std::string& name)
{
    const Rtti* record = findRtti(name);
    return record ? record->create() : nullptr;
}

} // namespace tz2
