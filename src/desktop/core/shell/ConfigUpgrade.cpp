// Adding the installed ini file's missing groups and keys to a user's copy.
#include "desktop/core/shell/ConfigUpgrade.h"

#include "fund/io/file/ini/Ini.h"

int addMissingKeys(tz2::Ini& user, const tz2::Ini& installed)
{
    int added = 0;
    for (const tz2::IniGroup* source : installed.getGroups()) {
        tz2::IniGroup* target = user.findGroup(source->getName());
        for (const tz2::IniEntry* entry : source->getEntries()) {
            if (target && target->findEntry(entry->getKey())) continue;
            if (!target) target = user.addGroup(source->getName());
            if (target->addEntry(entry->getKey(), entry->getValue())) ++added;
        }
        // An installed group without keys still exists in the user copy.
        if (!target) user.addGroup(source->getName());
    }
    return added;
}
