#include "debugger/gui/VerifyDiffDialog.h"

#include "ide/help/gui/TextView.h"
#include "ide/windows/SimpleTextDiffWidget.h"
#include "objfile/LoadFile.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString oddLine = QStringLiteral("\033[45m");
const QString evenLine = QStringLiteral("\033[47m");

} // namespace

VerifyDiffDialog::VerifyDiffDialog(const QString &leftTitle, const SectionList &left, const QString &rightTitle,
                                   const SectionList &right, int addressDigits, QWidget *parent)
    : QDialog(parent)
{
    build(leftTitle, rightTitle);
    QStringList leftLines;
    QStringList rightLines;
    QString leftName;
    QString rightName;
    dumpSections(left, addressDigits, leftLines, leftName);
    dumpSections(right, addressDigits, rightLines, rightName);
    m_diff->append(leftLines, rightLines);
    fitLines(addressDigits);
}

VerifyDiffDialog::VerifyDiffDialog(const QString &leftTitle, const LoadFileSections &left, const QString &rightTitle,
                                   const LoadFileSections &right, int addressDigits, QWidget *parent)
    : QDialog(parent)
{
    build(leftTitle, rightTitle);
    QStringList leftLines;
    QStringList rightLines;
    QString leftName;
    QString rightName;
    dumpSections(left.program, addressDigits, leftLines, leftName);
    dumpSections(left.eeprom, addressDigits, leftLines, leftName);
    dumpSections(right.program, addressDigits, rightLines, rightName);
    dumpSections(right.eeprom, addressDigits, rightLines, rightName);
    m_diff->append(leftLines, rightLines);
    fitLines(addressDigits);
}

void VerifyDiffDialog::build(const QString &leftTitle, const QString &rightTitle)
{
    auto *layout = new QVBoxLayout(this);
    auto *toolBar = new QToolBar(QStringLiteral("Text Difference Toolbar"), this);
    toolBar->setObjectName(QStringLiteral("text-difference-toolbar"));
    toolBar->layout()->setContentsMargins(1, 1, 1, 1);
    toolBar->layout()->setSpacing(0);
    m_diff = new SimpleTextDiffWidget(leftTitle, rightTitle, this);
    auto action = [&](const QString &text, const QString &tip, const char *name, const QString &status,
                      void (SimpleTextDiffWidget::*slot)()) {
        auto *command = new QAction(text, this);
        command->setToolTip(tip);
        command->setObjectName(QLatin1String(name));
        command->setStatusTip(status);
        connect(command, &QAction::triggered, m_diff, slot);
        toolBar->addAction(command);
    };
    action(QStringLiteral("&Next Difference"), QStringLiteral("Next Difference"), "verify-diff-dialog-next-difference",
           QStringLiteral("Display the next difference."), &SimpleTextDiffWidget::locateNextDifferentLine);
    action(QStringLiteral("&Previous Difference"), QStringLiteral("Previous Difference"),
           "verify-diff-dialog-previous-difference", QStringLiteral("Display the previous difference."),
           &SimpleTextDiffWidget::locatePreviousDifferentLine);
    layout->addWidget(toolBar);
    layout->addWidget(m_diff, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("verify-diff-dialog-buttons"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 480);
}

void VerifyDiffDialog::fitLines(int addressDigits)
{
    // Both dumps show a whole line: the address, its colon and sixteen bytes of three
    // characters, beside the views' scroll bars and margins; never wider than the screen.
    const QFontMetrics metrics(m_diff->rightView()->font());
    const int line = metrics.horizontalAdvance(QString(addressDigits + 1 + 16 * 3 + 2, QLatin1Char('0')));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int wanted = 2 * (line + scrollBar + 24) + 32;
    if (const QScreen *shown = parentWidget() ? parentWidget()->screen() : screen())
        wanted = qMin(wanted, shown->availableGeometry().width() - 32);
    resize(qMax(width(), wanted), height());
}

void VerifyDiffDialog::dumpSections(const SectionList &sections, int addressDigits, QStringList &lines,
                                    QString &previousName)
{
    for (const std::unique_ptr<LoadFileSectionInterface> &section : sections) {
        const char *rawName = section->name();
        const QString name = rawName ? QString::fromLatin1(rawName) : QString();
        if (!name.isEmpty() && name != previousName) {
            lines << QStringLiteral("\033[1;46;37m") + name + QStringLiteral("\33[22;30m");
            previousName = name;
        }
        const uint8_t *bytes = section->data(false);
        const int32_t size = bytes ? section->size() : 0;
        for (int32_t offset = 0, row = 0; offset < size; offset += 16, ++row) {
            QString line = (row % 2 == 0 ? oddLine : evenLine) +
                           QStringLiteral("%1:").arg(section->address() + uint32_t(offset), addressDigits, 16,
                                                     QLatin1Char('0')).toUpper();
            for (int32_t i = offset; i < std::min(size, offset + 16); ++i)
                line += QStringLiteral(" %1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
            lines << line;
        }
        lines << evenLine;
    }
}

QString VerifyDiffDialog::differingText() const
{
    QStringList lines;
    for (int line : m_diff->differingLines())
        lines << TextLogWidget::stripControlSequences(m_diff->rightView()->lineText(line));
    return lines.join(QLatin1Char('|'));
}
