// Reporting of one link: the diagnostics sink, -w and -we, and the verbose progress lines.
#include "toolchain/linker/LinkContext.h"

#include "core/ToolDiagnostics.h"

#include <iostream>

LinkContext::LinkContext() : outStream(&std::cout) {}

ToolDiagnostics &LinkContext::diag() const
{
    return *ToolDiagnostics::current();
}

int LinkContext::errorCount() const
{
    return diag().errorCount() + placedErrors;
}

std::ostream *LinkContext::warnOrError(bool evenWhenSuppressed) const
{
    if (options.warningsAsErrors)
        return &diag().error();
    if (options.suppressWarnings && !evenWhenSuppressed)
        return nullptr;
    return &diag().warning();
}

void LinkContext::progress(const char *line) const
{
    if (options.verbose)
        out() << line << '\n';
}

void LinkContext::fatal(const std::string &message) const
{
    diag().fatal() << message << std::endl;
    stop(10);
}
