// The class records the scene editor offers and the names the user types.
//
// The Add Object and Move Object dialogs fill their combo boxes from the
// class registry and look the chosen text up again. Typed text is the
// user's: a name the registry lacks is answered with null here, quietly,
// and the dialog tells the user (the registry's own lookup reports a miss
// as a fault of the program). Records are complete before the program's
// entry runs, so these may be called at any time on the main thread.
#pragma once

#include <string>
#include <vector>

namespace tz2 {
class Rtti;
}

// The names of every record with a factory: the classes that can be created
// by name. In the registry's walk order (the combo boxes sort).
std::vector<std::string> creatableClassNames();

// The names of every record except "Parent": the link types offered.
std::vector<std::string> linkTypeNames();

// The registered record of exactly that name, or null, with no report.
const tz2::Rtti* findClassRecord(const std::string& name);
