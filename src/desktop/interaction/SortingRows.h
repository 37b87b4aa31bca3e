// The sort keys as the sorting menu's rows and the sorting circle's items
// switch them: a key's row inverts it, a direction's row sets it.
#pragma once

struct SortOptions;

// The row's key is on (for "descended": ascending is off); false for a row
// that is none of the seven. A row's check marker shows while it holds.
bool isSortRowOn(const SortOptions& keys, int row);
// A key inverted, or the direction set, by the row; nothing for another row.
void switchSortRow(SortOptions& keys, int row);
