#include "ide/windows/FileSelectorPathField.h"

#include "ide/windows/FileSelectorComboBox.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"

FileSelectorPathField::FileSelectorPathField(bool directoryMode, QWidget *parent, const QString &name)
    : m_selector(new FileSelectorComboBox(directoryMode, parent, name))
{
}

QWidget *FileSelectorPathField::widget() const { return m_selector; }

QString FileSelectorPathField::path() const { return m_selector->path(); }

void FileSelectorPathField::setPath(const QString &text)
{
    QLineEdit *edit = m_selector->lineEdit();
    const bool blocked = edit && edit->blockSignals(true);
    m_selector->setPath(text);
    if (edit)
        edit->blockSignals(blocked);
}

bool FileSelectorPathField::isEdited() const { return m_selector->isEdited(); }

void FileSelectorPathField::setHintText(const QString &text)
{
    if (SearchBox *search = m_selector->searchBox())
        search->setHintText(text);
}

QLineEdit *FileSelectorPathField::lineEdit() const { return m_selector->lineEdit(); }
