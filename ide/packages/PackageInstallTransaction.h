// The files of one installation, staged beside their targets and put in place together: a
// failed or cancelled installation removes what it staged and the directories it made, and
// leaves every file of the previous version as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class PackageInstallTransaction {
public:
    PackageInstallTransaction() = default;
    ~PackageInstallTransaction();
    PackageInstallTransaction(const PackageInstallTransaction &) = delete;
    PackageInstallTransaction &operator=(const PackageInstallTransaction &) = delete;

    // Creates the missing directories of the path, remembering them for a rollback.
    void createParentDirectories(const QString &path);
    // Writes the bytes under a hidden temporary name beside `path`, with the time and, when
    // read-only, without write permission. False when the file cannot be made or written,
    // or `path` names something other than a regular file.
    bool stage(const QString &path, const QByteArray &data, bool readOnly, std::int64_t time);
    // The same for bytes that come in chunks: `produce` hands each chunk to the writer it is
    // given, so an entry of any size is staged without being held whole. What `produce`
    // throws passes on (the staged file stays listed, for the rollback to remove).
    using ChunkWriter = std::function<void(const char *, std::int64_t)>;
    bool stage(const QString &path, const std::function<void(const ChunkWriter &)> &produce, bool readOnly,
               std::int64_t time);
    // Puts every staged file in place; on a failure the targets already replaced get their
    // old files back and false is returned.
    bool commit();
    // Drops the staged files and the directories made; also what the destructor does
    // when commit was not called.
    void rollback();

private:
    struct Staged {
        QByteArray temp;
        QByteArray target;
        QByteArray backup; // the previous file while the commit runs
        bool placed = false;
    };

    std::vector<Staged> m_staged;
    QStringList m_createdDirectories; // outermost first
    bool m_done = false;
};
