#include "ide/windows/FileSystemLocationEditor.h"

#include "ide/windows/FileSelectorComboBox.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QGridLayout>
#include <QLabel>

FileSystemLocationEditor::FileSystemLocationEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros,
                                                   const QStringList &replaceMacros)
    : PropertyEditor(value, parent, QString(), macros), m_replaceMacros(replaceMacros)
{
    rebuild(true);
    // The buttons come after the body and the default one takes the focus as it is made: the
    // field is where the user types.
    if (m_selector)
        m_selector->setFocus();
}

void FileSystemLocationEditor::buildEditor(QGridLayout *grid, int row)
{
    m_selector = new FileSystemLocationSelectorComboBox(m_value, mainFrame(), macroSystem(), m_replaceMacros);
    m_selector->setObjectName(QStringLiteral("file-system-location-selector"));
    m_selector->setMinimumWidth(480);
    if (m_value)
        m_selector->setPath(m_value->value());
    connect(m_selector, &FileSelectorComboBox::fileSelected, this, &QDialog::accept);
    auto *label = new QLabel(m_value ? m_value->propertyClass()->shortText() + QLatin1Char(':') : QString(),
                             mainFrame());
    label->setTextFormat(Qt::PlainText);
    grid->addWidget(label, row, 0, 1, 2);
    grid->addWidget(m_selector, row + 1, 0, 1, 2);
    m_selector->setFocus();
}

QString FileSystemLocationEditor::value() const { return m_selector->shownPath(); }
