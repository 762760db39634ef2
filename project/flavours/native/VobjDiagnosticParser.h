// Turns a line of the native tools' output into a build-log record, so errors, warnings and
// notes link to their file and line.
#pragma once

#include "project/build/DiagnosticParser.h"

class VobjDiagnosticParser : public DiagnosticParser {
public:
    // True when the line is a diagnostic and the record was filled; fromStderr is not used.
    bool parse(const QString &line, Bookmark &record, bool fromStderr) override;
};
