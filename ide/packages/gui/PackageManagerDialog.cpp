#include "ide/packages/gui/PackageManagerDialog.h"

#include "ide/downloads/DownloadList.h"
#include "ide/packages/PackageArchive.h"
#include "ide/packages/PackageSystem.h"
#include "ide/packages/gui/PackageManagerListView.h"
#include "ide/packages/gui/PackageManagerPackagesWidget.h"

#include "kit/KestFrame.h"
#include "kit/KestMessageBox.h"
#include "kit/OfflineTextDocument.h"

#include "core/Formatting.h"
#include "core/HException.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using ManagerRow = PackageManagerListViewItem;

const char selectTitle[] = "Select Packages";
const char summaryTitle[] = "Summary";
const char modifiedTitle[] = "Modified Files";
const char progressTitle[] = "Progress";
const char finishedTitle[] = "Finished";

QString archivePath(const PackageSystem &packages, const ManagerRow &row)
{
    return packages.downloadsDirectory() + QLatin1Char('/') + row.package()->archiveFileName;
}

} // namespace

// --- Pages --------------------------------------------------------------------------------------

PackageManagerSummaryWidget::PackageManagerSummaryWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addSpacing(30);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("package-summary-heading"));
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("package-summary-view"));
    m_view->setDocument(new OfflineTextDocument(m_view));
    m_view->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_view->setLineWidth(1);
    m_view->setReadOnly(true);
    m_view->setOpenLinks(false);
    m_view->hide();
    layout->addWidget(m_view);
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("package-summary-footer"));
    m_footer->setWordWrap(true);
    layout->addWidget(m_footer);
    layout->addStretch(100);
}

void PackageManagerSummaryWidget::setHeading(const QString &text) { m_heading->setText(text); }

void PackageManagerSummaryWidget::setText(const QString &html)
{
    m_view->setHtml(html);
    m_view->setVisible(!html.isEmpty());
}

void PackageManagerSummaryWidget::setFooter(const QString &text) { m_footer->setText(text); }

PackageManagerProgressWidget::PackageManagerProgressWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(64, 64, 64, 64);
    layout->setSpacing(8);
    layout->addStretch(100);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("package-progress-status"));
    layout->addWidget(m_status);
    m_bar = new KestProgressBar(this, QStringLiteral("package-progress-bar"));
    m_bar->setMinimumHeight(18);
    layout->addWidget(m_bar);
    m_rate = new QLabel(this);
    m_rate->setObjectName(QStringLiteral("package-progress-rate"));
    layout->addWidget(m_rate);
    layout->addStretch(100);
}

void PackageManagerProgressWidget::setStatusText(const QString &text)
{
    m_status->setText(text);
    m_status->repaint();
}

// --- The dialog ---------------------------------------------------------------------------------

PackageManagerDialog::PackageManagerDialog(PackageSystem *packages, DownloadList *downloads, QWidget *parent)
    : KestWizard(parent, QStringLiteral("Package Manager"), true, QStringLiteral("Package Manager Dialog"),
                 QSize(800, 600)),
      m_packages(packages), m_downloads(downloads)
{
    setWindowTitle(QStringLiteral("Package Manager"));
    m_packagesPage = new PackageManagerPackagesWidget(packages, this);
    m_summaryPage = new PackageManagerSummaryWidget(this);
    m_summaryPage->setObjectName(QStringLiteral("package-summary"));
    m_progressPage = new PackageManagerProgressWidget(this);
    m_progressPage->setObjectName(QStringLiteral("package-progress"));
    m_finishedPage = new PackageManagerSummaryWidget(this);
    m_finishedPage->setObjectName(QStringLiteral("package-finished"));
    m_finishedPage->view()->setObjectName(QStringLiteral("package-finished-view"));
    addPage(m_packagesPage, QLatin1String(selectTitle));
    addPage(m_summaryPage, QLatin1String(summaryTitle));
    addPage(m_progressPage, QLatin1String(progressTitle));
    addPage(m_finishedPage, QLatin1String(finishedTitle));
    setNextEnabled(m_packagesPage, false);
    setNextEnabled(m_progressPage, false);
    setBackEnabled(m_progressPage, false);
    setFinishEnabled(m_finishedPage, true);
    setNextEnabled(m_finishedPage, false);
    setBackEnabled(m_finishedPage, false);

    connect(listView(), &PackageManagerListView::actionsChanged, this, &PackageManagerDialog::actionsChanged);
    connect(this, &KestWizard::selected, this, &PackageManagerDialog::pageSelected);
    if (m_packages) {
        // During a run the rows carry its state; the finished page rebuilds them.
        connect(m_packages, &PackageSystem::packageListChanged, this, [this] {
            if (!m_running)
                m_packagesPage->refresh();
        });
        connect(m_packages, &PackageSystem::progress, this, &PackageManagerDialog::setPackageProgress);
    }
}

PackageManagerDialog::~PackageManagerDialog()
{
    if (m_packages && m_running)
        m_packages->setRefreshDeferred(false);
}

PackageManagerListView *PackageManagerDialog::listView() const { return m_packagesPage->listView(); }

void PackageManagerDialog::prepare(int action, int filter, const QStringList &marked, const QString &current,
                                   bool summaryPage)
{
    PackageManagerListView *list = listView();
    if (filter >= 0) {
        m_packagesPage->setOptionMenu(filter);
        list->setStatusFilter(PackageSystemPackageInfo::PackageStatus(filter));
    }
    PackageManagerListView::Rows rows;
    for (const QString &name : marked)
        if (ManagerRow *row = list->findRow(name))
            rows.append(row);
    if (rows.isEmpty())
        return;
    switch (action) {
    case ManagerRow::Update:
        list->markUpdate(rows);
        break;
    case ManagerRow::Remove:
        list->markRemove(rows);
        break;
    case ManagerRow::Reinstall:
        list->markReinstall(rows);
        break;
    case ManagerRow::DownloadOnly:
        list->markDownloadOnly(rows);
        break;
    default:
        list->markInstall(rows);
        break;
    }
    ManagerRow *first = list->findRow(current);
    if (!first)
        first = rows.first();
    list->clearSelection();
    first->setSelected(true);
    list->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    list->scrollToItem(first);
    if (summaryPage)
        showPage(m_summaryPage);
}

void PackageManagerDialog::actionsChanged()
{
    bool any = false;
    for (const ManagerRow *row : listView()->packageRows())
        any = any || row->action() != ManagerRow::NoAction;
    setNextEnabled(m_packagesPage, any);
}

void PackageManagerDialog::pageSelected(const QString &title)
{
    if (title == QLatin1String(selectTitle)) {
        setTitle(m_summaryPage, QLatin1String(summaryTitle));
        m_analyseFirst = true;
    } else if (title == QLatin1String(summaryTitle)) {
        buildSummary();
    } else if (title == QLatin1String(modifiedTitle)) {
        m_analyseFirst = false;
    } else if (title == QLatin1String(progressTitle)) {
        run();
    } else if (title == QLatin1String(finishedTitle)) {
        m_finishedPage->setHeading(QStringLiteral("<p>The installation has finished:</p>"));
        m_finishedPage->setText(actionSummary(true));
        if (m_packages && m_running) {
            m_running = false;
            // A refresh that waited for the run rebuilds the page itself.
            m_packages->setRefreshDeferred(false);
        }
        m_packagesPage->refresh();
    }
}

void PackageManagerDialog::buildSummary()
{
    m_removals = m_downloadCount = m_installations = 0;
    for (ManagerRow *row : listView()->packageRows()) {
        row->operations = ManagerRow::operationsOf(row->action());
        if (row->operations & ManagerRow::RemoveOperation)
            ++m_removals;
        if (row->operations & ManagerRow::DownloadOperation)
            ++m_downloadCount;
        if (row->operations & ManagerRow::InstallOperation)
            ++m_installations;
    }
    if (m_removals == 0 && m_downloadCount == 0 && m_installations == 0) {
        setNextEnabled(m_summaryPage, false);
        m_summaryPage->setHeading(QStringLiteral("<p>No actions have been selected.</p>"));
        m_summaryPage->setText(QString());
        m_summaryPage->setFooter(QStringLiteral("<p>Click the <b>Back</b> button to change selection or the "
                                                "<b>Cancel</b> button to terminate the installation.</p>"));
        return;
    }
    setNextEnabled(m_summaryPage, true);
    m_summaryPage->setHeading(QStringLiteral("<p>The package manager will carry out the following actions:</p>"));
    m_summaryPage->setText(actionSummary(false));
    m_summaryPage->setFooter(QStringLiteral("<p>Click the <b>Next</b> button to proceed, the <b>Back</b> button to "
                                            "change selection or the <b>Cancel</b> button to terminate the "
                                            "installation.</p>"));
}

QString PackageManagerDialog::actionSummary(bool withResults) const
{
    // Group order on the page; the index is the action's.
    static const struct {
        int action;
        const char *heading;
    } groups[] = {{ManagerRow::Install, "Download and install"},
                  {ManagerRow::DownloadOnly, "Download"},
                  {ManagerRow::Update, "Download and update"},
                  {ManagerRow::Remove, "Remove"},
                  {ManagerRow::Reinstall, "Reinstall"}};
    QString entries[std::size(groups)];
    for (const ManagerRow *row : listView()->packageRows()) {
        for (std::size_t g = 0; g < std::size(groups); ++g) {
            if (row->action() != groups[g].action)
                continue;
            QString result;
            if (withResults)
                result = row->errorText.isEmpty()
                             ? QStringLiteral(" : <b>OK</b>")
                             : QStringLiteral(" : <font color=\"#ff0000\"><b>ERROR</b> - ") + htmlEscape(row->errorText)
                                   + QStringLiteral("</font>");
            entries[g] += QStringLiteral("<li>") + htmlEscape(row->package()->title) + result + QStringLiteral("</li>");
        }
    }
    QString html;
    for (std::size_t g = 0; g < std::size(groups); ++g)
        if (!entries[g].isEmpty())
            html += QStringLiteral("<p>") + QLatin1String(groups[g].heading) + QStringLiteral(":<ul>") + entries[g]
                    + QStringLiteral("</ul></p>");
    return html;
}

bool PackageManagerDialog::pump()
{
    QCoreApplication::processEvents();
    return !m_cancelled;
}

void PackageManagerDialog::run()
{
    if (m_packages && !m_running) {
        m_running = true;
        m_packages->setRefreshDeferred(true);
    }
    KestProgressBar *bar = m_progressPage->progressBar();
    const PackageManagerListView::Rows rows = listView()->packageRows();
    m_progressPage->rate()->clear();

    if (m_analyseFirst && m_removals > 0) {
        bar->reset();
        bar->setTotalSteps(int(m_removals));
        QString report;
        int analysed = 0;
        for (ManagerRow *row : rows) {
            if (!(row->operations & ManagerRow::RemoveOperation) || !row->errorText.isEmpty())
                continue;
            m_progressPage->setStatusText(QStringLiteral("Analysing ") + row->package()->title);
            const QStringList modified = row->package()->modifiedFiles();
            bar->setProgress(++analysed);
            if (!modified.isEmpty()) {
                report += QStringLiteral("<p><b>") + htmlEscape(row->package()->title) + QStringLiteral("</b></p><ul>");
                for (const QString &file : modified)
                    report += QStringLiteral("<li>") + htmlEscape(file) + QStringLiteral("</li>");
                report += QStringLiteral("</ul>");
            }
            if (!pump())
                return;
        }
        if (!report.isEmpty()) {
            setTitle(m_summaryPage, QLatin1String(modifiedTitle));
            m_summaryPage->setHeading(QStringLiteral("The following modified files will be removed:"));
            m_summaryPage->setText(report);
            showPage(m_summaryPage);
            return;
        }
    }

    if (m_downloadCount > 0) {
        m_progressPage->setStatusText(QStringLiteral("Downloading Packages"));
        m_finishedDownloads = 0;
        m_stopwatch.start();
        m_lastRateUpdate = 0;
        bar->reset();
        bar->setTotalSteps(int(m_downloadCount) * 100);
        for (ManagerRow *row : rows) {
            if (!(row->operations & ManagerRow::DownloadOperation))
                continue;
            row->downloadPercentage = 0;
            row->errorText.clear();
            row->download = DownloadInfo();
            const QString url = m_packages->packageSourceUrl() + QLatin1Char('/') + row->package()->archiveFileName;
            QString failure;
            DownloadItem *item = nullptr;
            if (!m_downloads) {
                failure = QStringLiteral("no downloader");
            } else {
                try {
                    item = m_downloads->addDownload(QUrl(url), m_packages->downloadsDirectory(), row->package()->name,
                                                    DownloadHidden | DownloadOverwrite);
                } catch (const HException &e) {
                    failure = QString::fromStdString(e.message());
                }
            }
            if (!item) {
                DownloadInfo info;
                info.url = QUrl(url);
                info.userValue = row->package()->name;
                info.finished = true;
                info.error = failure;
                setDownloadProgress(info);
                continue;
            }
            row->download = item->info();
            connect(item, &DownloadItem::progress, this, &PackageManagerDialog::setDownloadProgress);
            connect(item, &DownloadItem::finished, this, &PackageManagerDialog::setDownloadProgress);
        }
        // The finish reports arrive as events; the timer keeps the wait from sleeping past a cancel.
        QTimer tick;
        tick.start(50);
        while (m_finishedDownloads < m_downloadCount) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            if (m_cancelled)
                return;
        }
    }

    // An update or reinstall whose new archive cannot be read keeps the installed version.
    for (ManagerRow *row : rows) {
        if ((row->operations & (ManagerRow::RemoveOperation | ManagerRow::InstallOperation))
                != (ManagerRow::RemoveOperation | ManagerRow::InstallOperation)
            || !row->errorText.isEmpty())
            continue;
        try {
            PackageArchive archive(archivePath(*m_packages, *row));
            archive.findPackageDescription();
        } catch (const HException &e) {
            row->errorText = QStringLiteral("Cannot read package (") + QString::fromStdString(e.message())
                             + QLatin1Char(')');
        }
    }

    if (m_removals > 0) {
        m_progressBase = 0;
        bar->reset();
        bar->setTotalSteps(int(m_removals) * 100);
        for (ManagerRow *row : rows) {
            if (!(row->operations & ManagerRow::RemoveOperation) || !row->errorText.isEmpty())
                continue;
            m_progressPage->setStatusText(QStringLiteral("Removing ") + row->package()->title);
            m_packages->removePackage(row->package()->name);
            m_progressBase += 100;
            bar->setProgress(m_progressBase);
            if (!pump())
                return;
        }
    }

    if (m_installations > 0) {
        m_progressBase = 0;
        bar->reset();
        bar->setTotalSteps(int(m_installations) * 100);
        for (ManagerRow *row : rows) {
            if (!(row->operations & ManagerRow::InstallOperation) || !row->errorText.isEmpty())
                continue;
            m_progressPage->setStatusText(QStringLiteral("Installing ") + row->package()->title);
            if (!m_packages->installPackages(archivePath(*m_packages, *row), row->package()->name, true))
                row->errorText = QStringLiteral("Installation failed");
            m_progressBase += 100;
            bar->setProgress(m_progressBase);
            if (!pump())
                return;
        }
    }
    showPage(m_finishedPage);
}

void PackageManagerDialog::setDownloadProgress(const DownloadInfo &info)
{
    ManagerRow *row = m_running && info.userValue.isValid() ? listView()->findRow(info.userValue.toString()) : nullptr;
    if (row && row->download.finished && !info.finished)
        row = nullptr;
    if (row) {
        // The item and the list both report an end: it is counted once.
        const bool wasFinished = row->download.finished;
        row->download = info;
        if (info.finished) {
            if (!wasFinished) {
                row->downloadPercentage = 100;
                if (!info.error.isEmpty())
                    row->errorText = QStringLiteral("Cannot download package: ") + info.error;
                ++m_finishedDownloads;
            }
        } else if (info.total == -1 || info.done == -1 || info.total == 0) {
            row->downloadPercentage = 0;
        } else {
            row->downloadPercentage = int(double(info.done) / double(info.total) * 100);
        }
    }
    int percent = 0;
    qint64 bytes = 0;
    for (const ManagerRow *other : listView()->packageRows()) {
        if (!(other->operations & ManagerRow::DownloadOperation))
            continue;
        percent += other->downloadPercentage;
        if (other->download.done > 0)
            bytes += other->download.done;
    }
    m_progressPage->progressBar()->setProgress(percent);
    if (m_finishedDownloads >= m_downloadCount) {
        m_progressPage->rate()->clear();
        return;
    }
    const qint64 now = m_stopwatch.isValid() ? m_stopwatch.elapsed() : 0;
    if (now - m_lastRateUpdate > 1000) {
        const quint64 rate = quint64(double(bytes) / double(now) * 1000.0);
        m_progressPage->rate()->setText(formatByteSize(rate, 1, QStringLiteral("bytes"), QStringLiteral("B"), true, false)
                                        + QStringLiteral("/sec"));
        m_lastRateUpdate = now;
    }
}

void PackageManagerDialog::setPackageProgress(int total, int done)
{
    if (total <= 0)
        return;
    m_progressPage->progressBar()->setProgress(int(double(done) / double(total) * 100) + m_progressBase);
}

void PackageManagerDialog::reject()
{
    if (currentPage() == m_progressPage
        && KestMessageBox::ask(KestMessageBox::Warning, this, QStringLiteral("Package Manager"),
                               QStringLiteral("Cancel Installation?"),
                               QStringLiteral("This operation will stop the installation.\n\n"
                                              "Do you want to stop the installation?"),
                               int(KestDialog::Yes) | KestDialog::DefaultButton, int(KestDialog::No) | KestDialog::EscapeButton)
               != KestDialog::Yes)
        return;
    m_cancelled = true;
    KestWizard::reject();
}
