// The path value every program names files with, and the free path functions around it.
// Paths are kept in a clean '/' form; on Linux they compare case-sensitively, as the file system does.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSharedData>
#include <QString>

#include <memory>

class FilePathData : public QSharedData {
public:
    FilePathData() = default;
    explicit FilePathData(const QString &text, bool clean = false) : raw(text), cleaned(clean) {}
    // A detached copy keeps the derived texts but not the file information.
    FilePathData(const FilePathData &other)
        : QSharedData(), raw(other.raw), cleaned(other.cleaned), key(other.key), keyValid(other.keyValid),
          native(other.native), nativeValid(other.nativeValid)
    {
    }

    QString raw;
    bool cleaned = false;
    QString key;
    bool keyValid = false;
    QString native;
    bool nativeValid = false;
    std::unique_ptr<QFileInfo> info;
};

class FilePath {
public:
    FilePath() : d(new FilePathData) {}
    FilePath(const QString &text) : d(new FilePathData(text)) {}
    FilePath(const char *text) : d(new FilePathData(QString::fromUtf8(text))) {}

    // Replaces the text of this value only; other copies keep theirs.
    void setPath(const QString &text) { setPath(text, false); }
    // As above, declaring whether the text is already in clean form (used exactly as given then).
    void setPath(const QString &text, bool cleaned);

    const QString &path() const;
    const QString &key() const;
    const QString &nativePath() const;
    bool isEmpty() const { return d->raw.isEmpty(); }

    const QFileInfo &fileInfo() const;
    void refresh() const;
    bool exists() const;
    QDateTime created() const;
    QDateTime lastModified() const;
    bool isReadable() const;
    bool isWritable() const;
    bool isDir() const;
    bool isRelative() const;
    QString absFilePath() const;
    QString filePath() const;
    QString fileName() const;
    QString baseName(bool complete = false) const;
    QString extension(bool complete = true) const;
    QString dirPath(bool absolute = false) const;
    QDir dir(bool absolute = false) const;

    // Respells the path as the file system spells it; changes every copy of the value.
    void correctCase();

    bool operator==(const FilePath &other) const { return d == other.d || key() == other.key(); }
    bool operator!=(const FilePath &other) const { return !(*this == other); }
    bool operator<(const FilePath &other) const { return d != other.d && key() < other.key(); }

private:
    void detach() { d.detach(); }
    QFileInfo &info() const;

    QExplicitlySharedDataPointer<FilePathData> d;
};

FilePath appendPath(const FilePath &path, const QString &tail);

void cleanPath(QString &text, QChar preferred = QLatin1Char('/'));
QString pathKey(const QString &text);
QString cleanNativePath(const QString &text);
// The path made absolute against the working directory, with "." and ".." resolved.
QString cleanAbsolutePath(const QString &text);
int findPathSeparator(const QString &text, int from);
bool relativePath(const QString &fromDirectory, const QString &target, QString &result);
bool relativeFilePath(const QString &directory, const QString &file, QString &result);
QString relativeOrAbsolutePath(const QString &directory, const QString &file);
void expandWildcards(const QString &path, QList<FilePath> &list, int start = 0);
void expandWildcards(const FilePath &path, QList<FilePath> &list);
void createDirectoryTree(const QDir &directory);
void createParentDirectory(const QString &file);
