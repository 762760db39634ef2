// Collects the file arguments of the file utilities.
#include "cli/utils/FilecopyArgParse.h"

FilecopyArgParse::FilecopyArgParse(bool keepLastOnly, ToolDiagnostics *diagnostics)
    : ArgParse(diagnostics), m_keepLastOnly(keepLastOnly)
{
}

FilecopyArgParse::~FilecopyArgParse() = default;

void FilecopyArgParse::plainArgument(const char *word)
{
    if (m_keepLastOnly)
        files.clear();
    files.emplace_back(word);
}
