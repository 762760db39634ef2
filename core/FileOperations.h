// The file-system helpers every program uses to write, copy, remove and lock files, so that
// replacing a file, keeping its times and mode, and not following links are decided once.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <functional>

class QByteArray;
class QDateTime;
class QDir;
class QFile;
class FilePath;

// Streams and descriptors opened on the path's file-system encoding; null / -1 on failure.
FILE *openFile(const QString &path, const char *mode);
int openFileDescriptor(const QString &path, int flags, int permission);

// Seconds since the epoch (UTC); 0 when the file cannot be examined.
std::int64_t fileModificationTime(const QString &path);

// Replaces the file with the bytes (through a temporary file in the same directory, so a
// failure leaves the old contents), sets both its times to `time` and, when `readOnly`,
// clears the owner-write bit. A new file gets mode 0600 less the umask, a replaced one keeps
// its mode. False when the file exists but may not be written, or any write fails.
bool writeFileContents(const QString &path, const QByteArray &data, bool readOnly, std::int64_t time);
bool writeFileData(const QString &path, std::int64_t length, const void *bytes, bool readOnly,
                   std::int64_t time);

// Reads the whole file; false, with `value` untouched, when it cannot be read.
bool fileCrc32(const FilePath &path, quint32 &value);
// The same, telling `progress` the bytes read so far after every block; the callback decides
// itself how often it shows anything.
bool fileCrc32(const FilePath &path, quint32 &value, const std::function<void(qint64 bytesRead)> &progress);

bool setFileWritable(const QString &path, bool writable);
// `file` is taken relative to `directory` unless it is absolute; the working directory is
// never changed.
bool setFileWritableIn(const QString &directory, const QString &file, bool writable);

class OutputBatch;

int currentUmask();

// Copies bytes, times and mode (less the umask) through a temporary file beside the
// destination. Returns 1 on success, 0 on failure. In a batch the copy is not synced by
// itself: the batch's finish syncs it with the others.
int copyFileContents(const QString &source, const QString &destination, char *buffer,
                     std::size_t bufferSize, OutputBatch *batch = nullptr);
// Into an existing directory under the source's name, otherwise onto the destination name.
bool copyFile(const QString &source, const QString &destination, bool createDirectory);
// Copies everything below `source` into the existing directory `destination`, stopping at
// the first failure. Links to directories are copied as links, never followed.
bool copyDirectoryTree(const QString &source, const QString &destination);

bool makeDirectoryPath(const QDir &dir);
bool makeDirectoryPath(const QString &path);
QDir parentDirectory(const QDir &dir);

// Unlinks the file (or link); read-only files go too, as unlink needs only the directory.
bool removeFile(const QString &path);
bool removeFileIn(const QString &directory, const QString &file);
bool removeDirectory(const QString &path);
// Hidden entries are left alone; links are removed, never followed. Always true.
bool removeDirectoryContents(const QString &path);
// A link named as the tree (also with a trailing slash) is removed itself; nothing a link
// points at is touched.
bool removeTree(const QString &path);
// Removes the directory and then each parent while they are empty. Always true.
bool removeEmptyDirectories(const QString &path);

// Exclusive, non-blocking lock of the whole open file against every other opener.
bool lockFile(QFile &file);
bool unlockFile(QFile &file);

// Folds the path's modification time into the newest time seen so far; a missing path changes
// nothing.
void updateNewestTime(const QString &path, QDateTime &newest);
