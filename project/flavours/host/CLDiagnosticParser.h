// Turns the "file(line) : error ..." messages of a Windows-style compiler into linked build-log
// items and collects the headers its include report names, for the object's dependency file.
#pragma once

#include "project/build/DiagnosticParser.h"

#include <QStringList>
#include <ctime>
#include <set>

class CLDiagnosticParser : public DiagnosticParser {
public:
    CLDiagnosticParser() = default;
    // A compile still pending is finished: by then its command has run or never will.
    ~CLDiagnosticParser() override;

    bool parse(const QString &line, Bookmark &result, bool fromStderr) override;
    // Drops the compile's first line when it is the compiler's echo of the source name (any
    // first line when the source is not known) and the include report lines, which go into
    // the include set instead.
    bool filter(const QString &line) override;

    // Set before a compile is handed to the builder: the include set is emptied and the first
    // line is to be dropped. With an object path the compile's dependency file is kept: it is
    // rewritten as headers are reported and once the object has been produced, so it is right
    // when the compile completes, whether the builder runs the command at once or later.
    void beginCompile(const QString &source = QString(), const QString &objectPath = QString());
    // Set before a link or archive: its first line is parsed like any other.
    void beginOtherCommand();
    // Writes the pending compile's dependency file when the compile has produced its object;
    // otherwise the compile stays pending (a recording builder has not run it yet).
    void finishCompile();

    // The included files of the last compile, ascending, each once.
    QStringList includes() const { return QStringList(m_includes.begin(), m_includes.end()); }

    bool skipFirstLine = false;

protected:
    virtual bool fileExists(const QString &path) const;

private:
    // Ends the previous compile before another command of this builder is prepared: the
    // builder is idle then, so a compile that produced no object failed or never ran.
    void closePendingCompile();
    bool objectProducedSinceHandOver() const;
    void writePendingDependencies();

    std::set<QString> m_includes;
    QString m_echo;
    bool m_pending = false;
    QString m_source;
    QString m_object;
    timespec m_handOver{};
};
