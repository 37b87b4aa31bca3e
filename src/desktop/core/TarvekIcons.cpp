// Tarvek's work on every icon at once.
#include "desktop/core/Tarvek.h"

// Each icon draws its label and key badge itself; until the desktop lists
// icons, the lists are empty and there is nothing to redraw.
void Tarvek::redrawIconLabels() {}
