#include "ide/search/gui/diff/DiffDialog.h"

#include "ide/search/gui/diff/DiffDisplayWidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

DiffDialog::DiffDialog(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                       const QStringList &leftLines, const QStringList &rightLines, const QString &heading)
    : KestDialog(parent, QStringLiteral("Diff Dialog"), true, QStringLiteral("Diff Dialog"), QSize(450, 300),
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setCaption(tr("File Difference"));
    setMinimumSize(300, 200);
    if (!heading.isEmpty())
        setTitle(heading);

    auto *layout = new QVBoxLayout(mainFrame());
    auto *titles = new QHBoxLayout;
    m_leftTitle = new QLabel(leftTitle, mainFrame());
    m_leftTitle->setObjectName(QStringLiteral("diff-left-title"));
    m_rightTitle = new QLabel(rightTitle, mainFrame());
    m_rightTitle->setObjectName(QStringLiteral("diff-right-title"));
    titles->addWidget(m_leftTitle, 10);
    titles->addSpacing(15);
    titles->addWidget(m_rightTitle, 10);
    layout->addLayout(titles);
    m_view = new DiffDisplayWidget(mainFrame(), QStringLiteral("diff-view"));
    layout->addWidget(m_view, 100);

    m_view->compare(leftLines, rightLines);

    setButtons(int(Prev) | NoButtonClicked | NotAutoDefault, int(Next) | NoButtonClicked | NotAutoDefault,
               int(Ok) | DefaultButton | AcceptButton | NoButtonClicked);
    connect(button(Prev), &QPushButton::clicked, m_view, &DiffDisplayWidget::prevDifference);
    connect(button(Next), &QPushButton::clicked, m_view, &DiffDisplayWidget::nextDifference);
}

void DiffDialog::run(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                     const QStringList &leftLines, const QStringList &rightLines, const QString &heading)
{
    auto *dialog = new DiffDialog(parent, leftTitle, rightTitle, leftLines, rightLines, heading);
    dialog->exec();
    delete dialog;
}
