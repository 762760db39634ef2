#include "target/gui/RangeDialog.h"

#include "kit/KestLineEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

RangeDialog::RangeDialog(QWidget *parent, const QString &title) : KestDialog(parent, QStringLiteral("RangeDialog"), true)
{
    setWindowTitle(title);
    setTitle(title + QStringLiteral(" Target Memory"));
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(6);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    layout->addLayout(grid);
    m_start = new KestLineEdit(mainFrame(), QStringLiteral("start-address:flat"));
    m_length = new KestLineEdit(mainFrame(), QStringLiteral("start-address:flat"));
    auto *startLabel = new QLabel(QStringLiteral("Start Address:"), mainFrame());
    auto *lengthLabel = new QLabel(QStringLiteral("Number of bytes:"), mainFrame());
    startLabel->setBuddy(m_start);
    lengthLabel->setBuddy(m_length);
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(m_start, 0, 1);
    grid->addWidget(lengthLabel, 1, 0);
    grid->addWidget(m_length, 1, 1);
    setButtons(Ok | DefaultButton, Cancel | EscapeButton);
    m_start->setFocus();
}
