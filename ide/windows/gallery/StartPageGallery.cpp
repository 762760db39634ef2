// startpagegallery: the start page as a user with two outdated packages, a newer release on
// offer, a week of projects, an example project and a subscribed feed sees it, for
// start-page.png: the Packages, Software Updates, Projects and News panes filled.
#include "ide/downloads/HistoryManager.h"
#include "ide/packages/PackageSystem.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/windows/Dashboard.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QVBoxLayout>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void fillRegistry(PackageSystem &packages, const QString &home)
{
    writeFile(home + QStringLiteral("/installed.xml"), R"(<packages>
        <package name="msp430f2xx" version="1.2" title="MSP430F2xx CPU Support"/>
        <package name="launchpad" version="2.0" title="LaunchPad Board Support"/>
        <package name="fatfs" version="0.9" title="FAT File System Library"/>
      </packages>)");
    writeFile(home + QStringLiteral("/available.xml"), R"(<packages>
        <package name="msp430f2xx" version="1.3.1"/><package name="launchpad" version="2.1"/>
        <package name="fatfs" version="0.9"/>
      </packages>)");
    packages.loadDescriptionFile(home + QStringLiteral("/installed.xml"), true);
    packages.loadDescriptionFile(home + QStringLiteral("/available.xml"), false);
}

void fillProjects(HistoryManager &projects, HistoryManager &documented)
{
    struct Visit {
        const char *path;
        int daysAgo;
        bool pinned;
    };
    const Visit visits[] = {
        {"/home/dev/blinky/blinky.kxp", 0, true}, {"/home/dev/helloc/helloc.kxp", 0, false},
        {"/home/dev/uartecho/uartecho.kxp", 1, false}, {"/home/dev/adcscope/adcscope.kxp", 9, false},
        {"/home/dev/bootloader/bootloader.kxp", 40, false},
    };
    int minutes = 0;
    for (const Visit &visit : visits) {
        const QString path = QString::fromLatin1(visit.path);
        Bookmark link(path, -1, -1, QFileInfo(path).completeBaseName(), Bookmark::None);
        link.time = QDateTime::currentDateTime().addDays(-visit.daysAgo).addSecs(-60 * ++minutes);
        link.pinned = visit.pinned;
        projects.insert(link);
    }
    Bookmark example(QStringLiteral("/opt/tarvex/packages/launchpad/examples/blink.kxp"), -1, -1,
                     QStringLiteral("LaunchPad examples: Blink"), Bookmark::None);
    example.category = QStringLiteral("Package Documentation");
    documented.insert(example);
}

void fillNews(HistoryManager &news)
{
    struct Item {
        const char *title;
        int hoursAgo;
        const char *description;
    };
    const Item items[] = {
        {"Tarvex 2.1 released", 2, "Faster builds, a new start page and <b>MSP430FR</b> devices."},
        {"Flash erase on FR5969 [is now completed]", 5, "<p></p>"},
        {"Debugger loses breakpoints after reset [fatal]", 30, "Seen with the simulator only."},
        {"Dark colour scheme [is now planned]", 80, ""},
        {"Webinar: low-power design", 400, ""},
    };
    QByteArray feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Tarvex</title>";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int n = 0;
    for (const Item &item : items) {
        feed += QStringLiteral("<item><title>%1</title><link>https://www.drevik.example/news/%2</link>"
                               "<description>%3</description><pubDate>%4</pubDate></item>")
                    .arg(QString::fromUtf8(item.title).toHtmlEscaped())
                    .arg(++n)
                    .arg(QString::fromUtf8(item.description).toHtmlEscaped(),
                         QLocale::c().toString(now.addSecs(-3600 * item.hoursAgo),
                                               QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")))
                    .toUtf8();
    }
    feed += "</channel></rss>";
    QDomDocument document;
    document.setContent(feed);
    news.parseNewsFeed(document);
}

} // namespace

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    QWidget window;
    window.setObjectName(QStringLiteral("start-page-gallery"));
    window.resize(1000, 760);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    PackageSystem packages;
    HistoryManager projects, favourites, news, documented;
    fillRegistry(packages, gallery.home.path());
    fillProjects(projects, documented);
    fillNews(news);
    DashboardSources sources;
    sources.packages = &packages;
    sources.projects = &projects;
    sources.favourites = &favourites;
    sources.news = &news;
    sources.documentedFiles = &documented;
    sources.settings = &gallery.settings();
    sources.makerName = QStringLiteral("Drevik");
    sources.versionText = [](const PackageSystemPackageInfo &info, const QString &) {
        return info.name == QLatin1String("msp430f2xx") ? QStringLiteral("Timer A3 register fixes") : QString();
    };
    auto *page = new Dashboard(QStringLiteral("Dashboard"), QPixmap(), QStringLiteral("Dashboard"), &window,
                               QStringLiteral("$ide_dashboard_window"), std::move(sources));
    page->setAvailableRelease(QStringLiteral("2.1.0"), QStringLiteral("https://download.drevik.example/tarvex-2.1.0.tar.gz"));
    layout->addWidget(page);
    return gallery.run(&window);
}
