// What the icons, the groups and the OLE drop target ask of the
// application, as the one object the application hands all three
// (IconHost.h, GroupHost.h, DropReceiver.h). Deleted through this type;
// main thread only.
#pragma once

#include "desktop/items/DropReceiver.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/IconHost.h"

class ItemServices : public IconServices, public GroupServices, public DropReceiver {};
