#include "ide/search/gui/diff/DiffDocument.h"

#include "ide/search/gui/diff/DiffDisplayWidget.h"
#include "ide/windows/FileSelectorComboBox.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"

#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextStream>

DiffDocument::DiffDocument(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (!name.isEmpty())
        setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    auto *fields = new QHBoxLayout;
    m_leftFileField = new FileSelectorComboBox(false, this, QStringLiteral("diff-file1-line-edit:flat"));
    m_leftFileField->setObjectName(QStringLiteral("diff-file1-line-edit:flat"));
    m_leftFileField->lineEdit()->setPlaceholderText(tr("First file"));
    m_rightFileField = new FileSelectorComboBox(false, this, QStringLiteral("diff-file2-line-edit:flat"));
    m_rightFileField->setObjectName(QStringLiteral("diff-file2-line-edit:flat"));
    m_rightFileField->lineEdit()->setPlaceholderText(tr("Second file"));
    fields->addWidget(m_leftFileField, 10);
    fields->addSpacing(15);
    fields->addWidget(m_rightFileField, 10);
    layout->addLayout(fields);
    m_view = new DiffDisplayWidget(this, QStringLiteral("diff-view"));
    layout->addWidget(m_view, 100);

    setTabOrder(m_leftFileField, m_rightFileField);
    // Installed after the field's own filter, so it sees the key first; with the field's
    // completion list open the key stays the field's, which picks the completion.
    m_leftFileField->lineEdit()->installEventFilter(this);
    m_rightFileField->lineEdit()->installEventFilter(this);
    // Return that picks a file from the completion list moves on as well; a folder picked
    // stays in the field, to be gone into.
    connect(m_leftFileField, &FileSelectorComboBox::fileSelected, this, [this] {
        if (QFileInfo(m_leftFileField->path()).isFile())
            focusRightEdit();
    });
    connect(m_rightFileField, &FileSelectorComboBox::fileSelected, this, [this] {
        if (QFileInfo(m_rightFileField->path()).isFile())
            focusLeftEdit();
    });
    connect(m_view, &DiffDisplayWidget::note, this, &DiffDocument::note);
    connect(m_view, &DiffDisplayWidget::message, this, &DiffDocument::message);
    setFocusProxy(m_leftFileField);
}

bool DiffDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (FileSelectorComboBox *field : {m_leftFileField, m_rightFileField}) {
                if (watched != field->lineEdit() || field->completionList()->isVisible())
                    continue;
                if (field == m_leftFileField)
                    focusRightEdit();
                else
                    focusLeftEdit();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool DiffDocument::readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    lines = stream.readAll().split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    return true;
}

void DiffDocument::setLeftFileName(const QString &name) { m_leftFileField->setPath(name); }

void DiffDocument::setRightFileName(const QString &name) { m_rightFileField->setPath(name); }

void DiffDocument::refresh() { recompare(); }

void DiffDocument::recompare()
{
    const QString leftName = m_leftFileField->path();
    const QString rightName = m_rightFileField->path();
    if (leftName.isEmpty() || rightName.isEmpty())
        return;
    QStringList left;
    QStringList right;
    // A file that cannot be read leaves the view as it was.
    if (!readLines(leftName, left) || !readLines(rightName, right))
        return;
    m_view->compare(left, right);
}

void DiffDocument::nextDifference() { m_view->nextDifference(); }

void DiffDocument::prevDifference() { m_view->prevDifference(); }

void DiffDocument::viewSideBySide() { m_view->viewSideBySide(); }

void DiffDocument::viewAboveAndBelow() { m_view->viewAboveAndBelow(); }

void DiffDocument::swapFiles()
{
    const QString leftName = m_leftFileField->path();
    m_leftFileField->setPath(m_rightFileField->path());
    m_rightFileField->setPath(leftName);
    recompare();
}

void DiffDocument::focusLeftEdit()
{
    m_leftFileField->setFocus();
    recompare();
}

void DiffDocument::focusRightEdit()
{
    m_rightFileField->setFocus();
    recompare();
}
