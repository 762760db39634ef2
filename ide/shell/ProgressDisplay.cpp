#include "ide/shell/ProgressDisplay.h"

#include "core/PunctuationProvider.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/KestApplication.h"
#include "kit/KestStatusBar.h"
#include "kit/ProgressLabel.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// 1234567 as "1,234,567".
QString groupedNumber(unsigned value)
{
    QString digits = QString::number(value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

} // namespace

QString ProgressDisplay::formatDuration(unsigned milliseconds)
{
    if (milliseconds < 1000)
        return QStringLiteral("%1 ms").arg(milliseconds);
    const unsigned rounded = milliseconds + 50;
    return QStringLiteral("%1.%2 s").arg(rounded / 1000).arg((rounded / 100) % 10);
}

QString ProgressDisplay::formatRate(unsigned elapsed, unsigned count, const QString &unit)
{
    const unsigned rate = elapsed == 0 ? 0 : unsigned(count / (elapsed / 1000.0));
    return groupedNumber(rate) + u' ' + unit + QStringLiteral("/sec");
}

ProgressDisplay::ProgressDisplay(Host &host) : host(host) {}

ProgressLabel *ProgressDisplay::label() const { return progress; }

void ProgressDisplay::reset()
{
    delete progress.data();
    progressTitle.clear();
    progressUnit.clear();
    outerProgress.clear();
}

void ProgressDisplay::display(int done, int total, const char *text, const char *unit, BuildLog *log, bool blockInput)
{
    if (!host.displayEnabled())
        return;
    QString title;
    if (text) {
        title = QString::fromUtf8(text);
        progressTrace = title.startsWith(u'$');
        if (progressTrace)
            title.remove(0, 1);
    }
    if (!progress) {
        KestStatusBar *statusBar = host.statusBar();
        auto *label = new ProgressLabel(statusBar, QStringLiteral("progress-label"));
        if (statusBar) {
            label->setFixedHeight(std::max(1, statusBar->height() - 5));
            statusBar->addWidget(label, 1);
        }
        label->show();
        progress = label;
    } else if (text) {
        // A nested progress begins: the outer one comes back when it ends.
        progress->pushState();
        outerProgress.append({progressTitle, progressUnit, progressStart});
    }
    progress->show();
    if (KestStatusBar *statusBar = host.statusBar())
        statusBar->clearMessage();
    if (text) {
        progress->setTotalSteps(total);
        progress->setText(title);
        progressTitle = title;
        progressUnit = unit ? QString::fromUtf8(unit) : QString();
        progressStart = now();
    }
    progress->setProgress(std::min(done, progress->totalSteps()));
    if (progressTrace)
        host.showTraceProgress(progress->text(), double(done) / progress->totalSteps());

    // While input is blocked the application object swallows it, except the stop button and
    // Escape, which cancel the operation.
    KestApplication *application = blockInput ? KestApplication::instance() : nullptr;
    const bool wasBusy = application && application->isBusy();
    if (application)
        application->setBusy(true);
    QCoreApplication::processEvents();
    if (application)
        application->setBusy(wasBusy);

    // A handler that ran meanwhile may have finished this progress.
    if (!progress)
        return;
    if (text && log)
        log->beginGroup(title, 0);
    const qint64 elapsed = now() - progressStart;
    const int labelTotal = progress->totalSteps();
    if (done >= 0 && done < labelTotal) {
        if (!progressUnit.isEmpty() && elapsed > 0 && done > 0) {
            const auto remaining = qint64(double(labelTotal - done) * (double(elapsed) / done));
            if (remaining > 0) {
                progress->setText(progressTitle + u' ' + sharedPunctuationProvider().dash() + u' '
                                  + formatDuration(unsigned(remaining)) + QStringLiteral(" remaining at ")
                                  + formatRate(unsigned(elapsed), unsigned(done), progressUnit));
                progress->repaint();
            }
        }
        return;
    }
    if (!progressTitle.isEmpty()) {
        QString finished = progressTitle + QStringLiteral(" completed in ") + formatDuration(unsigned(elapsed));
        if (!progressUnit.isEmpty())
            finished += u' ' + sharedPunctuationProvider().dash() + u' '
                        + formatRate(unsigned(elapsed), unsigned(labelTotal), progressUnit);
        if (log)
            log->endGroup(finished, QString());
    }
    if (progress->popState()) {
        if (!outerProgress.isEmpty()) {
            const OuterProgress outer = outerProgress.takeLast();
            progressTitle = outer.title;
            progressUnit = outer.unit;
            progressStart = outer.start;
        }
    } else {
        delete progress.data();
        progressTitle.clear();
        progressUnit.clear();
    }
}
