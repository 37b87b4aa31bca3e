// A scene description: the readable source of an object file of the engine
// (data-src/scene/scene.scn for data/scene/scene.qv).
//
//   # a comment: a line whose first character that is not a blank is '#'
//   Node Scene                          the first object: the root
//   Begin - Scene Set                   <class> <name> <parent> <link type>
//   Sprite cursorback hoverhelp Draw
//       Texture = data/textures/gui/helptext.dds
//       Visible = 0                     <property> = <value as text>
//
// An object line starts in the first column: the class name as registered,
// the object's name ("-" for none), and for every object but the root the
// name of an object above it and the link type it is linked under there:
// Child, Set ("PropRenderingOperationSet") or Draw
// ("PropRenderingOperationDraw"). The object's lines that follow are
// indented: a property of the class or its bases, "=", and the value in the
// property's text form, taken as written up to the end of the line (blanks
// around it dropped). "Texture = <file>" gives a sprite its picture.
#pragma once

#include <string>
#include <vector>

namespace scenegen {

struct PropertyLine {
    int line = 0;
    std::string name;
    std::string value;
};

struct ObjectLine {
    int line = 0;
    std::string className;
    std::string name;     // empty for "-"
    std::string parent;   // empty for the root
    std::string linkType; // as written
    std::vector<PropertyLine> properties;
};

// Splits the text into objects; every fault of form is appended to `errors`
// as "<file>:<line>: <what>". Meaning (classes, names, properties) is the
// builder's to check.
bool parseSceneDescription(const std::string& text, const std::string& file, std::vector<ObjectLine>& out,
                           std::vector<std::string>& errors);

} // namespace scenegen
