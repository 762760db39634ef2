// The main window of the link, help, navigation and printing tests: the test flavour with the
// dialogs of other parts answered by the test, and stand-ins for the browsing windows.
#pragma once

#include "ide/shell/BrowsingRoles.h"
#include "ide/shell/ShellDialogs.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <utility>

class BrowsingWindow : public TestKestWindow {
public:
    using PageSetup = ShellDialogs::PageSetup;
    using PackageManagerPresets = ShellDialogs::PackageManagerPresets;
    using KestWindow::goToHeader;
    using KestWindow::goToHeaderOpposite;
    using KestWindow::undoMultiple;
    using KestWindow::packageFileInstalled;
    using KestWindow::packageRemoved;
    using KestWindow::redoMultiple;
    using KestWindow::undoMenuAboutToShow;
    using KestWindow::redoMenuAboutToShow;

    BrowsingWindow() { setDialogs(std::make_unique<Dialogs>(*this)); }

    // The browser's page history, which the links controller keeps.
    QString &browserUrl = linksController().pageHistory().url;
    QStringList &browserBack = linksController().pageHistory().back;
    QStringList &browserForward = linksController().pageHistory().forward;
    QString &highlightedLink = linksController().pageHistory().highlighted;

    void loadSolution(const FilePath &path) override { solutions.append(path.path()); }
    void writeHistories() override { calls << QStringLiteral("writeHistories"); }

    QStringList solutions;
    QList<PackageManagerPresets> managerRuns;
    int managerAnswer = 0;
    std::function<QWidget *(HistoryManager *, const QString &)> historyView;
    QStringList comparedFiles;
    QStringList openAnswers;
    std::function<bool(QPrinter *)> printSetup;
    std::function<bool(PageSetup &)> pageSetupAnswer;
    // The previews asked for: what was shown and with which settings.
    QList<std::pair<PrintInterface *, PageSetup>> previews;

private:
    // The dialogs of other parts, answered from the window's fields above.
    class Dialogs : public ShellDialogs {
    public:
        explicit Dialogs(BrowsingWindow &window) : w(window) {}
        int execPackageManager(const PackageManagerPresets &presets) override
        {
            w.managerRuns.append(presets);
            return w.managerAnswer;
        }
        QWidget *createHistoryView(HistoryManager *list, const QString &title) override
        {
            return w.historyView ? w.historyView(list, title) : nullptr;
        }
        void execVerifyDiff(const QString &firstName, LoadFileSections &, const QString &secondName,
                            LoadFileSections &) override
        {
            w.comparedFiles = {firstName, secondName};
        }
        QString askOpenFileName(QWidget *) override
        {
            return w.openAnswers.isEmpty() ? QString() : w.openAnswers.takeFirst();
        }
        bool execPrintDialog(QWidget *, QPrinter *printer) override
        {
            return w.printSetup ? w.printSetup(printer) : false;
        }
        bool execPageSetup(PageSetup &setup) override { return w.pageSetupAnswer ? w.pageSetupAnswer(setup) : false; }
        void execPrintPreview(PrintInterface *printable, const PageSetup &setup) override
        {
            w.previews.append({printable, setup});
        }

    private:
        BrowsingWindow &w;
    };
};

// The web browser window: what it was asked to show.
class FakeWebBrowser : public QWidget, public WebBrowserRole {
public:
    explicit FakeWebBrowser(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QWidget *browserWidget() override { return this; }
    void setSource(const QString &address, const QString &title) override
    {
        shown.append(title.isEmpty() ? address : address + QStringLiteral(" | ") + title);
    }
    void showHtmlPage(const QString &html, const QString &title, const QString &address) override
    {
        shown.append(QStringLiteral("html ") + address + QStringLiteral(" | ") + title + QStringLiteral(" | ") + html);
    }
    void findWords(const QStringList &words) override { found += words; }

    QStringList shown;
    QStringList found;
};

// A program that writes its arguments, one a line, to a file: the browser or desktop opener
// the tests watch.
struct ArgvRecorder {
    QTemporaryDir dir;
    QString program;
    QString output;

    explicit ArgvRecorder(const QString &name = QStringLiteral("browser"))
    {
        program = dir.filePath(name);
        output = dir.filePath(QStringLiteral("argv.txt"));
        QFile script(program);
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + output.toUtf8() + ".$$\"\nmv \""
                     + output.toUtf8() + ".$$\" \"" + output.toUtf8() + "\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The arguments of the run, once it has written them.
    QStringList arguments() const
    {
        QFile file(output);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool ran() const { return QFile::exists(output); }
    void forget() const { QFile::remove(output); }
};

// The fixture of these tests: the window (shown when a test needs the focus) and a directory of
// files.
struct BrowsingFixture : MainWindowTest<BrowsingWindow> {
    QTemporaryDir files;

    BrowsingWindow &shownWindow()
    {
        BrowsingWindow &w = make();
        w.setDisplayEnabled(true);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        return w;
    }
    QString write(const QString &name, const QByteArray &text = "int a;\n")
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};
