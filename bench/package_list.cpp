// The package manager's list over 2,000 packages: a full rebuild (grouped by maker, as the list
// opens and after every run), and each keystroke of a typed filter, which narrows the rows
// without rebuilding them. Goal: 100 ms or less for a keystroke.
//
// Figures (pinned with taskset to one core, load average 14 to 26 on 15 cores, eight runs, the
// view's repaint included): rebuild median 27 to 48 ms; a keystroke 22 to 32 ms on average,
// 39 to 53 ms at worst.
#include "BenchIde.h"

#include "ide/packages/PackageSystem.h"
#include "ide/packages/gui/PackageManagerListView.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    BenchIdeEnvironment environment;
    QApplication app(argc, argv);
    auto settings = makeBenchSettings();
    if (EnvironmentPropertyValue *check = settings->setting(EnvironmentSettings::InternetCheckPackages))
        check->setValue(QStringLiteral("No"));

    const QString root = environment.home.path() + QStringLiteral("/pk");
    QDir().mkpath(root + QStringLiteral("/downloads"));
    QByteArray xml = "<packages>\n";
    static const char *const makers[] = {"Acme", "Actel", "Borealis", "", "Corvid", "Delta", "Ember", "Fjord"};
    for (int i = 0; i < 2000; ++i) {
        const QByteArray n = QByteArray::number(i);
        const char *maker = makers[i % 8];
        xml += "  <package name=\"p" + n + "\" version=\"1." + QByteArray::number(i % 7) + "\"";
        if (i % 3 == 0)
            xml += " type=\"library\" title=\"Library " + n + " for signal processing\"";
        else
            xml += QByteArray(" cpu_manufacturer=\"") + maker + "\" cpu_name=\"MSP" + n + "\"";
        if (i > 0 && i % 5 == 0)
            xml += " dependencies=\"p" + QByteArray::number(i - 5) + "\"";
        if (i % 11 == 0)
            xml += " badge=\"New\"";
        xml += "/>\n";
    }
    xml += "</packages>\n";
    QFile file(root + QStringLiteral("/downloads/available_packages.xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return 1;
    file.close();
    PackageSystem packages;
    packages.setPackagesDirectory(root);
    if (packages.packageList().byName().size() != 2000) {
        std::fprintf(stderr, "the registry holds %zu packages\n", packages.packageList().byName().size());
        return 1;
    }

    PackageManagerListView list(&packages);
    list.resize(800, 400);
    list.show();
    QCoreApplication::processEvents();
    const double rebuild = median([&] { list.refresh(true); }, 9);
    // Each keystroke of "signal p", then the box cleared again, as a user types.
    const QString typed = QStringLiteral("signal p");
    double worst = 0;
    double total = 0;
    for (int round = 0; round < 5; ++round)
        for (int i = 1; i <= typed.size() + 1; ++i) {
            const QString text = i <= typed.size() ? typed.left(i) : QString();
            const double ms = median([&] {
                list.filterStringChanged(text);
                QCoreApplication::processEvents();
            }, 1);
            worst = std::max(worst, ms);
            total += ms;
        }
    const double keystroke = total / (5.0 * (typed.size() + 1));
    std::printf("package list, 2000 packages: rebuild %.1f ms (median), keystroke %.1f ms (mean), %.1f ms (worst); "
                "goal 100 ms a keystroke\n",
                rebuild, keystroke, worst);
    return 0;
}
