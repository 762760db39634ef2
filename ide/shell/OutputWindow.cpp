#include "ide/shell/OutputWindow.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

OutputWindow::OutputWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                           const QString &name)
    : KestDockWindow(title, icon, commandId, parent, name), m_tabs(new QTabBar(this)),
      m_pages(new QStackedWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("OutputWindowLogs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_pages->setObjectName(QStringLiteral("OutputWindowPages"));
    contentsLayout()->addWidget(m_tabs);
    contentsLayout()->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    setFocusProxy(m_pages);
}

OutputWindow::~OutputWindow() = default;

void OutputWindow::addLog(const QString &title, QWidget *log, QObject *companion)
{
    if (!log || m_titles.contains(title))
        return;
    m_titles.append(title);
    m_companions.append(companion);
    m_pages->addWidget(log);
    log->show();
    m_tabs->addTab(QString(title).remove(QLatin1Char('&')));
}

bool OutputWindow::showLog(const QString &title)
{
    const int index = int(m_titles.indexOf(title));
    if (index < 0)
        return false;
    m_tabs->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
    return true;
}

bool OutputWindow::isCurrent(const QString &title) const
{
    const int index = int(m_titles.indexOf(title));
    return index >= 0 && index == m_pages->currentIndex();
}

QWidget *OutputWindow::currentLog() const { return m_pages->currentWidget(); }

void OutputWindow::locateNext()
{
    if (auto *locator = dynamic_cast<LocateInterface *>(currentLog()))
        locator->locateNext();
}

void OutputWindow::locatePrevious()
{
    if (auto *locator = dynamic_cast<LocateInterface *>(currentLog()))
        locator->locatePrevious();
}
