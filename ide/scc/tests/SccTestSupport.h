// Shared pieces of the source-control host tests: the application object, text files, and a
// temporary installation whose bin/ holds a provider list and links to plug-ins.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "scchost_tests";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

inline void writeTextFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

inline QByteArray readTextFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An installation directory with bin/scproviders.xml and links to plug-in libraries.
class TemporaryInstallation {
public:
    QString path() const { return m_dir.path(); }
    QString bin() const { return m_dir.path() + QStringLiteral("/bin"); }
    void writeList(const QByteArray &xml) { writeTextFile(bin() + QStringLiteral("/scproviders.xml"), xml); }
    // Links a library of the build tree (by absolute path) under its own name.
    void link(const QString &library)
    {
        QDir().mkpath(bin());
        QFile::link(library, bin() + QLatin1Char('/') + QFileInfo(library).fileName());
    }

private:
    QTemporaryDir m_dir;
};
