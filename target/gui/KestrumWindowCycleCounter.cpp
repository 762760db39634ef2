// The cycle counter of the status bar: the connected target's count from a base the user
// resets, frozen while paused, so cycles that ran during a pause are left out.
#include "target/gui/KestrumWindow.h"

#include "ide/commands/KestAction.h"
#include "kit/KestLabel.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestStatusBar.h"
#include "ide/shell/WindowFurniture.h"
#include "target/TargetInterface.h"

#include <QEvent>
#include <QTimerEvent>

namespace {

const char cycleFieldName[] = "CycleCounterField";

// A double click on the counter resets it.
class ResetOnDoubleClick : public QObject {
public:
    ResetOnDoubleClick(KestrumWindow *window, QObject *parent) : QObject(parent), m_window(window) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_window->cycleCounterReset();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    KestrumWindow *m_window;
};

TextIconLabel *cycleField(KestrumWindow *window)
{
    auto *field = window->findChild<TextIconLabel *>(QLatin1String(cycleFieldName));
    if (!field && window->furniture().statusBarWidget) {
        field = new TextIconLabel(window->furniture().statusBarWidget, QLatin1String(cycleFieldName));
        field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        window->furniture().statusBarWidget->addPermanentWidget(field, 0);
        field->hide();
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(field, &QWidget::customContextMenuRequested, window, [window, field](const QPoint &point) {
            window->cycleCounterMenuRequested(field->mapToGlobal(point));
        });
        field->installEventFilter(new ResetOnDoubleClick(window, field));
    }
    return field;
}

bool hasCounter(unsigned capabilities)
{
    return capabilities & (TargetInterface::HasCycleCounter | TargetInterface::HasCycleCounterAlt);
}

uint32_t targetCount(TargetInterface *target) { return target ? uint32_t(target->cycleCount()) : 0; }

} // namespace

QString KestrumWindow::cycleCounterText(uint32_t count, unsigned capabilities)
{
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    if (capabilities & TargetInterface::HasCycleCounter)
        return u' ' + digits + QStringLiteral(" Cycles ");
    if (capabilities & TargetInterface::HasCycleCounterAlt)
        return u' ' + digits + QStringLiteral(" Instructions ");
    return QString();
}

uint32_t KestrumWindow::cycleCount() const
{
    return m_cycleCounting ? targetCount(m_connected) - m_cycleBase : m_cycleFrozen;
}

void KestrumWindow::setCycleCounting(bool counting)
{
    // The pause action is on exactly while the stopwatch runs.
    m_cycleCounting = counting;
    m_cyclePause->setEnabled(counting);
    m_cycleStart->setEnabled(!counting);
}

void KestrumWindow::cycleCounterReset()
{
    m_cycleBase = targetCount(m_connected);
    m_cycleFrozen = 0;
    setCycleCounting(true);
    updateCycleCounterDisplay();
}

void KestrumWindow::cycleCounterPause()
{
    if (!m_cycleCounting)
        return;
    m_cycleFrozen = cycleCount();
    m_cyclePauseMark = targetCount(m_connected);
    setCycleCounting(false);
    updateCycleCounterDisplay();
}

void KestrumWindow::cycleCounterStart()
{
    if (m_cycleCounting)
        return;
    m_cycleBase += targetCount(m_connected) - m_cyclePauseMark;
    m_cycleFrozen = 0;
    setCycleCounting(true);
    updateCycleCounterDisplay();
}

void KestrumWindow::updateCycleCounterDisplay()
{
    if (!m_connected)
        return;
    const QString text = cycleCounterText(cycleCount(), m_connected->capabilities());
    if (TextIconLabel *field = cycleField(this); field && !text.isEmpty())
        field->setText(0, text);
}

void KestrumWindow::showCycleCounterFor(TargetInterface *target)
{
    TextIconLabel *field = cycleField(this);
    if (!field)
        return;
    const bool shown = target && hasCounter(target->capabilities());
    field->setVisible(shown);
    // A paused counter stays paused when another program of the session is selected.
    m_cycleReset->setEnabled(shown);
    m_cyclePause->setEnabled(shown && m_cycleCounting);
    m_cycleStart->setEnabled(shown && !m_cycleCounting);
    if (shown)
        updateCycleCounterDisplay();
}

void KestrumWindow::cycleCounterMenuRequested(const QPoint &point)
{
    KestPopupMenu menu(this);
    for (KestAction *action : {m_cycleStart, m_cyclePause, m_cycleReset})
        menu.addAction(action);
    menu.clearAccelerators();
    menu.exec(point);
}

void KestrumWindow::timerEvent(QTimerEvent *event)
{
    KestWindow::timerEvent(event);
    if (event->timerId() == furniture().periodicTimer && m_connected)
        updateCycleCounterDisplay();
}
