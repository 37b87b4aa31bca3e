// The rows of the sorting menu by id: the five sort keys each switch on or
// off, and the two directions. The ids are the contract between the menu's
// table, its hit test and what the left release runs.
#pragma once

enum SortingMenuRow : int {
    SortByName = 1,
    SortByType = 2,
    SortByDate = 3,
    SortBySize = 4,
    SortByDepth = 5,
    SortDescending = 6,
    SortAscending = 7,
};
