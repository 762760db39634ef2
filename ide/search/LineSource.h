// The lines of one file as the searches and outlines read them: from the open editor when the
// file has one (unsaved edits included), otherwise from disk.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>

// The open editors as the readers of lines see them.
class OpenDocumentLines {
public:
    virtual ~OpenDocumentLines();
    // The current lines of the editor that has the file open; false when none has.
    virtual bool documentLines(const QString &path, QStringList &lines) const = 0;
};

class LineSource {
public:
    explicit LineSource(const QString &path, const OpenDocumentLines *documents = nullptr);

    // The next line, without its terminator; false (and an empty line) at the end or when the
    // file could not be opened.
    bool nextLine(QString &line);

private:
    bool fromEditor_ = false;
    QStringList editorLines_;
    qsizetype lineIndex_ = 0;
    QFile file_;
    std::unique_ptr<QTextStream> stream_;
};
