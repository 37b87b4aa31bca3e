// What the icons and the groups ask of the application, as the one object
// the application hands both (IconHost.h, GroupHost.h); the OLE drop
// target's drops go to the files part, which receives them itself. Deleted
// through this type; main thread only.
#pragma once

#include "desktop/items/GroupHost.h"
#include "desktop/items/IconHost.h"

class ItemServices : public IconServices, public GroupServices {
public:
    virtual ~ItemServices() = default;
};
