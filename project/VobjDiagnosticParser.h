// Turns a line of the native tools' output into a build-log record, so errors, warnings and
// notes link to their file and line.
#pragma once

#include <QString>

// The location link of one diagnostic; kinds follow the build log: 2 note, 3 warning, 4 error,
// 5 fatal.
struct NativeDiagnostic {
    QString location;
    int line = -1;
    int column = -1;
    QString text;
    int kind = 0;
};

class VobjDiagnosticParser {
public:
    virtual ~VobjDiagnosticParser() = default;
    // True when the line is a diagnostic and the record was filled; fromStderr is not used.
    virtual bool parse(const QString &line, NativeDiagnostic &record, bool fromStderr) const;
    virtual bool filter(const QString &) const { return false; }
};
