// The user-interface description's figures, run by hand, offscreen: loading a 5,000-line
// description (preprocessor and text map; target under 100 ms), creating 500 commands that load
// their texts (target under 50 ms), and building a menu bar, toolbars and a ribbon panel row
// from it (target under 150 ms).
// Recorded on the shared 8-core machine under load, release build: loading 5,054 lines 14.4 ms
// mean (59.5 worst); 500 commands 3.1 ms; menu bar, toolbars and ribbon 8.8 ms (18.4 worst).
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"

#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int commandCount = 500;
constexpr int menuCount = 10;
constexpr int toolbarCount = 5;

QString commandName(int i)
{
    return QStringLiteral("Command%1").arg(i);
}

// About 5,000 lines: seven texts and keys per command, the menus, toolbars and ribbon.
QByteArray description()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kest>\n"
                     " <colorscheme name=\"Office 2007\">\n  <color name=\"face\" value=\"#dde8f5\"/>\n </colorscheme>\n"
                     " <messagescheme>\n";
    for (int i = 0; i < commandCount; ++i) {
        const QByteArray name = commandName(i).toUtf8();
        xml += "  <item name=\"" + name + "\">\n   <text>&amp;Command " + QByteArray::number(i)
            + "</text>\n   <menu>Command%1</menu>\n   <tip>Runs command " + QByteArray::number(i)
            + " of $(KEST_NAME)</tip>\n   <status>Status of $(OWNER)</status>\n   <badge>B</badge>\n   <whatsthis>Command "
            + QByteArray::number(i) + " in full</whatsthis>\n  </item>\n";
    }
    xml += " </messagescheme>\n <keyscheme>\n";
    for (int i = 0; i < commandCount; i += 2)
        xml += "  <item name=\"" + commandName(i).toUtf8() + "\"><key>Ctrl+Shift+F" + QByteArray::number(1 + i % 12)
            + "</key></item>\n";
    xml += " </keyscheme>\n <definemenubar name=\"MainMenuBar\">\n";
    for (int m = 0; m < menuCount; ++m) {
        xml += "  <menu caption=\"Menu &amp;" + QByteArray::number(m) + "\">\n";
        for (int i = m; i < commandCount; i += menuCount) {
            xml += "   <item name=\"" + commandName(i).toUtf8() + "\"/>\n";
            if (i % 7 == 0)
                xml += "   <separator/>\n";
        }
        xml += "  </menu>\n";
    }
    xml += " </definemenubar>\n";
    for (int t = 0; t < toolbarCount; ++t) {
        xml += " <definetoolbar name=\"Toolbar" + QByteArray::number(t) + "\" caption=\"Toolbar "
            + QByteArray::number(t) + "\" perspectives=\"Edit,Debug\">\n";
        for (int i = t * 20; i < t * 20 + 20; ++i)
            xml += "  <item name=\"" + commandName(i).toUtf8() + "\"/>\n";
        xml += " </definetoolbar>\n";
    }
    xml += " <defineribbon name=\"MainRibbon\">\n";
    for (int p = 0; p < 8; ++p) {
        xml += "  <panel caption=\"Panel " + QByteArray::number(p) + "\">\n   <item name=\""
            + commandName(p).toUtf8() + "\" label=\"yes\" big=\"yes\"/>\n   <stack>\n";
        for (int i = 100 + p * 6; i < 106 + p * 6; ++i)
            xml += "    <item name=\"" + commandName(i).toUtf8() + "\"/>\n";
        xml += "   </stack>\n  </panel>\n";
    }
    xml += " </defineribbon>\n</kest>\n";
    return xml;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kest.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray xml = description();
    file.write(xml);
    file.close();
    const int lines = int(xml.count('\n'));

    const int runs = 10;
    double loadTotal = 0, loadWorst = 0, commandTotal = 0, buildTotal = 0, buildWorst = 0;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkBlue);
    const QIcon icon(pixmap);
    for (int run = 0; run < runs; ++run) {
        GUIBuilder::clearDictionary();
        auto start = std::chrono::steady_clock::now();
        GUIBuilder builder;
        if (!builder.load(path))
            return 1;
        const double load = msSince(start);
        loadTotal += load;
        loadWorst = std::max(loadWorst, load);

        QMainWindow window;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < commandCount; ++i)
            new KestAction(icon, &window, commandName(i));
        commandTotal += msSince(start);

        start = std::chrono::steady_clock::now();
        auto *ribbon = new FluentRibbon(&window);
        builder.setRibbon(ribbon);
        builder.setMainWindow(&window);
        builder.build(window.menuBar(), QStringLiteral("MainMenuBar"));
        for (const QString &name : builder.toolbarNames()) {
            auto *toolbar = new KestToolBar(&window, name);
            builder.build(toolbar, name);
            window.addToolBar(toolbar);
        }
        builder.build(ribbon, QStringLiteral("MainRibbon"));
        const double build = msSince(start);
        buildTotal += build;
        buildWorst = std::max(buildWorst, build);
    }
    std::printf("loading a %d-line description: %.2f ms mean, %.2f ms worst (target < 100)\n", lines,
                loadTotal / runs, loadWorst);
    std::printf("creating %d commands that load their texts: %.2f ms mean (target < 50)\n", commandCount,
                commandTotal / runs);
    std::printf("building the menu bar (%d menus), %d toolbars and the ribbon: %.2f ms mean, %.2f ms worst "
                "(target < 150)\n",
                menuCount, toolbarCount, buildTotal / runs, buildWorst);
    return 0;
}
