// The back end that stands in until code generation exists: it accepts exactly the target
// options the real one takes and refuses to compile rather than write a wrong object file.
#include "toolchain/compiler/CompilerBackEnd.h"

#include "core/ToolDiagnostics.h"
#include "toolchain/compiler/CompilerDiagnostics.h"
#include "toolchain/compiler/TargetInterface.h"

CompilerBackEnd::~CompilerBackEnd() = default;

bool UnavailableBackEnd::handleOption(const char *text)
{
    return targetInterface().handleOption(text);
}

void UnavailableBackEnd::compile(const Preprocessor &, const std::string &)
{
    diagnosticsSink().error() << "compiling C to object code is not available in this build; "
                                 "use -e or -E to preprocess"
                              << '\n';
}
