// Turns the object lines of a scene description into the object graph:
// every object created by its class name through the class registry, named,
// linked under its parent and given its properties through the class
// records, so that what is saved is exactly what the engine would load and
// edit. Every fault is reported with the line it comes from, and the whole
// description is checked before anything is saved.
#pragma once

#include "SceneDescription.h"

#include "fund/object/Ptr.h"

#include <map>
#include <string>
#include <vector>

namespace tz2 {
class Object;
}

namespace scenegen {

class DescriptionTexture;

class SceneBuilder {
public:
    // False when any line is faulty; the faults are appended to `errors` as
    // "<file>:<line>: <what>".
    bool build(const std::vector<ObjectLine>& objects, const std::string& file, std::vector<std::string>& errors);

    // The first object of the description (null before a successful build).
    tz2::Object* getRoot() const;

private:
    bool setProperty(tz2::Object& object, const PropertyLine& property, std::string& fault);
    bool setTexture(tz2::Object& object, const std::string& file, std::string& fault);

    // Every object made, held until the builder goes (the links hold them too).
    std::vector<tz2::Ptr> m_Objects;
    std::map<std::string, tz2::Object*> m_ByName;
    // One texture per picture file, shared by every sprite that shows it.
    std::map<std::string, tz2::Ptr> m_Textures;
};

} // namespace scenegen
