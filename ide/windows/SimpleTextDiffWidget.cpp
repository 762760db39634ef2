#include "ide/windows/SimpleTextDiffWidget.h"

#include "ide/help/gui/TextView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString red = QStringLiteral("\033[31m");
const QString black = QStringLiteral("\033[30m");

} // namespace

SimpleTextDiffWidget::SimpleTextDiffWidget(const QString &leftCaption, const QString &rightCaption, QWidget *parent)
    : QWidget(parent)
{
    QFont font = TextLogWidget::fixedPitchFont();
    font.setWeight(QFont::Bold);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto half = [&](const QString &caption, const QString &name) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(font);
        auto *view = new TextView(this, name);
        view->setObjectName(name);
        view->setFont(font);
        column->addWidget(label);
        column->addWidget(view, 1);
        layout->addLayout(column);
        connect(view, &TextLogWidget::contentsMoving, this, &SimpleTextDiffWidget::setContentsPos);
        connect(view, &TextLogWidget::selectionChanged, this, &SimpleTextDiffWidget::selectionChanged);
        return view;
    };
    m_left = half(leftCaption, QStringLiteral("simple-text-diff-widget-left-view"));
    m_right = half(rightCaption, QStringLiteral("simple-text-diff-widget-right-view"));
}

void SimpleTextDiffWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first difference is shown once the widget is on screen: centred before the views
    // know their height, the line would leave the lines above it out of reach.
    if (!m_shown) {
        m_shown = true;
        QTimer::singleShot(0, this, &SimpleTextDiffWidget::locateNextDifferentLine);
    }
}

int SimpleTextDiffWidget::currentDifferentLine() const
{
    return m_current < m_differing.size() ? m_differing[m_current] : -1;
}

bool SimpleTextDiffWidget::comparePair(const QString &left, const QString &right, QString &leftLine,
                                       QString &rightLine)
{
    if (left == right) {
        leftLine = left;
        rightLine = right;
        return false;
    }
    leftLine.clear();
    rightLine.clear();
    qsizetype l = 0;
    qsizetype r = 0;
    while (l < left.size() || r < right.size()) {
        while (l < left.size() && r < right.size() && left[l] == right[r]) {
            leftLine += left[l++];
            rightLine += right[r++];
        }
        if (l >= left.size() && r >= right.size())
            break;
        leftLine += red;
        rightLine += red;
        while (l < left.size()) {
            if (r >= right.size()) {
                leftLine += left[l++];
                continue;
            }
            if (left[l] == right[r])
                break;
            leftLine += left[l++];
            rightLine += right[r++];
        }
        if (l >= left.size())
            while (r < right.size())
                rightLine += right[r++];
        leftLine += black;
        rightLine += black;
    }
    return true;
}

void SimpleTextDiffWidget::append(const QStringList &left, const QStringList &right)
{
    QStringList leftLines;
    QStringList rightLines;
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        QString a;
        QString b;
        if (comparePair(i < left.size() ? left[i] : QString(), i < right.size() ? right[i] : QString(), a, b))
            m_differing.push_back(m_lineCount);
        ++m_lineCount;
        leftLines << a;
        rightLines << b;
    }
    m_left->appendLines(leftLines);
    m_right->appendLines(rightLines);
    m_current = m_differing.size();
}

void SimpleTextDiffWidget::locateCurrentDifferentLine()
{
    const int line = currentDifferentLine();
    // Quiet while selecting: each view's selection would otherwise clear the other's, leaving
    // the line selected on one side only.
    const QSignalBlocker leftBlocker(m_left);
    const QSignalBlocker rightBlocker(m_right);
    m_left->selectLine(line);
    m_right->selectLine(line);
}

void SimpleTextDiffWidget::locateNextDifferentLine()
{
    m_current = m_current >= m_differing.size() ? 0 : m_current + 1;
    if (m_differing.empty())
        m_current = 0;
    locateCurrentDifferentLine();
}

void SimpleTextDiffWidget::locatePreviousDifferentLine()
{
    if (m_current >= m_differing.size())
        m_current = m_differing.empty() ? 0 : m_differing.size() - 1;
    else if (m_current == 0)
        m_current = m_differing.size();
    else
        --m_current;
    locateCurrentDifferentLine();
}

void SimpleTextDiffWidget::setContentsPos(int column, int line)
{
    TextView *other = sender() == m_left ? m_right : m_left;
    m_left->beginUpdate();
    m_right->beginUpdate();
    {
        const QSignalBlocker blocker(other);
        other->setContentsPos(column, line);
    }
    m_left->endUpdate(TextLogWidget::RepaintNow);
    m_right->endUpdate(TextLogWidget::RepaintNow);
}

void SimpleTextDiffWidget::selectionChanged()
{
    TextView *other = sender() == m_left ? m_right : m_left;
    const QSignalBlocker blocker(other);
    other->clearSelection();
}
