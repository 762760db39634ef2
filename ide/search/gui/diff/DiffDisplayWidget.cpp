#include "ide/search/gui/diff/DiffDisplayWidget.h"

#include "ide/search/DiffEngine.h"
#include "kit/KestPopupMenu.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>

namespace {

constexpr int styleEqual = 30;
constexpr int styleChanged = 31;
constexpr int styleInserted = 32;
constexpr int styleDeleted = 34;

const QColor insertedColour(0, 128, 0);
const QColor deletedColour(0, 0, 255);
const QColor changedColour(255, 0, 0);

const QString reset = QStringLiteral("\033[30m");
const QString changedMark = QStringLiteral("\033[31m");
const QString pinkPaper = QStringLiteral("\033[45m");
const QString basePaper = QStringLiteral("\033[47m");

QLabel *legend(const QString &text, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(QChar(0x25A0) + text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

// --- DiffTextView

DiffTextView::DiffTextView(DiffDisplayWidget *owner, const char *keepSlot, const QString &name)
    : TextLogWidget(owner, name), m_owner(owner), m_keepSlot(keepSlot)
{
    if (!name.isEmpty())
        setObjectName(name);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setPaletteColor(1, false, QColor(224, 0, 0));
    setPaletteColor(2, false, QColor(0, 224, 0));
    setPaletteColor(4, false, QColor(0, 0, 224));
    setPaletteColor(5, false, QColor(255, 192, 192));
    setLayoutOption(0);
    setFlagA(true);
    setFlagB(false);
    // The pink marks of changed characters stay visible inside the selection.
    setSelectionBackgroundFilter(7);
}

const QColor &DiffTextView::selectionBackground() const
{
    static const QColor grey(224, 224, 224);
    return grey;
}

bool DiffTextView::isSelectionShown() const { return true; }

void DiffTextView::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new KestPopupMenu(this);
    populateContextMenu(menu);
    const int count = int(m_owner->differences().size());
    if (count > 0) {
        menu->addSeparator();
        if (count > 1) {
            menu->addAction(tr("&Next Difference"), m_owner, &DiffDisplayWidget::nextDifference);
            menu->addAction(tr("P&revious Difference"), m_owner, &DiffDisplayWidget::prevDifference);
        }
        menu->addAction(tr("&Locate Difference"), m_owner, &DiffDisplayWidget::locateDifference);
    }
    if (m_owner->middleView()) {
        menu->addSeparator();
        menu->addAction(tr("&Keep Change"), m_owner, m_keepSlot);
    }
    menu->clearAccelerators();
    menu->exec(event->globalPos());
    delete menu;
}

// --- DiffDisplayWidget

DiffDisplayWidget::DiffDisplayWidget(QWidget *parent, const QString &name, Qt::WindowFlags flags, bool middle)
    : QWidget(parent, flags)
{
    if (!name.isEmpty())
        setObjectName(name);
    m_leftView = new DiffTextView(this, SLOT(keepLeftChange()), QStringLiteral("diff-left-view"));
    if (middle)
        m_middleView = new DiffTextView(this, SLOT(keepLeftChange()), QStringLiteral("diff-middle-view"));
    m_rightView = new DiffTextView(this, SLOT(keepRightChange()), QStringLiteral("diff-right-view"));
    for (DiffTextView *view : {m_leftView, m_rightView}) {
        connect(view, &TextLogWidget::contentsMoving, this, &DiffDisplayWidget::setContentsPos);
        connect(view, &TextLogWidget::selectionChanged, this, &DiffDisplayWidget::selectionChanged);
    }
    m_deletedLabel = legend(tr(" Deleted"), deletedColour, this);
    m_changedLabel = legend(tr(" Changed"), changedColour, this);
    m_insertedLabel = legend(tr(" Inserted"), insertedColour, this);
    m_summaryLabel = new QLabel(this);
    m_summaryLabel->setObjectName(QStringLiteral("diff-summary"));
    viewSideBySide();
}

DiffDisplayWidget::~DiffDisplayWidget() = default;

QString DiffDisplayWidget::neutralised(const QString &text)
{
    if (!text.contains(QChar(0x1B)))
        return text;
    QString plain = text;
    plain.replace(QChar(0x1B), QChar(0x241B));
    return plain;
}

QString DiffDisplayWidget::diffLine(int lineNumber, int style, const QString &text)
{
    return QString::asprintf("% *d \033[%dm", lineNumberWidth, lineNumber, style) + neutralised(text) + reset
           + QLatin1Char('\n');
}

void DiffDisplayWidget::addDiffLine(DiffTextView *view, int lineNumber, int style, const QString &text)
{
    view->appendText(diffLine(lineNumber, style, text));
}

void DiffDisplayWidget::addFillers(DiffTextView *view, int count)
{
    if (count <= 0)
        return;
    view->appendText(QString(count, QLatin1Char('\n')));
}

void DiffDisplayWidget::compare(const QStringList &left, const QStringList &right)
{
    m_engine = std::make_unique<DiffEngine>();
    const QList<DiffHunk> hunks = m_engine->compareLines(left, right);
    m_leftLines = left;
    m_rightLines = right;

    for (DiffTextView *view : {m_leftView, m_rightView}) {
        view->clear();
        view->setFollowOutput(false);
        view->beginUpdate();
    }
    if (hunks.isEmpty())
        m_summaryLabel->setText(tr("Files are identical"));
    else if (hunks.size() == 1)
        m_summaryLabel->setText(tr("Files have 1 difference"));
    else
        m_summaryLabel->setText(tr("Files have %1 differences").arg(hunks.size()));

    int i = 1;
    int j = 1;
    int row = 0;
    m_differences.clear();
    m_differenceColours.clear();
    auto leftLine = [&](int style) {
        addDiffLine(m_leftView, i, style, left.at(i - 1));
        ++i;
    };
    auto rightLine = [&](int style) {
        addDiffLine(m_rightView, j, style, right.at(j - 1));
        ++j;
    };
    for (const DiffHunk &hunk : hunks) {
        m_differenceColours.push_back(hunk.kind == 0 ? insertedColour : hunk.kind == 1 ? deletedColour : changedColour);
        while (i < hunk.leftFirst) {
            leftLine(styleEqual);
            ++row;
        }
        while (j < hunk.rightFirst)
            rightLine(styleEqual);
        int first = row;
        if (hunk.kind == 0) {
            while (j <= hunk.rightLast)
                rightLine(styleInserted);
            if (hunk.leftFirst != 0) {
                leftLine(styleEqual);
                ++row;
                first = row;
            }
            const int count = hunk.rightLast - hunk.rightFirst + 1;
            addFillers(m_leftView, count);
            row += count;
        } else if (hunk.kind == 1) {
            while (i <= hunk.leftLast) {
                leftLine(styleDeleted);
                ++row;
            }
            if (hunk.rightFirst != 0) {
                // The anchor faces the last equal line; a filler row follows it.
                m_rightView->appendText(QString::asprintf("% *d \033[%dm", lineNumberWidth, j, styleEqual)
                                        + neutralised(right.at(j - 1)) + QLatin1Char('\n') + reset
                                        + QLatin1Char('\n'));
                ++j;
                addFillers(m_rightView, hunk.leftLast - hunk.leftFirst);
            } else {
                addFillers(m_rightView, hunk.leftLast - hunk.leftFirst + 1);
            }
        } else {
            while (i <= hunk.leftLast && j <= hunk.rightLast) {
                showChangedPair(i, left.at(i - 1), j, right.at(j - 1));
                ++i;
                ++j;
                ++row;
            }
            while (i <= hunk.leftLast) {
                leftLine(styleChanged);
                ++row;
            }
            while (j <= hunk.rightLast)
                rightLine(styleChanged);
            const int leftCount = hunk.leftLast - hunk.leftFirst + 1;
            const int rightCount = hunk.rightLast - hunk.rightFirst + 1;
            const int n = std::max(leftCount, rightCount);
            addFillers(m_leftView, n - leftCount);
            addFillers(m_rightView, n - rightCount);
            row += n - leftCount;
        }
        m_differences.emplace_back(first, row);
    }
    while (i <= left.size())
        leftLine(styleEqual);
    while (j <= right.size())
        rightLine(styleEqual);
    for (DiffTextView *view : {m_leftView, m_rightView})
        view->endUpdate(TextLogWidget::LayoutScrollBars | TextLogWidget::RecomputeWidest | TextLogWidget::ClearSelection);

    m_currentDifference = 0;
    if (!m_differences.empty())
        QTimer::singleShot(0, this, &DiffDisplayWidget::locateDifference);
    else
        emit note(tr("Files are identical"));
}

void DiffDisplayWidget::showChangedPair(int leftNumber, const QString &leftText, int rightNumber,
                                        const QString &rightText)
{
    DiffEngine engine;
    const QList<DiffHunk> hunks = engine.compareCharacters(leftText, rightText);
    QString leftRow;
    QString rightRow;
    int a = 1;
    int b = 1;
    auto copy = [](QString &row, const QString &text, int from, int to) {
        if (to >= from)
            row += DiffDisplayWidget::neutralised(text.mid(from - 1, to - from + 1));
    };
    for (const DiffHunk &hunk : hunks) {
        if (hunk.kind == 0) {
            // An insertion anchors after its left position: the left text up to it is equal.
            copy(leftRow, leftText, a, hunk.leftFirst);
            copy(rightRow, rightText, b, hunk.rightFirst - 1);
            a = hunk.leftFirst + 1;
        } else if (hunk.kind == 1) {
            copy(leftRow, leftText, a, hunk.leftFirst - 1);
            copy(rightRow, rightText, b, hunk.rightFirst);
            b = hunk.rightFirst + 1;
        } else {
            copy(leftRow, leftText, a, hunk.leftFirst - 1);
            copy(rightRow, rightText, b, hunk.rightFirst - 1);
        }
        if (hunk.kind != 0) {
            leftRow += changedMark;
            copy(leftRow, leftText, hunk.leftFirst, hunk.leftLast);
            leftRow += reset;
            a = hunk.leftLast + 1;
        }
        if (hunk.kind != 1) {
            rightRow += changedMark + pinkPaper;
            copy(rightRow, rightText, hunk.rightFirst, hunk.rightLast);
            rightRow += reset + basePaper;
            b = hunk.rightLast + 1;
        }
    }
    copy(leftRow, leftText, a, int(leftText.size()));
    copy(rightRow, rightText, b, int(rightText.size()));
    m_leftView->appendText(QString::asprintf("% *d \033[%dm", lineNumberWidth, leftNumber, styleEqual) + leftRow
                           + reset + QLatin1Char('\n'));
    m_rightView->appendText(QString::asprintf("% *d \033[%dm", lineNumberWidth, rightNumber, styleEqual) + rightRow
                            + reset + QLatin1Char('\n'));
}

void DiffDisplayWidget::locateDifference()
{
    if (m_differences.empty())
        return;
    const auto [first, end] = m_differences[size_t(m_currentDifference)];
    for (DiffTextView *view : {m_leftView, m_rightView}) {
        const QSignalBlocker blocker(view);
        view->setSelection({first, 0}, {end, 0});
        view->setContentsCenterLine((first + end) / 2);
    }
    m_leftView->update();
    m_rightView->update();
    const QColor &colour = m_differenceColours[size_t(m_currentDifference)];
    if (colour == deletedColour)
        emit message(tr("Lines deleted"));
    else if (colour == insertedColour)
        emit message(tr("Lines inserted"));
    else if (colour == changedColour)
        emit message(tr("Lines changed"));
    else
        emit message(QString());
}

void DiffDisplayWidget::nextDifference()
{
    if (m_currentDifference + 1 < int(m_differences.size())) {
        ++m_currentDifference;
        locateDifference();
    } else {
        emit note(tr("No more differences"));
    }
}

void DiffDisplayWidget::prevDifference()
{
    if (m_currentDifference > 0 && !m_differences.empty()) {
        --m_currentDifference;
        locateDifference();
    } else {
        emit note(tr("No previous differences"));
    }
}

// Merging into a middle pane is not settled; without one there is nothing to keep.
void DiffDisplayWidget::keepLeftChange() {}

void DiffDisplayWidget::keepRightChange() {}

void DiffDisplayWidget::layOut(bool sideBySide)
{
    delete layout();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *panes = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    panes->setSpacing(0);
    panes->addWidget(m_leftView);
    panes->addSpacing(15);
    if (m_middleView) {
        if (sideBySide) {
            panes->addWidget(m_middleView);
            panes->addSpacing(15);
            m_middleView->show();
        } else {
            m_middleView->hide();
        }
    }
    panes->addWidget(m_rightView);
    outer->addLayout(panes, 1);
    outer->addSpacing(5);
    auto *legendRow = new QHBoxLayout;
    legendRow->setSpacing(10);
    legendRow->addWidget(m_deletedLabel);
    legendRow->addWidget(m_changedLabel);
    legendRow->addWidget(m_insertedLabel);
    legendRow->addStretch();
    legendRow->addWidget(m_summaryLabel);
    outer->addLayout(legendRow);
    m_leftView->show();
    m_rightView->show();
}

void DiffDisplayWidget::viewSideBySide() { layOut(true); }

void DiffDisplayWidget::viewAboveAndBelow() { layOut(false); }

void DiffDisplayWidget::setContentsPos(int column, int line)
{
    DiffTextView *other = sender() == m_leftView ? m_rightView : m_leftView;
    {
        const QSignalBlocker blocker(other);
        other->setContentsPos(column, line);
    }
    m_leftView->update();
    m_rightView->update();
}

void DiffDisplayWidget::selectionChanged()
{
    DiffTextView *other = sender() == m_leftView ? m_rightView : m_leftView;
    const QSignalBlocker blocker(other);
    other->update();
}
