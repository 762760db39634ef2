// The all-packages page of the registry over 2,000 packages, half of them installed (some with
// an update offered): the time to build the page, best and median of the runs, and its size.
// Usage: bench_package_pages [packages] [runs]
#include "ide/packages/PackageSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray descriptions(int count, bool installed)
{
    QByteArray xml = "<packages>\n";
    for (int i = 0; i < count; ++i) {
        if (installed && i % 2)
            continue;
        const QByteArray n = QByteArray::number(i);
        const QByteArray version = installed ? "1.0" : (i % 3 ? "1.0" : "1.1");
        xml += "<package name=\"pkg" + n + "\" version=\"" + version + "\" type=\"board\" board_manufacturer=\"Maker "
            + QByteArray::number(i % 17) + "\" board_name=\"Board " + n + "\" installation_directory=\"/opt/p/" + n
            + "\"><file file_name=\"/opt/p/" + n + "/readme.html\" title=\"Read Me\"/></package>\n";
    }
    return xml + "</packages>\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 50;
    QTemporaryDir scratch;
    PackageSystem system;
    for (const bool installed : {true, false}) {
        const QString path = scratch.filePath(installed ? QStringLiteral("installed.xml") : QStringLiteral("offered.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(descriptions(count, installed));
        file.close();
        if (!system.loadDescriptionFile(path, installed))
            return 1;
    }
    std::vector<double> times;
    qsizetype size = 0;
    for (int run = 0; run < runs; ++run) {
        QString html;
        QString title;
        QElapsedTimer timer;
        timer.start();
        system.packagePage(QStringLiteral("dynamic://packages/all"), html, title);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        size = html.size();
    }
    std::sort(times.begin(), times.end());
    std::printf("all-packages page, %d packages (%zu records): best %.2f ms, median %.2f ms, %lld characters\n", count,
                system.packageList().byName().size(), times.front(), times[times.size() / 2], (long long)size);
    return 0;
}
