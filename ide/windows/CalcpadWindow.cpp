#include "ide/windows/CalcpadWindow.h"

#include "ide/help/gui/ConsoleWidget.h"
#include "ide/help/gui/FontDialog.h"
#include "kit/KestLinearGradient.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int displayBackground = 815;
constexpr int labelGradient = 48;
constexpr int stackFontPoints = 15;
const QColor stackColour(26, 75, 104);

QFont stackFont()
{
    return defaultFixedFont(stackFontPoints);
}

} // namespace

CalcpadDisplay::CalcpadDisplay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("calcpad-display"));
}

void CalcpadDisplay::setState(const CalcpadState &state)
{
    m_state = state;
    update();
}

QString CalcpadDisplay::modeLabel(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("FLT");
    case 16:
        return QStringLiteral("HEX");
    case 2:
        return QStringLiteral("BIN");
    default:
        return QStringLiteral("DEC");
    }
}

int CalcpadDisplay::lineCapacity() const
{
    const int lineHeight = std::max(1, QFontMetrics(stackFont()).height());
    return height() / lineHeight;
}

QStringList CalcpadDisplay::lines() const
{
    const int shown = std::min<int>(lineCapacity(), int(m_state.stack.size()));
    QStringList lines;
    for (int item = shown - 1; item >= 0; --item)
        lines << CalcpadEngine::itemText(m_state, m_state.stack[item]);
    return lines;
}

void CalcpadDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KestLinearGradient(displayBackground).paint(painter, 0, 0, width() - 1, height() - 1);
    const QPixmap mode = KestLinearGradient::textPixmap(labelGradient, modeLabel(m_state.mode), font(), 5, 0);
    painter.drawPixmap(10, 5, mode);
    const QPixmap width = KestLinearGradient::textPixmap(labelGradient, QString::number(m_state.width), font(), 5, 0);
    painter.drawPixmap(int(mode.width() / mode.devicePixelRatio()) + 15, 5, width);

    const QFont font = stackFont();
    painter.setFont(font);
    painter.setPen(stackColour);
    const int lineHeight = std::max(1, QFontMetrics(font).height());
    const int count = height() / lineHeight;
    const int unused = height() - count * lineHeight;
    const int bottomTop = height() - unused / 2 - lineHeight;
    const int shown = std::min<int>(count, int(m_state.stack.size()));
    for (int item = 0; item < shown; ++item) {
        const QRect line(0, bottomTop - item * lineHeight, this->width() - 10, lineHeight);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, CalcpadEngine::itemText(m_state, m_state.stack[item]));
    }
}

CalcpadWindow::CalcpadWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                             const QString &name, PropertyValue *historySetting)
    : KestDockWindow(title, icon, commandId, parent, name)
{
    m_display = new CalcpadDisplay(this);
    m_display->setFixedHeight(100);
    contentsLayout()->addWidget(m_display, 0);
    m_console = new ConsoleWidget(this, historySetting);
    m_console->setObjectName(QStringLiteral("calcpad-console"));
    m_console->setFrameShape(QFrame::NoFrame);
    contentsLayout()->addWidget(m_console, 100);
    setFocusProxy(m_console);
    m_engine.showDisplay = [this](bool shown) { m_display->setVisible(shown); };
    // A typed line's prompt comes after its answer; a button's word leaves the console's input
    // line in place.
    m_engine.clearConsole = [this] {
        if (m_runningLine)
            m_console->TextLogWidget::clear();
        else
            m_console->clear();
    };
    connect(m_console, &ConsoleWidget::inputReady, this, &CalcpadWindow::inputReady);
    m_console->startInput(QStringLiteral("> "));
}

CalcpadWindow::~CalcpadWindow() = default;

QString CalcpadWindow::defaultDockSite(const QString &) const
{
    return QStringLiteral("DockRightTop");
}

void CalcpadWindow::refreshDisplay()
{
    m_display->setState(m_engine.state());
}

void CalcpadWindow::process(const QString &word)
{
    m_engine.process(word);
    refreshDisplay();
}

void CalcpadWindow::inputReady(const QString &line)
{
    m_runningLine = true;
    const QString error = m_engine.processLine(line);
    m_runningLine = false;
    if (!error.isEmpty())
        m_console->appendText(error + QLatin1Char('\n'));
    refreshDisplay();
    m_console->startInput(QStringLiteral("> "));
}

void CalcpadWindow::buttonClicked()
{
    auto *button = qobject_cast<QAbstractButton *>(sender());
    if (!button)
        return;
    try {
        process(button->text());
    } catch (const QString &message) {
        m_console->appendText(message + QLatin1Char('\n'));
        refreshDisplay();
    }
}
