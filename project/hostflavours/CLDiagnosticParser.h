// Turns the "file(line) : error ..." messages of a Windows-style compiler into linked build-log
// items and collects the headers its include report names, for the object's dependency file.
#pragma once

#include "project/DiagnosticParser.h"

#include <QStringList>
#include <set>

class CLDiagnosticParser : public DiagnosticParser {
public:
    bool parse(const QString &line, Bookmark &result, bool fromStderr) override;
    // Drops the compile's first line (the compiler echoes the source name) and the include
    // report lines, which go into the include set instead.
    bool filter(const QString &line) override;

    // Set before a compile is handed to the builder (with the include set emptied), cleared
    // before a link or archive.
    void beginCompile()
    {
        skipFirstLine = true;
        m_includes.clear();
    }
    // The included files of the last compile, ascending, each once.
    QStringList includes() const { return QStringList(m_includes.begin(), m_includes.end()); }

    bool skipFirstLine = false;

protected:
    virtual bool fileExists(const QString &path) const;

private:
    std::set<QString> m_includes;
};
