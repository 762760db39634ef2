// The breakpoint window's icons, drawn here: a filled red disc for an enabled breakpoint, a
// red ring for a disabled one, a disc with a warning mark for one the debugger could not set,
// diamonds for the tracing variants, and the marks of groups and exception groups.
#pragma once

#include <QIcon>

enum class BreakpointIcon { Enabled, Disabled, NotSet, TraceEnabled, TraceDisabled, TraceNotSet, Group, ExceptionGroup };

QIcon breakpointIcon(BreakpointIcon which);
