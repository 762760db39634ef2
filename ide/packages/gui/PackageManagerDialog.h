// The package manager: a wizard whose first page chooses an action per package, whose summary
// lists what will be done, whose progress page downloads, removes and installs (pumping events
// between steps so the run stays responsive and can be cancelled) and whose last page reports
// the result of every action. The registry does not refresh while a run holds its records.
#pragma once

#include "kit/KestWizard.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>

class DownloadList;
class KestProgressBar;
class PackageManagerListView;
class PackageManagerPackagesWidget;
class PackageSystem;
class QLabel;
class QTextBrowser;
struct DownloadInfo;

class PackageManagerSummaryWidget : public QWidget {
    Q_OBJECT
public:
    explicit PackageManagerSummaryWidget(QWidget *parent = nullptr);

    void setHeading(const QString &text);
    // An empty text hides the view.
    void setText(const QString &html);
    void setFooter(const QString &text);
    QLabel *heading() const { return m_heading; }
    QTextBrowser *view() const { return m_view; }
    QLabel *footer() const { return m_footer; }

private:
    QLabel *m_heading;
    QTextBrowser *m_view;
    QLabel *m_footer;
};

class PackageManagerProgressWidget : public QWidget {
    Q_OBJECT
public:
    explicit PackageManagerProgressWidget(QWidget *parent = nullptr);

    // Repaints at once: the run blocks the event loop between its steps.
    void setStatusText(const QString &text);
    QLabel *status() const { return m_status; }
    KestProgressBar *progressBar() const { return m_bar; }
    QLabel *rate() const { return m_rate; }

private:
    QLabel *m_status;
    KestProgressBar *m_bar;
    QLabel *m_rate;
};

class PackageManagerDialog : public KestWizard {
    Q_OBJECT
public:
    // The downloads go through `downloads`; without it every download fails.
    PackageManagerDialog(PackageSystem *packages, DownloadList *downloads, QWidget *parent = nullptr);
    ~PackageManagerDialog() override;

    PackageManagerPackagesWidget *packagesPage() const { return m_packagesPage; }
    PackageManagerSummaryWidget *summaryPage() const { return m_summaryPage; }
    PackageManagerProgressWidget *progressPage() const { return m_progressPage; }
    PackageManagerSummaryWidget *finishedPage() const { return m_finishedPage; }
    PackageManagerListView *listView() const;
    bool isCancelled() const { return m_cancelled; }

    // What the package commands ask for before the run: a status filter (-1: none), the
    // packages given `action` (an install marks what they need; -1 installs), the current one,
    // and whether to open on the summary.
    void prepare(int action, int filter, const QStringList &marked, const QString &current, bool summaryPage);

    // The summary of the actions, with the result of each when asked.
    QString actionSummary(bool withResults) const;

public slots:
    void setDownloadProgress(const DownloadInfo &info);
    void setPackageProgress(int total, int done);
    void pageSelected(const QString &title);
    void reject() override;
    void actionsChanged();

private:
    void buildSummary();
    void run();
    // Processes pending events once; false when the run is to stop.
    bool pump();

    PackageSystem *m_packages;
    QPointer<DownloadList> m_downloads;
    PackageManagerPackagesWidget *m_packagesPage;
    PackageManagerSummaryWidget *m_summaryPage;
    PackageManagerProgressWidget *m_progressPage;
    PackageManagerSummaryWidget *m_finishedPage;
    bool m_cancelled = false;
    bool m_running = false;
    unsigned m_removals = 0;
    unsigned m_downloadCount = 0;
    unsigned m_installations = 0;
    bool m_analyseFirst = true;
    unsigned m_finishedDownloads = 0;
    int m_progressBase = 0;
    QElapsedTimer m_stopwatch;
    qint64 m_lastRateUpdate = 0;
};
