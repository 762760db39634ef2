// Where the installed files come from: a directory tree (FileStoreInstallMedia; a build tree is
// one) or a package archive, alone or appended to the installer (PackageArchiveInstallMedia).
// The archive items ask a medium for the files under a directory and have it install them;
// every name is refused that would land outside the destination. Progress goes out through
// the two signals.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class InstallMacros;
class PackageArchive;

class InstallMedia : public QObject {
    Q_OBJECT
public:
    explicit InstallMedia(InstallMacros &macros, QObject *parent = nullptr);
    ~InstallMedia() override;

    // The files below `directory` of the medium, relative to it, depth first; `total` receives
    // the sum of their sizes. An empty directory names the whole medium.
    virtual QStringList listFiles(const QString &directory, quint64 &total) = 0;
    // The sum of the sizes of every file of the medium.
    virtual quint64 totalSize() = 0;
    // Installs each name from `sourceDirectory` of the medium to `destinationDirectory`, each
    // where the overwrite rules agree. Throws InstallException; the files handled before stay.
    virtual void extractFiles(const QStringList &names, const QString &sourceDirectory,
                              const QString &destinationDirectory) = 0;

signals:
    // The last component of the name about to be handled.
    void extractingFile(const QString &name);
    // Bytes handled so far in this extraction, skipped files included.
    void extractedFile(quint64 total);

protected:
    InstallMacros &macros() const { return m_macros; }

private:
    InstallMacros &m_macros;
};

class FileStoreInstallMedia : public InstallMedia {
    Q_OBJECT
public:
    // `directory` is expanded now; the installer passes "$(SrcDir)".
    FileStoreInstallMedia(const QString &directory, InstallMacros &macros, QObject *parent = nullptr);

    QStringList listFiles(const QString &directory, quint64 &total) override;
    quint64 totalSize() override;
    void extractFiles(const QStringList &names, const QString &sourceDirectory,
                      const QString &destinationDirectory) override;

    const QString &root() const { return m_root; }

private:
    QString m_root;
};

class PackageArchiveInstallMedia : public InstallMedia {
    Q_OBJECT
public:
    // Reads the table of contents of the archive that starts at byte `start` of `file`; an
    // archive error is thrown as InstallException with its text.
    PackageArchiveInstallMedia(const QString &file, quint64 start, InstallMacros &macros,
                               QObject *parent = nullptr);
    ~PackageArchiveInstallMedia() override;

    QStringList listFiles(const QString &directory, quint64 &total) override;
    quint64 totalSize() override;
    void extractFiles(const QStringList &names, const QString &sourceDirectory,
                      const QString &destinationDirectory) override;

private:
    std::unique_ptr<PackageArchive> m_archive;
};
