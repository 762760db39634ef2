// Installed IDEs for the launcher's tests: a registry store in a private configuration
// directory, and installation roots whose "bin/kestrum" is a script that records the
// arguments it was started with.
#pragma once

#include "core/RegistryStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

class FakeInstallations {
public:
    FakeInstallations() : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    }
    ~FakeInstallations()
    {
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    FakeInstallations(const FakeInstallations &) = delete;
    FakeInstallations &operator=(const FakeInstallations &) = delete;

    QString path() const { return m_dir.path(); }

    // An installation root "<dir>/<name>" with its IDE script; with a version text, also its
    // "bin/version.txt".
    QString makeRoot(const QString &name, const QByteArray *versionFile = nullptr) const
    {
        const QString root = m_dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(root + QStringLiteral("/bin"));
        QFile script(root + QStringLiteral("/bin/kestrum"));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\n"
                         "out=\"$(dirname \"$0\")/..\"\n"
                         "printf '%s\\n' \"$@\" > \"$out/args.tmp\" && mv \"$out/args.tmp\" \"$out/args.txt\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        if (versionFile) {
            QFile text(root + QStringLiteral("/bin/version.txt"));
            if (text.open(QIODevice::WriteOnly))
                text.write(*versionFile);
        }
        return root;
    }

    // What the installer writes for one installed version.
    void record(const QString &product, const QString &version, const QString &root) const
    {
        RegistryStore registry;
        registry.setValue(QStringLiteral("Drevik/") + product + QStringLiteral("/Installer/") + version
                              + QStringLiteral("/DestDir"),
                          root);
        registry.save();
    }

    // The arguments the root's IDE was started with, once it has written them; empty when it
    // was not started within the time.
    static QStringList startedWith(const QString &root, int waitMs = 20000)
    {
        QFile file(root + QStringLiteral("/args.txt"));
        QDeadlineTimer deadline(waitMs);
        while (!file.exists() && !deadline.hasExpired())
            QThread::msleep(20);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return text.split(QLatin1Char('\n'));
    }
    static bool wasStarted(const QString &root) { return QFile::exists(root + QStringLiteral("/args.txt")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    bool m_hadConfig;
};
