// The sort keys of an arrangement: one set per group and the application's
// current set, which the sorting menus edit and `compareIcons` reads.
//
// Any of the five keys set makes a group sort its members; ascending gives
// the direction of every layout.
#pragma once

struct SortOptions {
    bool date = false;
    bool name = false;
    bool type = false;
    bool size = false;
    bool depth = false;
    bool ascending = false;
};
