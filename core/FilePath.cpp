// Cleaning, keys, relative forms and wildcard expansion of paths.
// Backslashes are read as separators too, because project files written on Windows carry them.
#include "core/FilePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QStringList absoluteComponents(const QString &path)
{
    QString absolute = QFileInfo(path).absoluteFilePath();
    cleanPath(absolute);
    return absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

void FilePath::setPath(const QString &text, bool cleaned)
{
    detach();
    d->raw = text;
    d->cleaned = cleaned;
    d->keyValid = false;
    d->nativeValid = false;
    d->info.reset();
}

const QString &FilePath::path() const
{
    if (!d->cleaned) {
        cleanPath(d->raw);
        d->cleaned = true;
    }
    return d->raw;
}

const QString &FilePath::key() const
{
    if (!d->keyValid) {
        d->key = path();
        d->keyValid = true;
    }
    return d->key;
}

const QString &FilePath::nativePath() const
{
    // The operating system's own form is the clean '/' form here.
    if (!d->nativeValid) {
        d->native = path();
        d->nativeValid = true;
    }
    return d->native;
}

QFileInfo &FilePath::info() const
{
    if (!d->info)
        d->info = std::make_unique<QFileInfo>(path());
    return *d->info;
}

const QFileInfo &FilePath::fileInfo() const
{
    return info();
}

void FilePath::refresh() const
{
    info().refresh();
}

bool FilePath::exists() const
{
    refresh();
    return info().exists();
}

QDateTime FilePath::created() const
{
    refresh();
    QDateTime birth = info().birthTime();
    // Not every Linux file system records a birth time; the last status change is the nearest.
    return birth.isValid() ? birth : info().metadataChangeTime();
}

QDateTime FilePath::lastModified() const
{
    refresh();
    return info().lastModified();
}

bool FilePath::isReadable() const
{
    refresh();
    return info().isReadable();
}

bool FilePath::isWritable() const
{
    refresh();
    return info().isWritable();
}

bool FilePath::isDir() const
{
    return info().isDir();
}

bool FilePath::isRelative() const
{
    return info().isRelative();
}

QString FilePath::absFilePath() const
{
    QString absolute = info().absoluteFilePath();
    cleanPath(absolute);
    return absolute;
}

QString FilePath::filePath() const
{
    return info().filePath();
}

QString FilePath::fileName() const
{
    const QString &text = path();
    int cut = text.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        cut = text.lastIndexOf(QLatin1Char(':'));
    return cut < 0 ? text : text.mid(cut + 1);
}

QString FilePath::baseName(bool complete) const
{
    QString name = fileName();
    int dot = complete ? name.lastIndexOf(QLatin1Char('.')) : name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString FilePath::extension(bool complete) const
{
    QString name = fileName();
    int dot = complete ? name.indexOf(QLatin1Char('.')) : name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString FilePath::dirPath(bool absolute) const
{
    return absolute ? info().absolutePath() : info().path();
}

QDir FilePath::dir(bool absolute) const
{
    return absolute ? info().absoluteDir() : info().dir();
}

void FilePath::correctCase()
{
    if (!exists())
        return;
    QString directory = info().absolutePath();
    if (directory.size() > 1 && directory.at(1) == QLatin1Char(':'))
        directory[0] = directory.at(0).toUpper();
    const QString &ownKey = key();
    const QStringList entries =
        QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &entry : entries) {
        QString candidate = directory + QLatin1Char('/') + entry;
        if (pathKey(candidate) == ownKey) {
            d->raw = candidate;
            d->cleaned = false;
            return;
        }
    }
}

FilePath appendPath(const FilePath &path, const QString &tail)
{
    return FilePath(path.path() + tail);
}

int findPathSeparator(const QString &text, int from)
{
    if (from < 0)
        from += text.size();
    if (from < 0 || from >= text.size())
        return -1;
    for (int i = from; i < text.size(); ++i) {
        if (isSeparator(text.at(i)))
            return i;
    }
    return -1;
}

void cleanPath(QString &text, QChar preferred)
{
    QStringList kept;
    int removable = 0; // ordinary components a later ".." may remove
    bool changed = false;
    int start = 0;
    for (;;) {
        const int separator = findPathSeparator(text, start);
        const int end = separator < 0 ? text.size() : separator;
        const QStringView component = QStringView(text).mid(start, end - start);
        if (separator >= 0 && text.at(separator) != preferred)
            changed = true;
        if (component == u"..") {
            if (removable > 0) {
                kept.removeLast();
                --removable;
                changed = true;
            } else {
                kept.append(QStringLiteral(".."));
            }
        } else if (component.isEmpty()) {
            // One or two leading separators are part of the path (root, network share).
            if (separator == 0 || separator == 1)
                kept.append(QString());
            else
                changed = true;
        } else if (component == u".") {
            changed = true;
        } else {
            kept.append(component.toString());
            ++removable;
        }
        if (separator < 0)
            break;
        start = separator + 1;
    }
    if (!changed)
        return;
    bool onlyRoot = !kept.isEmpty();
    for (const QString &component : kept)
        onlyRoot = onlyRoot && component.isEmpty();
    // A lone root stays a root: joining its empty components would give "", the working directory.
    text = onlyRoot ? QString(kept.size(), preferred) : kept.join(preferred);
}

QString pathKey(const QString &text)
{
    QString key = text;
    cleanPath(key);
    return key;
}

QString cleanNativePath(const QString &text)
{
    QString native = text;
    cleanPath(native, QLatin1Char('/'));
    return native;
}

QString cleanAbsolutePath(const QString &text)
{
    return QDir::cleanPath(QFileInfo(text).absoluteFilePath());
}

bool relativePath(const QString &fromDirectory, const QString &target, QString &result)
{
    result.clear();
    if (target == QLatin1String("."))
        return true;
    const QStringList from = absoluteComponents(fromDirectory);
    const QStringList to = absoluteComponents(target);
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype common = 0;
    while (common < shorter && from.at(common) == to.at(common))
        ++common;
    if (common == 0 || (common == 1 && from.at(0).endsWith(QLatin1Char(':'))))
        return false;
    for (qsizetype i = common; i < from.size(); ++i)
        result += QLatin1String("../");
    for (qsizetype i = common; i < to.size(); ++i)
        result += to.at(i) + QLatin1Char('/');
    result.chop(1);
    return true;
}

bool relativeFilePath(const QString &directory, const QString &file, QString &result)
{
    const QFileInfo info(file);
    QString relative;
    const bool ok = relativePath(directory, info.path(), relative);
    result = relative.isEmpty() ? info.fileName() : relative + QLatin1Char('/') + info.fileName();
    return ok;
}

QString relativeOrAbsolutePath(const QString &directory, const QString &file)
{
    QString result;
    if (relativeFilePath(directory, file, result))
        return result;
    return QFileInfo(file).absoluteFilePath();
}

void expandWildcards(const QString &path, QList<FilePath> &list, int start)
{
    for (;;) {
        const int slash = path.indexOf(QLatin1Char('/'), start);
        const QString component = slash < 0 ? path.mid(start) : path.mid(start, slash - start);
        if (component.contains(QLatin1Char('*')) || component.contains(QLatin1Char('?'))) {
            const QString directory = path.left(start);
            const QString rest = slash < 0 ? QString() : path.mid(slash);
            const QDir::Filters filters = slash < 0 ? QDir::Dirs | QDir::Files : QDir::Dirs;
            QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
            const QStringList names = dir.entryList(QStringList(component), filters | QDir::NoDotAndDotDot | QDir::CaseSensitive, QDir::Unsorted);
            for (const QString &name : names) {
                if (slash < 0) {
                    FilePath match;
                    match.setPath(directory + name, true);
                    list.append(match);
                } else {
                    const QString substituted = directory + name;
                    expandWildcards(substituted + rest, list, int(substituted.size()) + 1);
                }
            }
            return;
        }
        if (slash < 0)
            break;
        start = slash + 1;
    }
    if (QFileInfo::exists(path)) {
        FilePath match;
        match.setPath(path, true);
        list.append(match);
    }
}

void expandWildcards(const FilePath &path, QList<FilePath> &list)
{
    expandWildcards(path.path(), list, 0);
}

void createDirectoryTree(const QDir &directory)
{
    if (directory.isRoot() || directory.exists())
        return;
    const QString absolute = directory.absolutePath();
    createDirectoryTree(QDir(QDir::cleanPath(absolute + QStringLiteral("/.."))));
    QDir().mkdir(absolute);
}

void createParentDirectory(const QString &file)
{
    createDirectoryTree(QFileInfo(file).absoluteDir());
}
