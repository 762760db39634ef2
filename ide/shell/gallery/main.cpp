// shellgallery: the docking framework as a user meets it (window groups with tool windows and
// documents, the window selector over the open documents, the splash window), for looking at
// it and for screenshots.
#include "core/ApplicationPaths.h"
#include "core/FilePath.h"
#include "core/ProductIdentity.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/editor/CodeEdit.h"
#include "ide/language/colouring/CodeEditParser.h"
#include "ide/language/colouring/ScannerRegistry.h"
#include "ide/shell/AboutDialog.h"
#include "ide/shell/DockHost.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/KestSplitter.h"
#include "ide/shell/Layout.h"
#include "ide/shell/Splash.h"
#include "ide/shell/WindowGroup.h"
#include "ide/shell/WindowSelector.h"
#include "kit/KestStyle.h"
#include "kit/KitHost.h"
#include "kit/KitTestHook.h"
#include "properties/EnvironmentSettings.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

class GalleryWindow : public QMainWindow, public DockHost, public KitHost {
public:
    GalleryWindow()
    {
        setObjectName(QStringLiteral("KestWindow"));
    }
    QWidgetList openWindows() const override { return documents; }
    QWidget *activeDocument() const override { return documents.isEmpty() ? nullptr : documents.first(); }
    QStringList perspectiveNames() const override { return {QStringLiteral("Standard")}; }
    QString currentPerspective() const override { return QStringLiteral("Standard"); }
    QIcon windowIcon() const override { return QIcon(); }
    bool externalBrowserShowURL(const QString & /*url*/) override { return false; }
    QWidget *mainWidget() const override { return const_cast<GalleryWindow *>(this); }

    QWidgetList documents;
};

class ToolWindow : public KestDockWindow {
public:
    ToolWindow(const QString &title, const QString &icon, const QString &site, QWidget *parent,
               const QStringList &rows)
        : KestDockWindow(title, commandIcon(icon), QString(title).remove(QLatin1Char('&')).remove(QLatin1Char(' ')) +
                                               QStringLiteral("Window"),
                         parent, QString()),
          m_site(site)
    {
        auto *list = new QListWidget(this);
        list->addItems(rows);
        contentsLayout()->addWidget(list);
    }
    QString defaultDockSite(const QString & /*perspective*/) const override { return m_site; }

private:
    QString m_site;
};

const char *const mainSource = "#include <msp430.h>\n#include \"board.h\"\n\nint main(void)\n{\n"
                         "    WDTCTL = WDTPW | WDTHOLD;\n    board_init();\n    for (;;)\n"
                         "        led_toggle();\n}\n";
const char *const boardHeader = "#ifndef BOARD_H\n#define BOARD_H\n\nvoid board_init(void);\nvoid led_toggle(void);\n\n#endif\n";
const char *const startupSource = "        .text\n        .global reset\nreset:  mov     #0x0400, sp\n"
                            "        call    #main\n        jmp     $\n";

CodeEdit *document(const QString &path, const char *text, CodeEditParser *parser)
{
    auto *edit = new CodeEdit(nullptr);
    edit->setFilePath(FilePath(path));
    edit->setWindowTitle(path.section(QLatin1Char('/'), -1));
    edit->setObjectName(edit->windowTitle());
    edit->setParser(parser);
    edit->setText(QString::fromLatin1(text));
    return edit;
}

} // namespace

int main(int argc, char **argv)
{
    setApplicationPaths(argv[0], 1);
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("TARVEX_ROOT_USER_DIR"))
        qputenv("TARVEX_ROOT_USER_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setStyle(new KestStyle);
    auto settings = std::make_unique<EnvironmentSettings>();
    settings->setSaveEnabled(false);
    settings->defineSettings();

    GalleryWindow window;
    window.setWindowTitle(QStringLiteral("Shell gallery"));
    auto *page = new QWidget(&window);
    page->setObjectName(QStringLiteral("docking-page"));
    window.setCentralWidget(page);
    auto *layout = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    auto *openSelector = new QPushButton(QStringLiteral("Window selector"), page);
    openSelector->setObjectName(QStringLiteral("open-selector"));
    auto *openSplash = new QPushButton(QStringLiteral("Splash"), page);
    openSplash->setObjectName(QStringLiteral("open-splash"));
    buttons->addWidget(openSelector);
    buttons->addWidget(openSplash);
    auto *openAbout = new QPushButton(QStringLiteral("About"), page);
    openAbout->setObjectName(QStringLiteral("open-about"));
    buttons->addWidget(openAbout);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *main = new KestSplitter({0.22, 0.56, 0.22}, Qt::Horizontal, page, QStringLiteral("Main Splitter"));
    layout->addWidget(main, 100);
    auto *left = new KestSplitter({0.5, 0.5}, Qt::Vertical, main, QStringLiteral("Left Splitter"));
    auto *centre = new KestSplitter({0.7, 0.3}, Qt::Vertical, main, QStringLiteral("Central Splitter"));
    auto *right = new KestSplitter({0.5, 0.5}, Qt::Vertical, main, QStringLiteral("Right Splitter"));
    auto *edit = new KestSplitter({0.6, 0.4}, Qt::Horizontal, centre, QStringLiteral("Edit Splitter"));
    auto *bottom = new KestSplitter({0.5, 0.5}, Qt::Horizontal, centre, QStringLiteral("Bottom Splitter"));
    new WindowGroup(left, QStringLiteral("DockLeftTop"), QStringLiteral("Left Top"));
    new WindowGroup(left, QStringLiteral("DockLeftBottom"), QStringLiteral("Left Bottom"));
    auto *editLeft = new WindowGroup(edit, QStringLiteral("DockEditLeft"), QStringLiteral("Edit Left"));
    auto *editRight = new WindowGroup(edit, QStringLiteral("DockEditRight"), QStringLiteral("Edit Right"));
    new WindowGroup(bottom, QStringLiteral("DockBottom"), QStringLiteral("Bottom Left"));
    new WindowGroup(bottom, QStringLiteral("DockBottomRight"), QStringLiteral("Bottom Right"));
    new WindowGroup(right, QStringLiteral("DockRightTop"), QStringLiteral("Right Top"));
    new WindowGroup(right, QStringLiteral("DockRightBottom"), QStringLiteral("Right Bottom"));

    new ToolWindow(QStringLiteral("&Project Explorer"), QStringLiteral("open-solution"), QStringLiteral("^DockLeftTop"), &window,
                   {QStringLiteral("Solution 'blink'"), QStringLiteral("  Project 'blink'"),
                    QStringLiteral("    main.c"), QStringLiteral("    board.h"), QStringLiteral("    startup.s43")});
    new ToolWindow(QStringLiteral("&Symbols"), QStringLiteral("find-symbol"), QStringLiteral("DockLeftTop"), &window,
                   {QStringLiteral("board_init"), QStringLiteral("led_toggle"), QStringLiteral("main")});
    new ToolWindow(QStringLiteral("&Output"), QStringLiteral("build-solution"), QStringLiteral("*DockBottom"), &window,
                   {QStringLiteral("Building 'blink' in configuration 'Debug'"), QStringLiteral("  Compiling main.c"),
                    QStringLiteral("  Linking blink.elf"), QStringLiteral("Build complete")});
    new ToolWindow(QStringLiteral("&Breakpoints"), QStringLiteral("breakpoint"), QStringLiteral("*DockBottomRight"), &window,
                   {QStringLiteral("main.c, line 7"), QStringLiteral("led_toggle")});
    new ToolWindow(QStringLiteral("&Watch 1"), QStringLiteral("quick-watch"), QStringLiteral("*DockRightTop"), &window,
                   {QStringLiteral("P1OUT = 0x01"), QStringLiteral("ticks = 12")});
    new ToolWindow(QStringLiteral("&Registers 1"), QStringLiteral("locate-memory"), QStringLiteral("*DockRightBottom"), &window,
                   {QStringLiteral("PC 0xC01A"), QStringLiteral("SP 0x03FE"), QStringLiteral("SR 0x0008")});
    resetLayout(&window, QStringLiteral("Standard"));

    std::unique_ptr<CodeEditParser> cParser = createParser(QStringLiteral("c"));
    std::unique_ptr<CodeEditParser> asmParser = createParser(QStringLiteral("asm"));
    CodeEdit *mainC = document(QStringLiteral("/home/user/blink/main.c"), mainSource, cParser.get());
    CodeEdit *boardH = document(QStringLiteral("/home/user/blink/board.h"), boardHeader, cParser.get());
    CodeEdit *startup = document(QStringLiteral("/home/user/blink/startup.s43"), startupSource, asmParser.get());
    editLeft->addWidget(boardH, WindowGroup::Show);
    editLeft->addWidget(mainC, WindowGroup::Active);
    editRight->addWidget(startup, WindowGroup::Active);
    window.documents = {mainC, boardH, startup};

    // The selector runs modally: started from the event loop so the click itself returns.
    QObject::connect(openSelector, &QPushButton::clicked, &window, [&window] {
        QTimer::singleShot(0, &window, [&window] {
            auto *selector = new WindowSelector(&window, QStringLiteral("window-selector"), 1);
            selector->exec();
            selector->deleteLater();
        });
    });
    QObject::connect(openSplash, &QPushButton::clicked, &window, [] {
        auto *splash = new Splash(nullptr, productPicture(), 0, QStringLiteral("Loading GUI Configuration..."));
        splash->setWindowOpacity(1.0);
        splash->show();
    });

    QObject::connect(openAbout, &QPushButton::clicked, &window, [&window] {
        QTimer::singleShot(0, &window, [&window] {
            AboutDialog about(&window);
            about.exec();
        });
    });

    window.resize(1100, 700);
    window.show();
    mainC->setFocus();
    startTestSteps(&window);
    const int status = app.exec();
    return status != 0 ? status : testStepFailures() != 0 ? 1 : 0;
}
