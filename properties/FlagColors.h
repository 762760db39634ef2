// The colour names a node's flag can take: shared by the project catalogue, which offers them
// as the flag properties' values, and by the views that paint the flags.
#pragma once

#include <QStringList>

// The 25 names in the order the editors offer them; "None" (no flag) is not among them.
QStringList flagColorNames();
