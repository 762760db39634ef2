// The compilation's parts are plain data but the target, which reports through it.
#include "toolchain/compiler/Compilation.h"

Compilation::Compilation(ToolDiagnostics &diagnostics) : diagnostics(diagnostics), target(*this) {}
