// setup as a user meets it, in a home of its own with the XDG directories inside it: driven
// through its pages it installs the built tree, registers it and its file associations and menu
// entries, the installed IDE runs and opens a solution as a file manager would hand it over;
// the installed uninstaller, driven through its removal pages, takes everything away again,
// and the home is as it was, with the handler that was the default before put back.

#include "core/Installations.h"
#include "core/RegistryStore.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString product = QStringLiteral("Tarvex for MSP430 3.1");
const QString otherHandler = QStringLiteral("other-editor.desktop");

struct SetupHome : ::testing::Test {
    QTemporaryDir home;

    QString path(const QString &relative) const { return home.filePath(relative); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/share"));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), QStringLiteral("/etc/xdg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("TARVEX_ROOT_USER_DIR"));
        return env;
    }
    void write(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString &file) const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Everything below the home but the runs' own scratch (steps, outputs, the solution copy).
    QStringList listing() const
    {
        QStringList entries;
        QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(home.path()).relativeFilePath(it.next());
            if (!relative.startsWith(QLatin1String("scratch")) && !relative.startsWith(QLatin1String("run")))
                entries.append(relative);
        }
        entries.sort();
        return entries;
    }
    // Runs `program` with a step file; its exit code, or -1 when it did not end in time.
    int runWithSteps(const QString &program, const QStringList &arguments, const QByteArray &steps,
                     const QString &name, QString *output = nullptr, int timeout = 300000,
                     const QProcessEnvironment &extra = {}, int expectedCode = 0) const
    {
        const QString stepFile = path(QStringLiteral("scratch/") + name + QStringLiteral(".steps"));
        write(QStringLiteral("scratch/") + name + QStringLiteral(".steps"), steps);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TARVEX_GUI_STEPS"), stepFile);
        for (const QString &key : extra.keys())
            env.insert(key, extra.value(key));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(path(QStringLiteral("scratch")));
        process.start(program, arguments);
        if (!process.waitForFinished(timeout)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        const QString said = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        if (output)
            *output = said;
        if (process.exitCode() != expectedCode)
            ADD_FAILURE() << name.toStdString() << " said: " << said.toStdString();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QString run(const QString &program, const QStringList &arguments, int *code = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        process.waitForFinished(60000);
        if (code)
            *code = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    }

    // The steps through the pages of a new installation; with `destination` typed in, else the
    // one offered.
    static QByteArray installSteps(const QString &destination)
    {
        QByteArray steps = "until 30000 header-title text Welcome\n"
                           "click next\n"
                           "until 10000 header-title text License\n"
                           "click accept\n"
                           "click next\n"
                           "until 10000 header-title text Destination\n";
        if (!destination.isEmpty())
            steps += "set destination text " + destination.toUtf8() + "\n";
        steps += "click next\n"
                 "until 10000 header-title text Program Folder\n"
                 "click next\n"
                 "until 10000 header-title text Associate Files\n"
                 "rows page-5>check-list\n"
                 "click next\n"
                 "until 10000 header-title text Start Installation\n"
                 "click next\n"
                 "until 200000 header-title text Installation Complete\n"
                 "print page-17>page-text text\n";
        // A user who is not root is offered to start the IDE at once, as a detached run that
        // would write its settings into the home; the test runs it itself, with a home of its own.
        if (::geteuid() != 0)
            steps += "set start-program checked false\n";
        steps += "click next\n";
        return steps;
    }
    static QByteArray removeSteps()
    {
        return "until 30000 header-title text Start Removal\n"
               "click next\n"
               "until 200000 header-title text Uninstall Complete\n"
               "click next\n";
    }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // A desktop user's home: the applications directory and a handler of their own for
        // project files, which the installation takes over and the removal gives back.
        QDir().mkpath(path(QStringLiteral("data/applications")));
        QDir().mkpath(path(QStringLiteral("scratch")));
        QDir(home.path()).mkdir(QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(QStringLiteral("config/mimeapps.list"),
              "[Default Applications]\napplication/x-tarvex-project=" + otherHandler.toUtf8() + "\n");
    }

    // Installs, checks what a user and the desktop see, removes, and compares the home.
    // `kept`: what the removal leaves by design (the folder the installation was made in).
    void installAndRemove(const QString &typedDestination, const QString &expectedDestination,
                          const QStringList &kept = {})
    {
        QStringList before = listing();
        before += kept;
        before.sort();
        const QByteArray mimeAppsBefore = read(path(QStringLiteral("config/mimeapps.list")));
        QString said;
        ASSERT_EQ(runWithSteps(QStringLiteral(SETUP_PROGRAM), {}, installSteps(typedDestination),
                               QStringLiteral("install"), &said),
                  0);
        EXPECT_TRUE(said.contains(QStringLiteral("page-5>check-list.row=.kxp Files\n"))) << said.toStdString();
        EXPECT_TRUE(said.contains(product + QStringLiteral(" has now been installed."))) << said.toStdString();
        const QString destination = QDir::cleanPath(expectedDestination);
        ASSERT_TRUE(QFileInfo::exists(destination + QStringLiteral("/bin/kestrum"))) << destination.toStdString();

        // The records, and the IDE's list of installations, read from the store's file.
        {
            RegistryStore store(path(QStringLiteral("config/Drevik/registry.xml")));
            const QString installer = installerRegistryKey(QStringLiteral("Drevik"), QStringLiteral("Tarvex for MSP430"))
                                      + QStringLiteral("/3.1/");
            EXPECT_EQ(QDir::cleanPath(store.value(installer + QStringLiteral("DestDir"))), destination);
            EXPECT_EQ(store.value(QStringLiteral("Uninstall/Drevik Limited ") + product + QStringLiteral("/UninstallString")),
                      QLatin1Char('"') + destination + QStringLiteral("/bin/uninstall\" -remove"));
            KestInstallations installations;
            installations.scan(store, 0, false);
            bool listed = false;
            for (const auto &installation : installations.installations())
                listed = listed || installation->executable() == destination + QStringLiteral("/bin/kestrum");
            EXPECT_TRUE(listed);
        }

        // The desktop's view: valid entries, our type for .kxp and our entry its default.
        const QString applications = path(QStringLiteral("data/applications"));
        QStringList entries;
        QDirIterator it(applications, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(it.next());
        entries.sort();
        EXPECT_EQ(entries.size(), 5) << entries.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(entries.contains(applications + QStringLiteral("/Drevik Limited/") + product
                                     + QStringLiteral("/Kestrum for MSP430 3.1.desktop")));
        for (const QString &entry : entries) {
            int code = -1;
            const QString complaint = run(QStringLiteral("desktop-file-validate"), {entry}, &code);
            EXPECT_EQ(code, 0) << entry.toStdString() << ": " << complaint.toStdString();
        }
        const QString projectEntry = applications + QStringLiteral("/TarvexforMSP430.kxp.3.1.desktop");
        EXPECT_EQ(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                                   QStringLiteral("application/x-tarvex-project")}),
                  QStringLiteral("TarvexforMSP430.kxp.3.1.desktop"));
        QDir().mkpath(path(QStringLiteral("scratch/solution")));
        for (const char *file : {"helloc.kxp", "main.c", "memory.xml", "vectors.s"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc/") + QString::fromLatin1(file),
                                    path(QStringLiteral("scratch/solution/")) + QString::fromLatin1(file)));
        const QString solution = path(QStringLiteral("scratch/solution/helloc.kxp"));
        EXPECT_EQ(run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), solution}),
                  QStringLiteral("application/x-tarvex-project"));

        // The installed programs run from the installed tree.
        int code = -1;
        const QString version = run(destination + QStringLiteral("/bin/kestrum"), {QStringLiteral("-version")}, &code);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(version.startsWith(QStringLiteral("Kestrum 3.1"))) << version.toStdString();

        // The entry's command as a file manager runs it: %f is the file.
        QString exec;
        for (const QString &line : QString::fromUtf8(read(projectEntry)).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Exec=")) && exec.isEmpty())
                exec = line.mid(5);
        QStringList words = QProcess::splitCommand(exec);
        ASSERT_GE(words.size(), 2) << exec.toStdString();
        EXPECT_EQ(words.last(), QStringLiteral("%f"));
        words.last() = solution;
        const QString program = words.takeFirst();
        EXPECT_EQ(program, destination + QStringLiteral("/bin/kestrum"));
        // What the IDE keeps of its user (settings, the version-control client's files) goes
        // to the scratch: the comparison afterwards is of what the installation leaves.
        QProcessEnvironment user;
        user.insert(QStringLiteral("HOME"), path(QStringLiteral("scratch/user")));
        user.insert(QStringLiteral("TARVEX_ROOT_USER_DIR"), path(QStringLiteral("scratch/user/kestrum")));
        QString titled;
        EXPECT_EQ(runWithSteps(program, words,
                               "until 60000 @main windowTitle HelloC\nprint @main windowTitle\nquit\n",
                               QStringLiteral("kestrum"), &titled, 120000, user),
                  0);
        EXPECT_TRUE(titled.contains(QStringLiteral("@main.windowTitle=HelloC - Kestrum"))) << titled.toStdString();

        // The uninstaller, through its pages; the remover it becomes takes its own files.
        // The process ends as the remover, whose status is always 1.
        ASSERT_EQ(runWithSteps(destination + QStringLiteral("/bin/uninstall"), {QStringLiteral("-remove")},
                               removeSteps(), QStringLiteral("remove"), nullptr, 300000, {}, 1),
                  1);
        for (int i = 0; i < 100 && QFileInfo::exists(destination); ++i)
            QThread::msleep(100);
        EXPECT_FALSE(QFileInfo::exists(destination));
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(read(path(QStringLiteral("config/mimeapps.list"))), mimeAppsBefore)
            << "the handler that was the default before is the default again";
    }
};

TEST_F(SetupHome, ATypedDestinationInstallsRunsAndGoesAway)
{
    installAndRemove(path(QStringLiteral("Tarvex 3.1")), path(QStringLiteral("Tarvex 3.1")));
}

TEST_F(SetupHome, TheOfferedDestinationIsBelowTheDataDirectory)
{
    // The folder above the installation is where the removal stops climbing.
    installAndRemove(QString(), path(QStringLiteral("data/Drevik Limited/")) + product,
                     {QStringLiteral("data/Drevik Limited")});
}

} // namespace
