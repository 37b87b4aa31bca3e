// The tool a left drag on empty space selects icons with.
//
// The values are the indices of the first three items of the selection
// gesture menu. Plane selection (only icons at the depth of the icon where
// the selection starts) is no tool of its own but a flag beside it
// (`SelectionTools::takesAllDepths` false).
#pragma once

enum SelectionTool : int {
    SelectionToolRect = 0,
    SelectionToolBrush = 1,
    SelectionToolFreeLine = 2,
};
