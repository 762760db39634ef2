// Turns one output line of a build tool into a source location and message kind, so that the
// logs can link errors and warnings to the file and line they name.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct Bookmark;

// Splits a leading "file:line:column" off the 8-bit text. Returns the position after what was
// read, or -1 when the text holds no location colon (file is then empty).
int parseFileLocation(const QByteArray &text, QByteArray &file, int &line, int &column);
// The same on a decoded line, so a path outside Latin-1 keeps its characters.
int parseFileLocation(const QString &text, QString &file, int &line, int &column);

class DiagnosticParser {
public:
    DiagnosticParser() = default;
    virtual ~DiagnosticParser() = default;

    // True when the line named a location or a message kind; the result is then filled.
    virtual bool parse(const QString &line, Bookmark &result, bool fromStderr) = 0;
    // True for lines to be shown as plain output only, never parsed.
    virtual bool filter(const QString &line);

    // Set by the builder before each command: relative names resolve against the directory.
    QString directory;
    QString program;
};

// The generic parser: "file:line:column:" prefixes and the error/warning/note words.
class StandardDiagnosticParser : public DiagnosticParser {
public:
    bool parse(const QString &line, Bookmark &result, bool fromStderr) override;

private:
    bool pathExists(const QString &path);
    // Tools repeat the same few file names; one stat per name and directory is enough.
    QHash<QString, bool> m_exists;
};
