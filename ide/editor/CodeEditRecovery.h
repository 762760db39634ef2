// Where the editors keep the recovery copies of unsaved documents, the start-up pass that
// deletes old copies, and the table of unsaved editor texts handed to the language services.
#pragma once

#include <QDateTime>
#include <QString>

class CodeEdit;
class FilePath;

// The per-version user data directory + "/backups".
QString autoRecoveryDirectory();
// The copy of a document: <backups>/<md5 of its directory as written>/<name>, or
// <backups>/unsaved/<name> when the directory is relative (an untitled document).
QString recoveryFilePath(const FilePath &path, const QString &backupsDirectory = autoRecoveryDirectory());

// Deletes every file in each subdirectory of `backupsDirectory` last written more than
// `keepDays` days before `now`'s day, then the subdirectories (and their empty parents) it
// deleted from. Files directly in the directory stay. Nothing happens for a keep time of 0.
// Answers the number of files deleted.
int pruneRecoveryFiles(const QString &backupsDirectory, int keepDays, const QDateTime &now = QDateTime::currentDateTime());
// The start-up pass: the auto-recovery directory with "Text Editor/Auto Recovery Keep Time".
int pruneRecoveryFiles();
// The project model's name for the same pass.
inline int pruneBackups() { return pruneRecoveryFiles(); }

// One unsaved document as the language services read it: the record layout of libclang's
// unsaved-file array (name and contents NUL-terminated UTF-8, length without the NUL).
struct UnsavedFile {
    const char *fileName;
    const char *contents;
    unsigned long length;
};

// The asking editor's entry first, then every other open editor that takes part in code
// completion and is modified, in the editors' order. Empty (count 0) for a null or unmodified
// editor. While a table exists a second call only refreshes entry 0's contents.
const UnsavedFile *collectUnsavedFiles(CodeEdit *editor, unsigned *count);
void freeUnsavedFiles();
