// Source control in the project explorer: a status delivery of 5,000 files applied to their rows
// (goal under 200 ms), with the real git behind the Git plug-in on a working copy of 5,000
// files; also the whole-tree refresh until every row knows its status. Run by hand, offscreen,
// pinned to one core.
// Recorded on the shared machine (load 31 to 41), pinned to one core, five runs: the delivery
// 29.8 to 85.4 ms; the refresh of 5,000 files 519 to 1,280 ms.
#include "BenchIde.h"
#include "ide/explorer/ProjectWindow.h"
#include "ide/scc/SourceCodeControlSystem.h"
#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "project/model/StandardProjectSystem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <cstdio>

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    qputenv("HOME", environment.home.path().toUtf8());
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();

    // Ten folders of 500 files, committed, every other one changed since.
    const QString copy = environment.home.filePath(QStringLiteral("wc"));
    QString solution = QStringLiteral("<!DOCTYPE Kestrum_Project_File>\n<solution Name=\"Bench\" version=\"2\">\n"
                                      "  <configuration Name=\"Common\" />\n  <project Name=\"P\">\n"
                                      "    <configuration Name=\"Common\" project_type=\"Library\" />\n");
    for (int d = 0; d < 10; ++d) {
        QDir().mkpath(copy + QStringLiteral("/d%1").arg(d));
        solution += QStringLiteral("    <folder Name=\"d%1\">\n").arg(d);
        for (int f = 0; f < 500; ++f) {
            const QString name = QStringLiteral("d%1/f%2.c").arg(d).arg(f);
            QFile file(copy + u'/' + name);
            if (!file.open(QIODevice::WriteOnly))
                return 1;
            file.write("int x;\n");
            solution += QStringLiteral("      <file file_name=\"%1\" />\n").arg(name);
        }
        solution += QStringLiteral("    </folder>\n");
    }
    solution += QStringLiteral("  </project>\n</solution>\n");
    QFile kxp(copy + QStringLiteral("/bench.kxp"));
    if (!kxp.open(QIODevice::WriteOnly))
        return 1;
    kxp.write(solution.toUtf8());
    kxp.close();
    QProcess git;
    git.setWorkingDirectory(copy);
    git.start(QStringLiteral("/bin/sh"),
              {QStringLiteral("-c"), QStringLiteral("git init -q . && git add . && git -c user.name=b -c user.email=b@b "
                                                    "commit -qm i && for f in d*/f*[02468].c; do echo y >> $f; done")});
    git.waitForFinished(300000);

    SourceCodeControlSystem host;
    host.setInstallationDirectory(QStringLiteral(TARVEX_ROOT_DIR));
    host.readProviderList();
    host.loadProviders();
    sourceControl().setLogFactory([] { return new RecordingSourceControlLog; });

    StandardProjectSystem projects{QString(), QStringList(), QString()};
    ShellContext context;
    EnvironmentSettings *environmentSettings = settings.get();
    ProjectSystem *system = &projects;
    context.settings = [environmentSettings] { return environmentSettings; };
    context.projects = [system] { return system; };
    ProjectWindow window(nullptr, context);
    window.setSourceControlHost([&host] { return &host; });
    window.setVersionControlLog([] { return sourceControl().versionControlLog(); });
    window.resize(400, 800);
    window.show();

    QElapsedTimer clock;
    clock.start();
    QString path = copy + QStringLiteral("/bench.kxp");
    if (!window.openSolution(path, nullptr) || !window.sourceControlConnected()) {
        std::printf("the working copy was not connected\n");
        return 1;
    }
    QList<ProjectItem *> rows;
    for (QTreeWidgetItemIterator it(window.listView()); *it; ++it)
        if (auto *item = dynamic_cast<ProjectItem *>(*it); item && item->kind() == ProjectItemKind::File)
            rows.append(item);
    const auto known = [&] {
        for (ProjectItem *item : rows)
            if (item->sourceControlInfo().kind == ProjectItemInfo::Unknown)
                return false;
        return window.statusQueryIdle();
    };
    if (!QTest::qWaitFor(known, 300000)) {
        std::printf("the refresh did not end\n");
        return 1;
    }
    std::printf("explorer, refresh of %lld files with git until every row is known: %lld ms\n",
                static_cast<long long>(rows.size()), static_cast<long long>(clock.elapsed()));

    // The delivery: each file's record applied to the rows registered under its path.
    FileStatusRecord modified;
    modified.flags = Controlled | Modified;
    modified.providerStatus = "Modified";
    FileStatusRecord clean;
    clean.flags = Controlled;
    clean.providerStatus = "Clean";
    QStringList paths;
    for (ProjectItem *item : rows)
        paths.append(item->sourceControlInfo().relativePath);
    int round = 0;
    const double apply = median(
        [&] {
            const FileStatusRecord &record = (round++ % 2) ? clean : modified;
            for (const QString &relative : paths)
                window.applySourceControlStatus(relative, record);
        },
        7);
    std::printf("explorer, a status delivery of %lld files applied: %.1f ms (goal < 200 ms)\n",
                static_cast<long long>(paths.size()), apply);
    return 0;
}
