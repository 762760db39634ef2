// outputgallery: "output" shows the Output window holding a build log after a failing build,
// its transcript coloured by SGR sequences (bold and plain) in the Output view; "console" shows
// a console with its prompt, earlier lines, a history entry recalled with Up and the completion
// popup of a Tab on a word with several candidates.
#include "ide/help/gui/ConsoleWidget.h"
#include "ide/help/gui/OutputLog.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/windows/OutputWindow.h"
#include "kit/KestLineEdit.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

class Words : public ConsoleCompletionSource {
public:
    QStringList candidates(const QString &word) override
    {
        QStringList found;
        for (const char *name : {"print", "printf", "println", "parseInt"})
            if (QString::fromLatin1(name).startsWith(word))
                found << QString::fromLatin1(name);
        return found;
    }
};

void fillFailedBuild(BuildLog &log)
{
    const QString esc = QStringLiteral("\x1b");
    log.beginGroup(QStringLiteral("Building \u2018HelloC\u2019 from solution \u2018HelloC\u2019 in configuration "
                                  "\u2018Debug\u2019"),
                   0);
    log.addMessage(QStringLiteral("Compiling 'main.c'"));
    log.addPlainOutput(1, QStringLiteral("Compiling 'main.c'"));
    log.addPlainOutput(1, esc + QStringLiteral("[1mmain.c(14):") + esc + QStringLiteral("[22m ") + esc
                              + QStringLiteral("[1;31merror") + esc + QStringLiteral("[m E2054: illegal expression"));
    log.addPlainOutput(1, esc + QStringLiteral("[32m    int broken(void) { return 1 +; }") + esc + QStringLiteral("[m"));
    log.addPlainOutput(1, esc + QStringLiteral("[1;33mwarning") + esc + QStringLiteral("[m W1001: ") + esc
                              + QStringLiteral("[4mdefault") + esc + QStringLiteral("[24m option used"));
    log.addError(QStringLiteral("main.c(14): error E2054: illegal expression"));
    log.endGroup(QStringLiteral("Build failed"), QStringLiteral("1 Error"));
    log.addPlainOutput(-1, esc + QStringLiteral("[1;31mBuild failed") + esc + QStringLiteral("[m: 1 Error"));
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("output");
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    QWidget window;
    window.setObjectName(mode == QLatin1String("console") ? QStringLiteral("console-window") : QStringLiteral("output-gallery"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    Words words;
    if (mode == QLatin1String("console")) {
        window.resize(640, 300);
        auto *console = new ConsoleWidget(&window, nullptr, &words);
        console->setObjectName(QStringLiteral("console"));
        layout->addWidget(console);
        for (const char *line : {"x = 6 * 7", "print(x)"}) {
            console->startInput(QStringLiteral("> "));
            console->pasteText(QString::fromLatin1(line) + QLatin1Char('\r'));
            if (QByteArray(line).startsWith("print"))
                console->appendText(QStringLiteral("42"));
        }
        console->startInput(QStringLiteral("> "));
        QTimer::singleShot(100, console, [console] {
            console->setFocus();
            QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
            QApplication::sendEvent(console, &up);
            console->setInput(console->input() + QStringLiteral("; pr"), int(console->input().size()) + 4);
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(console, &tab);
            QApplication::sendEvent(console, &tab);
        });
        // The popup is a window of its own, which a grab of the console leaves out: the shot
        // paints it over the console where it stands on the screen.
        QTimer::singleShot(800, console, [console, &window] {
            KestListBox *popup = console->completionPopup();
            if (!popup || !popup->isVisible())
                return;
            QPixmap shot = window.grab();
            QPainter painter(&shot);
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)), popup->grab());
            painter.end();
            shot.save(qEnvironmentVariable("TARVEX_SCREENSHOT_DIR", QStringLiteral(".")) + QStringLiteral("/console.png"));
        });
    } else {
        window.resize(720, 300);
        auto *output = new OutputWindow(QStringLiteral("&Output"), QPixmap(), QStringLiteral("OutputWindow"), &window,
                                        QStringLiteral("output-window"));
        layout->addWidget(output);
        auto *log = new BuildLog(output, QStringLiteral("#Build_Log"));
        fillFailedBuild(*log);
        auto *target = new OutputLog(output, QStringLiteral("#Target_Log"));
        output->addLog(QStringLiteral("&Transcript"), log);
        output->addLog(QStringLiteral("&Target"), target);
        output->showView(1);
        output->viewSelector()->setCurrentIndex(1);
    }
    return gallery.run(&window);
}
