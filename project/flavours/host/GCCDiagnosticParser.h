// Turns the messages of gcc, g++ and ld (and of the IAR compiler, assembler and linker that
// a project may run as custom steps) into linked build-log items.
#pragma once

#include "project/build/DiagnosticParser.h"

class GCCDiagnosticParser : public DiagnosticParser {
public:
    bool parse(const QString &line, Bookmark &result, bool fromStderr) override;
    // The context lines gcc prints before a group of messages, and the IAR tools' banners.
    bool filter(const QString &line) override;

protected:
    // One stat per located line; tests put their own file set here.
    virtual bool fileExists(const QString &path) const;
};

// The location at a path start ("/", "\", "./", ".\", "..", or a drive letter with a slash)
// that begins the text or follows a blank: the path up to its first non-drive colon, then an
// optional line and column (-1 when absent). Returns the position after the location, or -1.
// Only ASCII characters steer the scan, so names outside Latin-1 pass through unchanged.
qsizetype scanGccLocation(QStringView text, QString &path, int &line, int &column);
