/*
 * Builds the object graph in one pass over the parsed lines: each object is created from its class
 * record, entered under its name, linked to its parent and then given its properties. Names are
 * entered as the pass goes, so a parent has to stand above its children. Faults are collected
 * instead of ending the pass, and a single one discards the objects made. Property values are
 * checked by reading them back, and sprites naming the same picture file share one texture.
 */
#include "SceneBuilder.h"

#include "DescriptionTexture.h"

#include "fund/io/file/Filename.h"
#include "fund/object/Node.h"
#include "fund/object/Property.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Rtti.h"
#include "scene/graphic/Sprite.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace scenegen {
namespace {

std::wstring widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::string narrowed(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) out += c < 256 ? char(c) : '?';
    return out;
}

// The registered record of that name, looked up by walking the registry so
// that an unknown name is reported here, with its line, and not by a box.
const tz2::Rtti* findClassQuietly(const std::string& name)
{
    const tz2::RttiEntry end = tz2::rttiRegistration("", nullptr, false, false, true);
    for (tz2::RttiEntry entry = tz2::rttiRegistration("", nullptr, false, true, false); entry != end; ++entry)
        if (entry->first == name) return entry->second;
    return nullptr;
}

const tz2::Rtti* linkTypeOf(const std::string& name)
{
    if (name == "Child") return &tz2::links::Child();
    if (name == "Set") return &tz2::tags::PropRenderingOperationSet();
    if (name == "Draw") return &tz2::tags::PropRenderingOperationDraw();
    return nullptr;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

bool asNumber(const std::string& word, double& out)
{
    // strtod sets errno on overflow but does not clear it, hence the reset. The whole word has to
    // be used up: "12px" stops at 'p' and is no number, and neither is "1e999", which overflows.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && end && *end == '\0' && !word.empty();
}

// Whether a value reads back as written: word by word, numbers by value (a
// float property writes "1" for "1.0"), anything else exactly.
bool readsBackAs(const std::string& written, const std::string& readBack)
{
    const std::vector<std::string> a = words(written), b = words(readBack);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        double x = 0.0, y = 0.0;
        if (asNumber(a[i], x) && asNumber(b[i], y)) {
            // The tolerance grows with the written value but not below 1e-4: 2000 may read back up
            // to 0.2 off, 0.5 only 0.0001. This absorbs the rounding of a float property and its
            // text form.
            if (std::fabs(x - y) > 1e-4 * std::max(1.0, std::fabs(x))) return false;
        } else if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

tz2::Object* SceneBuilder::getRoot() const { return m_Objects.empty() ? nullptr : m_Objects.front().get(); }

// A line that yields no object is skipped and the pass goes on, so one run reports the faults of
// many lines; children of a skipped object are then reported too, as its name was not entered. An
// empty list succeeds with a null root, so callers rely on the parser to refuse it.
bool SceneBuilder::build(const std::vector<ObjectLine>& objects, const std::string& file,
                         std::vector<std::string>& errors)
{
    const size_t errorsBefore = errors.size();
    auto fail = [&](int line, const std::string& what) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + what);
    };
    for (size_t index = 0; index < objects.size(); ++index) {
        const ObjectLine& line = objects[index];
        const tz2::Rtti* record = findClassQuietly(line.className);
        if (!record) {
            fail(line.line, "unknown class \"" + line.className + "\"");
            continue;
        }
        if (!record->hasFactory()) {
            fail(line.line, "class \"" + line.className + "\" cannot be created by name");
            continue;
        }
        tz2::Ptr object(record->create());
        if (!object) {
            fail(line.line, "class \"" + line.className + "\" made no object");
            continue;
        }
        object->setName(widened(line.name));
        // Objects without a name are not entered and so cannot be parents. With a duplicate, the
        // first object keeps the name.
        if (!line.name.empty()) {
            auto taken = m_ByName.find(line.name);
            if (taken != m_ByName.end())
                fail(line.line, "the name \"" + line.name + "\" is taken already");
            else
                m_ByName[line.name] = object.get();
        }

        // The index counts lines, not objects made: when the first line fails, the second does not
        // become the root.
        if (index == 0) {
            if (!line.parent.empty()) fail(line.line, "the first object is the root and has no parent");
        } else if (line.parent.empty()) {
            fail(line.line, "\"" + line.className + "\" needs a parent and a link type");
        } else {
            // The object has just entered its own name, so a line naming itself as parent would
            // find itself; the comparison with object.get() stops that link. The node check has to
            // come before the cast to Node.
            auto parent = m_ByName.find(line.parent);
            const tz2::Rtti* linkType = linkTypeOf(line.linkType);
            if (parent == m_ByName.end() || parent->second == object.get())
                fail(line.line, "no object \"" + line.parent + "\" above this line");
            else if (!parent->second->isKindOf(tz2::Node::classRtti()))
                fail(line.line, "\"" + line.parent + "\" is no node and links nothing");
            else if (!linkType)
                fail(line.line, "unknown link type \"" + line.linkType + "\" (Child, Set or Draw)");
            else
                static_cast<tz2::Node*>(parent->second)->addLink(object.get(), *linkType);
        }

        // Properties are set even when linking failed, so that their faults show up in the same
        // run.
        for (const PropertyLine& property : line.properties) {
            std::string fault;
            if (!setProperty(*object, property, fault)) fail(property.line, fault);
        }
        m_Objects.push_back(object);
    }
    // Compared with the count at entry, as the caller's list may already hold faults. Dropping the
    // objects leaves getRoot null, so a partly built graph cannot be saved.
    if (errors.size() != errorsBefore) {
        m_Objects.clear();
        return false;
    }
    return true;
}

// "Texture" is taken out first and goes to setTexture instead of the property lookup. For the rest
// the proof is the read-back: "1.0" returning as "1" passes, while "abc" returning as "0" is a
// fault. The object has been changed by then, which does no harm because build discards it.
bool SceneBuilder::setProperty(tz2::Object& object, const PropertyLine& property, std::string& fault)
{
    const std::string className = object.getRtti()->getName();
    if (property.name == "Texture") return setTexture(object, property.value, fault);
    const tz2::Property* target = object.findProperty(property.name);
    if (!target) {
        fault = "\"" + className + "\" has no property \"" + property.name + "\"";
        return false;
    }
    if (target->isAction() || !target->isWritable()) {
        fault = "property \"" + property.name + "\" of \"" + className + "\" cannot be set";
        return false;
    }
    target->setFromString(&object, widened(property.value));
    const std::string readBack = narrowed(target->getAsString(&object));
    if (!readsBackAs(property.value, readBack)) {
        fault = "\"" + property.value + "\" is no value of \"" + property.name + "\" (it reads back as \"" + readBack +
                "\")";
        return false;
    }
    return true;
}

bool SceneBuilder::setTexture(tz2::Object& object, const std::string& file, std::string& fault)
{
    if (!object.isKindOf(tz2::Sprite::classRtti())) {
        fault = "only sprites take a \"Texture\"";
        return false;
    }
    // 14 is the length of "data/textures/". Refusing the backslash also keeps one file from
    // getting two keys in m_Textures through different separators.
    if (file.empty() || file.find_first_of(":\\") != std::string::npos || file.compare(0, 14, "data/textures/") != 0) {
        fault = "a texture is a picture file under data/textures/, written with '/', not \"" + file + "\"";
        return false;
    }
    // The lookup inserts an empty entry for a new file, and filling it through the reference lets
    // the next sprite with that file find the same texture.
    tz2::Ptr& texture = m_Textures[file];
    if (!texture) texture = new DescriptionTexture(tz2::Filename(widened(file).c_str()));
    static_cast<tz2::Sprite&>(object).setTexture(static_cast<tz2::Texture*>(texture.get()), true);
    return true;
}

} // namespace scenegen
