// The sort keys switched by the sorting menu's rows and the sorting circle's items.
#include "desktop/interaction/SortingRows.h"

#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/SortOptions.h"

namespace {

// The key of a key's row; null for a direction's row or another.
bool* keyOf(SortOptions& keys, int row)
{
    switch (row) {
    case SortByName:
        return &keys.name;
    case SortByType:
        return &keys.type;
    case SortByDate:
        return &keys.date;
    case SortBySize:
        return &keys.size;
    case SortByDepth:
        return &keys.depth;
    default:
        return nullptr;
    }
}

} // namespace

bool isSortRowOn(const SortOptions& keys, int row)
{
    if (row == SortDescending) return !keys.ascending;
    if (row == SortAscending) return keys.ascending;
    SortOptions copy = keys;
    const bool* key = keyOf(copy, row);
    return key && *key;
}

void switchSortRow(SortOptions& keys, int row)
{
    if (row == SortDescending || row == SortAscending) {
        keys.ascending = row == SortAscending;
        return;
    }
    if (bool* key = keyOf(keys, row)) *key = !*key;
}
