// The editor's text files as bytes: byte-order marks, the codecs of the encoding menu, line
// terminators, and the atomic replacement of a document's file with its backups. No widgets:
// the editor asks the user, this file only converts and writes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class CodeTextBuffer;
class QTextCodec;

namespace CodeTextFile {

enum ByteOrderMark { NoMark = 0, Utf8Mark = 1, Utf16LEMark = 2, Utf16BEMark = 3 };
enum LineEnding { CRLF = 0, LF = 1, CR = 2 };

int detectByteOrderMark(const QByteArray &bytes);
QByteArray byteOrderMarkBytes(int mark);
QString lineTerminator(int lineEnding);

// The codec of an encoding name as the menu spells it ("CP 1252", "Shift-JIS", "UTF-16LE");
// null when the toolkit has none.
QTextCodec *codecForName(const QString &name);
// As above, falling back to the locale's codec.
QTextCodec *codecOrLocale(const QString &name);

struct DecodedText {
    QStringList lines;
    int byteOrderMark = NoMark;
    int lineEnding = CRLF;
    // Terminators of more than one kind were found.
    bool inconsistent = false;
};

// `encodingName` is filled from the mark, or from `defaultCodec` unless that is "Default",
// when it is empty or "Default"; the text is decoded with the codec it then names. Every
// character is kept, NULs included.
DecodedText decodeText(const QByteArray &bytes, QString &encodingName, const QString &defaultCodec);
// The lines joined by the terminator and encoded, after the byte-order mark's bytes.
QByteArray encodeLines(const CodeTextBuffer &buffer, QTextCodec *codec, int byteOrderMark, int lineEnding);
// The first line the codec cannot represent, or -1.
int firstUnencodableLine(const CodeTextBuffer &buffer, QTextCodec *codec);

// Backup n of a file: F.bak for 1, F.bak.n above.
QString backupFileName(const QString &path, int n);
// Drops backup `depth`, moves each older one up by one and makes F backup 1; nothing for a
// depth of 0. F itself stays in place (backup 1 is a second link, or a copy), so a failure of
// the write that follows never leaves the document without its file. Failures are silent.
void rotateBackups(const QString &path, int depth);

// The steps of replacing a file, in order, for the failure hook of the tests.
enum SaveStep { CreateTemporary, WriteBytes, SyncBytes, CopyPermissions, CloseTemporary, RotateBackups, RenameOver };

// Writes `bytes` to a temporary file beside the file (the target of a symbolic link), syncs
// it, gives it the old file's mode (a new file gets 0666 less the umask), rotates the backups
// and renames it over the file. On failure the file is as it was, the temporary is gone and
// false comes back with the system's reason in `reason` and the step in `failedStep`. Tests
// make the step `failingStep` fail (-1: none); a failing RotateBackups step is skipped silently,
// like any other backup failure.
bool replaceFile(const QString &path, const QByteArray &bytes, int backupDepth, QString *reason = nullptr,
                 int *failedStep = nullptr, int failingStep = -1);

} // namespace CodeTextFile
