// Progress of long operations on the GUI thread: a label in the main window's status bar with
// the remaining time and the rate, nested progresses that give the outer one back when they end,
// steps mirrored into a build log, and one pass of event processing per report. Part of the
// window's build controller; the window's progress slots forward here.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class BuildLog;
class KestStatusBar;
class ProgressLabel;

class ProgressDisplay {
public:
    // What the progress needs of the main window: whether it shows anything yet, its status bar
    // and the windows that mirror a '$' progress.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool displayEnabled() const = 0;
        virtual KestStatusBar *statusBar() const = 0;
        virtual void showTraceProgress(const QString &text, double fraction) = 0;
    };

    // Shows progress in the host's status bar; the host outlives it.
    explicit ProgressDisplay(Host &host);

    static QString formatDuration(unsigned milliseconds);
    static QString formatRate(unsigned elapsed, unsigned count, const QString &unit);

    // A report: with a text a new (perhaps nested) progress of `total` steps begins; done
    // reaching the total ends the innermost one. Nothing while the window's display is off.
    void display(int done, int total, const char *text, const char *unit, BuildLog *log, bool blockInput);
    // The label shown, null when no progress runs.
    ProgressLabel *label() const;
    // Drops every running progress (a failed operation left it).
    void reset();

private:
    struct OuterProgress {
        QString title;
        QString unit;
        qint64 start;
    };

    Host &host;
    QPointer<ProgressLabel> progress;
    QString progressTitle;
    QString progressUnit;
    qint64 progressStart = 0;
    bool progressTrace = false;
    QList<OuterProgress> outerProgress;
};
