// The list printer lives with the other printing helpers, below every window that prints a
// list; the debugger windows include it from here.
#pragma once

#include "core/gui/ListViewPrinter.h"
