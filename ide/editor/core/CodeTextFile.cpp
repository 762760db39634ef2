#include "ide/editor/core/CodeTextFile.h"

#include "ide/editor/core/CodeTextBuffer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CodeTextFile {

namespace {

bool stepFails(SaveStep step, int failingStep)
{
    if (failingStep != step)
        return false;
    errno = EIO;
    return true;
}

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The file a save really writes: the end of a chain of symbolic links, so the link stays a link.
QString resolvedTarget(const QString &path)
{
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops) {
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            break;
        info.setFile(next);
    }
    return info.absoluteFilePath();
}

bool copyBytes(const QByteArray &from, const QByteArray &to)
{
    QFile source(QString::fromLocal8Bit(from));
    QFile destination(QString::fromLocal8Bit(to));
    if (!source.open(QIODevice::ReadOnly) || !destination.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = source.readAll();
    return destination.write(bytes) == bytes.size() && destination.flush();
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(std::min<qint64>(size, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

int detectByteOrderMark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFE\xFF"))
        return Utf16BEMark;
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16LEMark;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Utf8Mark;
    return NoMark;
}

QByteArray byteOrderMarkBytes(int mark)
{
    switch (mark) {
    case Utf8Mark: return QByteArray("\xEF\xBB\xBF", 3);
    case Utf16LEMark: return QByteArray("\xFF\xFE", 2);
    case Utf16BEMark: return QByteArray("\xFE\xFF", 2);
    default: return {};
    }
}

QString lineTerminator(int lineEnding)
{
    switch (lineEnding) {
    case LF: return QStringLiteral("\n");
    case CR: return QStringLiteral("\r");
    default: return QStringLiteral("\r\n");
    }
}

QTextCodec *codecForName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String("Default"))
        return nullptr;
    // The menu's spellings are not all names the toolkit knows; try the usual respellings.
    QString compact = name;
    compact.remove(QLatin1Char(' '));
    QStringList candidates{name, compact, QString(compact).replace(QLatin1Char('-'), QLatin1Char('_')),
                           QString(compact).remove(QLatin1Char('-'))};
    if (compact.startsWith(QLatin1String("CP"), Qt::CaseInsensitive)) {
        const QString number = compact.mid(2);
        candidates << QStringLiteral("windows-") + number << QStringLiteral("IBM") + number;
    }
    if (name == QLatin1String("Apple Roman"))
        candidates << QStringLiteral("macintosh");
    for (const QString &candidate : candidates)
        if (QTextCodec *codec = QTextCodec::codecForName(candidate.toLatin1()))
            return codec;
    return nullptr;
}

QTextCodec *codecOrLocale(const QString &name)
{
    QTextCodec *codec = codecForName(name);
    return codec ? codec : QTextCodec::codecForLocale();
}

DecodedText decodeText(const QByteArray &bytes, QString &encodingName, const QString &defaultCodec)
{
    DecodedText result;
    result.byteOrderMark = detectByteOrderMark(bytes);
    if (encodingName.isEmpty() || encodingName == QLatin1String("Default")) {
        switch (result.byteOrderMark) {
        case Utf16BEMark: encodingName = QStringLiteral("UTF-16BE"); break;
        case Utf16LEMark: encodingName = QStringLiteral("UTF-16LE"); break;
        case Utf8Mark: encodingName = QStringLiteral("UTF-8"); break;
        default:
            if (!defaultCodec.isEmpty() && defaultCodec != QLatin1String("Default"))
                encodingName = defaultCodec;
            break;
        }
    }
    QTextCodec *codec = codecOrLocale(encodingName);
    const qsizetype skip = byteOrderMarkBytes(result.byteOrderMark).size();
    // The mark has been taken off; a codec must not look for one of its own.
    std::unique_ptr<QTextDecoder> decoder(codec->makeDecoder(QTextCodec::IgnoreHeader));
    const QString text = decoder->toUnicode(bytes.constData() + skip, int(bytes.size() - skip));

    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    int kind = -1;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        int found = LF;
        result.lines.append(QString(data + start, i - start));
        if (c == u'\r') {
            if (i + 1 < size && data[i + 1].unicode() == u'\n') {
                found = CRLF;
                ++i;
            } else {
                found = CR;
            }
        }
        if (kind < 0)
            kind = found;
        else if (found != kind)
            result.inconsistent = true;
        start = i + 1;
    }
    result.lines.append(QString(data + start, size - start));
    result.lineEnding = result.inconsistent || kind < 0 ? CRLF : kind;
    return result;
}

QByteArray encodeLines(const CodeTextBuffer &buffer, QTextCodec *codec, int byteOrderMark, int lineEnding)
{
    const QString terminator = lineTerminator(lineEnding);
    qsizetype total = 0;
    const int count = buffer.lineCount();
    for (int i = 0; i < count; ++i)
        total += buffer.lineAt(i)->text.size() + terminator.size();
    QString text;
    text.reserve(total);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += terminator;
        text += buffer.lineAt(i)->text;
    }
    std::unique_ptr<QTextEncoder> encoder(codec->makeEncoder(QTextCodec::IgnoreHeader));
    return byteOrderMarkBytes(byteOrderMark) + encoder->fromUnicode(text);
}

int firstUnencodableLine(const CodeTextBuffer &buffer, QTextCodec *codec)
{
    if (!codec)
        return -1;
    for (int i = 0; i < buffer.lineCount(); ++i)
        if (!codec->canEncode(buffer.lineAt(i)->text))
            return i;
    return -1;
}

QString backupFileName(const QString &path, int n)
{
    return n <= 1 ? path + QStringLiteral(".bak") : path + QStringLiteral(".bak.") + QString::number(n);
}

void rotateBackups(const QString &path, int depth)
{
    if (depth <= 0)
        return;
    const QByteArray file = QFile::encodeName(path);
    ::unlink(QFile::encodeName(backupFileName(path, depth)).constData());
    for (int n = depth - 1; n >= 1; --n) {
        const QByteArray from = QFile::encodeName(backupFileName(path, n));
        if (::access(from.constData(), F_OK) == 0)
            ::rename(from.constData(), QFile::encodeName(backupFileName(path, n + 1)).constData());
    }
    const QByteArray first = QFile::encodeName(backupFileName(path, 1));
    struct stat st;
    if (::stat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    ::unlink(first.constData());
    if (::link(file.constData(), first.constData()) != 0)
        copyBytes(file, first);
}

bool replaceFile(const QString &path, const QByteArray &bytes, int backupDepth, QString *reason, int *failedStep,
                 int failingStep)
{
    int step = CreateTemporary;
    auto fail = [reason, failedStep, &step](int fd, const QByteArray &temporary) {
        const int saved = errno;
        if (reason)
            *reason = systemReason();
        if (failedStep)
            *failedStep = step;
        if (fd >= 0)
            ::close(fd);
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        errno = saved;
        return false;
    };
    const QString target = resolvedTarget(path);
    const QByteArray targetBytes = QFile::encodeName(target);
    QByteArray temporary = QFile::encodeName(QFileInfo(target).absolutePath() + QStringLiteral("/.")
                                             + QFileInfo(target).fileName() + QStringLiteral(".XXXXXX"));
    const int fd = stepFails(CreateTemporary, failingStep) ? -1 : ::mkstemp(temporary.data());
    if (fd < 0)
        return fail(-1, {});
    step = WriteBytes;
    if (stepFails(WriteBytes, failingStep) || !writeAll(fd, bytes.constData(), bytes.size()))
        return fail(fd, temporary);
    step = SyncBytes;
    if (stepFails(SyncBytes, failingStep) || ::fsync(fd) != 0)
        return fail(fd, temporary);
    struct stat old;
    mode_t mode = 0666;
    const bool existed = ::stat(targetBytes.constData(), &old) == 0;
    if (existed) {
        mode = old.st_mode & 07777;
        // Keep the owner where we may; a plain user cannot give files away, which is fine.
        [[maybe_unused]] const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    step = CopyPermissions;
    if (stepFails(CopyPermissions, failingStep) || ::fchmod(fd, mode) != 0)
        return fail(fd, temporary);
    const int closing = fd;
    step = CloseTemporary;
    if (stepFails(CloseTemporary, failingStep) || ::close(closing) != 0)
        return fail(-1, temporary);
    if (!stepFails(RotateBackups, failingStep))
        rotateBackups(target, backupDepth);
    step = RenameOver;
    if (stepFails(RenameOver, failingStep) || ::rename(temporary.constData(), targetBytes.constData()) != 0)
        return fail(-1, temporary);
    // The rename itself is durable only once the directory is.
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace CodeTextFile
