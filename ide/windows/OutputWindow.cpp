#include "ide/windows/OutputWindow.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/BuildLog.h"
#include "kit/KestLineEdit.h"
#include "kit/KestPopupMenu.h"
#include "kit/WidgetStrip.h"
#include "properties/PropertyValue.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QStringList viewNames = {QStringLiteral("Tasks"), QStringLiteral("Output")};

QString withoutAmpersands(const QString &name)
{
    return QString(name).remove(QLatin1Char('&'));
}

} // namespace

OutputWindow::OutputWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                           const QString &name, PropertyValue *viewSetting)
    : KestDockWindow(title, icon, commandId, parent, name), m_viewSetting(viewSetting)
{
    setWindowTitle(QStringLiteral("Output"));
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("OutputWindowPages"));
    m_logSelector = new KestComboBox(this, QStringLiteral("build-log-combo::gradient"));
    m_logSelector->setMinimumWidth(150);
    m_viewSelector = new KestComboBox(this, QStringLiteral("output-view-combo-box:gradient"));
    m_viewSelector->addItems(viewNames);
    m_optionsMenu = new KestPopupMenu(this, QStringLiteral("OutputWindowOptions"));

    m_clearAll = new KestAction(QIcon(commandIcon(QStringLiteral("delete"))), parent ? static_cast<QObject *>(parent) : this,
                                QStringLiteral("OutputWindowClearAll"));
    m_clearAll->setText(QStringLiteral("Clear All"));
    m_clearAll->setToolTip(QStringLiteral("Clear All"));
    connect(m_clearAll, &KestAction::activated, this, &OutputWindow::clearAll);
    m_optionsAction = new DropdownAction(this, m_optionsMenu, QStringLiteral("OutputWindowOptionsAction"));
    m_optionsAction->setText(QStringLiteral("Options"));
    m_optionsAction->setEnabled(false);

    WidgetStrip *strip = toolStrip();
    // The strip is clipped rather than widening the bottom row of docks beyond the screen.
    strip->setSizePolicy(QSizePolicy::Ignored, strip->sizePolicy().verticalPolicy());
    strip->addSpacing(4);
    strip->addWidget(new QLabel(QStringLiteral("Show:"), strip));
    strip->addSpacing(8);
    strip->addWidget(m_logSelector);
    strip->addSpacing(3);
    strip->addSeparator();
    for (const char *command : {"EditLocatePrev", "EditLocateNext"})
        if (KestAction *action = GUIBuilder::findCommand(QString::fromLatin1(command)))
            action->addTo(strip);
    strip->addSeparator();
    strip->addSpacing(3);
    strip->addWidget(m_viewSelector);
    strip->addStretch(1);
    m_optionsAction->addTo(strip);
    contentsLayout()->addWidget(m_pages, 100);
    setFocusProxy(m_pages);

    const int stored = m_viewSetting ? int(viewNames.indexOf(m_viewSetting->value())) : -1;
    if (stored >= 0)
        m_viewSelector->setCurrentIndex(stored);
    m_currentView = m_viewSelector->currentIndex();
    connect(m_logSelector, qOverload<int>(&QComboBox::activated), this, &OutputWindow::raiseWidget);
    connect(m_viewSelector, qOverload<int>(&QComboBox::activated), this, &OutputWindow::showView);
    m_constructed = true;
}

OutputWindow::~OutputWindow() = default;

QString OutputWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockBottom");
}

void OutputWindow::addLog(const QString &name, QWidget *page, const QList<QAction *> &options)
{
    if (!page)
        return;
    m_pages->insertWidget(m_pageCount, page);
    m_logSelector->addItem(withoutAmpersands(name));
    m_pagesByName.insert(name, page);
    m_names.append(withoutAmpersands(name));
    m_titles.append(name);
    if (!options.isEmpty())
        m_optionsByName.insert(withoutAmpersands(name), options);
    ++m_pageCount;
    if (m_pageCount == 1)
        raiseWidget(0);
}

bool OutputWindow::hasLog(const QString &name) const
{
    return m_names.contains(withoutAmpersands(name));
}

int OutputWindow::currentLogIndex() const
{
    return m_pageCount > 0 ? m_logSelector->currentIndex() : -1;
}

void OutputWindow::showLog(const QString &name)
{
    const QString wanted = withoutAmpersands(name);
    for (int i = 0; i < m_logSelector->count(); ++i)
        if (m_logSelector->itemText(i) == wanted)
            raiseWidget(i);
}

void OutputWindow::raiseWidget(int id)
{
    if (id < 0 || id >= m_pages->count())
        return;
    m_logSelector->setCurrentIndex(id);
    m_pages->setCurrentIndex(id);
    applyView();
    m_optionsMenu->clear();
    const QList<QAction *> options = m_optionsByName.value(m_logSelector->currentText());
    for (QAction *action : options)
        m_optionsMenu->addAction(action);
    m_optionsAction->setEnabled(!options.isEmpty());
}

void OutputWindow::showView(int view)
{
    m_currentView = view;
    if (m_viewSetting)
        m_viewSetting->setValue(m_viewSelector->itemText(view));
    applyView();
}

void OutputWindow::applyView()
{
    if (auto *log = qobject_cast<BuildLog *>(currentLog()))
        log->showView(m_currentView);
}

void OutputWindow::clearAll()
{
    if (auto *log = qobject_cast<BuildLog *>(currentLog()))
        log->clear();
}

QWidget *OutputWindow::currentLog() const
{
    return m_pages->currentWidget();
}

QString OutputWindow::currentLogName() const
{
    return m_logSelector->currentText();
}

void OutputWindow::locateNext()
{
    if (auto *log = qobject_cast<BuildLog *>(currentLog()))
        log->locateNext();
}

void OutputWindow::locatePrevious()
{
    if (auto *log = qobject_cast<BuildLog *>(currentLog()))
        log->locatePrevious();
}
