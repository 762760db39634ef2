#include "ide/windows/PropertyValueEditors.h"

#include "core/HSerialLink.h"
#include "ide/windows/DynamicFolderEditor.h"
#include "ide/windows/FileSystemLocationEditor.h"
#include "ide/windows/FilterEditor.h"
#include "ide/windows/TargetSelectionWidget.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListBox.h"
#include "kit/TextBlock.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/EscapedList.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <limits>

namespace {

QString rowLabel(const PropertyValue *value)
{
    return value ? value->propertyClass()->shortText() + QLatin1Char(':') : QString();
}

} // namespace

IntegerEditor::IntegerEditor(PropertyValue *value, QWidget *parent, const QString &name, MacroSystem *macros)
    : PropertyEditor(value, parent, name, macros)
{
    rebuild(false);
}

void IntegerEditor::buildEditor(QGridLayout *grid, int row)
{
    m_spin = new QSpinBox(mainFrame());
    m_spin->setObjectName(QStringLiteral("integer-spin-box"));
    m_spin->setMinimumWidth(130);
    const PropertyClass *propertyClass = m_value ? m_value->propertyClass() : nullptr;
    if (propertyClass && propertyClass->type() == PropertyClass::IntegerRange)
        m_spin->setRange(propertyClass->minimum(), propertyClass->maximum());
    else
        m_spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_spin->setSingleStep(1);
    if (propertyClass && !propertyClass->suffix().isEmpty())
        m_spin->setSuffix(QLatin1Char(' ') + propertyClass->suffix());
    if (propertyClass && !propertyClass->specialValue().isEmpty())
        m_spin->setSpecialValueText(propertyClass->specialValue());
    if (m_value)
        m_spin->setValue(m_value->toInt());
    grid->addWidget(new QLabel(rowLabel(m_value), mainFrame()), row, 0);
    grid->addWidget(m_spin, row, 1);
}

QString IntegerEditor::value() const { return QString::number(m_spin->value()); }

StringEditor::StringEditor(PropertyValue *value, QWidget *parent, const QString &name, MacroSystem *macros)
    : PropertyEditor(value, parent, name, macros)
{
    rebuild(true);
}

void StringEditor::buildEditor(QGridLayout *grid, int row)
{
    m_edit = new KestLineEdit(mainFrame(), QStringLiteral("property-edit:flat"));
    m_edit->setMinimumWidth(300);
    if (m_value)
        m_edit->setText(m_value->value());
    grid->addWidget(new QLabel(rowLabel(m_value), mainFrame()), row, 0);
    grid->addWidget(m_edit, row, 1);
    m_edit->setFocus();
}

QString StringEditor::value() const { return m_edit->text(); }

StringListPropertyEditor::StringListPropertyEditor(PropertyValue *value, QWidget *parent, const QString &name,
                                                   MacroSystem *macros)
    : StringListPropertyEditor(value, parent, name, macros, true)
{
}

StringListPropertyEditor::StringListPropertyEditor(PropertyValue *value, QWidget *parent, const QString &name,
                                                   MacroSystem *macros, bool showMacros)
    : PropertyEditor(value, parent, name, macros)
{
    rebuild(showMacros);
    if (m_list)
        m_list->editor()->setFocus();
}

QStringList StringListPropertyEditor::initialLines() const
{
    return m_value ? m_value->toStringList() : QStringList();
}

void StringListPropertyEditor::buildEditor(QGridLayout *grid, int row)
{
    m_list = new QPathListEdit(mainFrame());
    m_list->setObjectName(QStringLiteral("string-list-edit"));
    grid->addWidget(new QLabel(rowLabel(m_value), mainFrame()), row, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(m_list, row + 1, 0, 1, 2);
    m_list->setPaths(initialLines());
}

QString StringListPropertyEditor::value() const { return joinEscapedList(m_list->paths()); }

JavaScriptPropertyEditor::JavaScriptPropertyEditor(PropertyValue *value, QWidget *parent, const QString &name,
                                                   MacroSystem *macros)
    : StringListPropertyEditor(value, parent, name, macros, false)
{
    // The base filled the list before this part existed; a script is read by its own lines.
    if (m_list)
        m_list->editor()->setPlainText(initialLines().join(QLatin1Char('\n')));
}

// A script keeps its semicolons and backslashes: it is read by lines, not as an escaped list.
QStringList JavaScriptPropertyEditor::initialLines() const
{
    return m_value ? m_value->value().split(QLatin1Char('\n')) : QStringList();
}

QString JavaScriptPropertyEditor::value() const { return m_list->editor()->toPlainText(); }

EnumerationEditor::EnumerationEditor(PropertyValue *value, QWidget *parent, const QString &name, MacroSystem *macros)
    : PropertyEditor(value, parent, name, macros)
{
    rebuild(false);
}

void EnumerationEditor::buildEditor(QGridLayout *grid, int row)
{
    const PropertyClass *propertyClass = m_value ? m_value->propertyClass() : nullptr;
    const bool editable = propertyClass && propertyClass->editableEnumeration();
    m_combo = new KestComboBox(editable, mainFrame(), QStringLiteral("enumeration-combo:flat"));
    m_combo->setMinimumWidth(130);
    if (propertyClass)
        m_combo->addItems(propertyClass->enumerates());
    if (m_value) {
        const int index = m_value->toInt();
        if (index >= 0 && index < m_combo->count())
            m_combo->setCurrentIndex(index);
        else if (editable)
            m_combo->setEditText(m_value->value());
    }
    if (!editable)
        m_combo->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(new QLabel(rowLabel(m_value), mainFrame()), row, 0);
    grid->addWidget(m_combo, row, 1);
}

QString EnumerationEditor::value() const { return m_combo->currentText(); }

ExtendedEnumerationEditor::ExtendedEnumerationEditor(PropertyValue *value, QWidget *parent, const QString &name,
                                                     MacroSystem *macros)
    : PropertyEditor(value, parent, name, macros)
{
    rebuild(false);
    if (m_chooser) {
        connect(m_chooser, &TargetSelectionWidget::selected, this, [this] { accept(); });
        connect(m_chooser->list(), &QListWidget::currentRowChanged, this,
                &ExtendedEnumerationEditor::listBoxCurrentChanged);
        m_chooser->filterChoices(m_value ? m_value->value() : QString());
        listBoxCurrentChanged(m_chooser->list()->currentRow());
        m_chooser->setFocus();
    }
}

void ExtendedEnumerationEditor::buildEditor(QGridLayout *grid, int row)
{
    const PropertyClass *propertyClass = m_value ? m_value->propertyClass() : nullptr;
    const QStringList texts = propertyClass ? propertyClass->enumerates() : QStringList();
    const QStringList groups = propertyClass ? propertyClass->categories() : QStringList();
    m_chooser = new TargetSelectionWidget(false, false, false, texts, groups, mainFrame(),
                                          QStringLiteral("extended-enumeration-chooser"));
    m_chooser->setMinimumWidth(500);
    grid->addWidget(new QLabel(rowLabel(m_value), mainFrame()), row, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_chooser, row + 1, 0, 1, 2);
    grid->setRowStretch(row + 1, 100);
}

void ExtendedEnumerationEditor::listBoxCurrentChanged(int index)
{
    if (QPushButton *ok = button(Ok))
        ok->setEnabled(index >= 0 && !m_chooser->isTitle(index));
}

void ExtendedEnumerationEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QPushButton *ok = button(Ok); ok && ok->isEnabled())
            accept();
        return;
    }
    PropertyEditor::keyPressEvent(event);
}

QString ExtendedEnumerationEditor::value() const { return m_chooser->currentText(); }

COMPortEditor::COMPortEditor(PropertyValue *value, QWidget *parent, const QString &name, MacroSystem *macros)
    : PropertyEditor(value, parent, name, macros)
{
    rebuild(false);
}

void COMPortEditor::buildEditor(QGridLayout *grid, int row)
{
    m_combo = new KestComboBox(true, mainFrame(), QStringLiteral("enumeration-combo:flat"));
    m_combo->setMinimumWidth(130);
    for (const std::string &port : listSerialPorts())
        m_combo->addItem(QString::fromStdString(port));
    if (m_value) {
        const QString stored = m_value->value();
        int index = -1;
        for (int i = 0; i < m_combo->count() && index < 0; ++i)
            if (portName(m_combo->itemText(i)) == stored)
                index = i;
        if (index >= 0)
            m_combo->setCurrentIndex(index);
        else
            m_combo->setEditText(stored);
    }
    grid->addWidget(m_combo, row, 1);
}

QString COMPortEditor::portName(const QString &entry)
{
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    const qsizetype close = open < 0 ? -1 : entry.indexOf(QLatin1Char(')'), open);
    return close < 0 ? entry : entry.mid(open + 1, close - open - 1);
}

QString COMPortEditor::value() const { return portName(m_combo->currentText()); }

PropertyEditor *makePropertyValueEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros)
{
    PropertyEditorServices services;
    services.macros = macros;
    return makePropertyValueEditor(value, parent, services);
}

PropertyEditor *makePropertyValueEditor(PropertyValue *value, QWidget *parent, const PropertyEditorServices &services)
{
    if (!value || !value->propertyClass())
        return nullptr;
    MacroSystem *macros = services.macros;
    const PropertyClass *propertyClass = value->propertyClass();
    // By class object first: the folder's "filter" and the dynamic folder's differ.
    ProjectElement *node = nullptr;
    if (auto *project = dynamic_cast<ProjectPropertyValue *>(value))
        node = project->node();
    else if (auto *dynamic = dynamic_cast<DynamicFolderPropertyValue *>(value))
        node = dynamic->node();
    if (ProjectSystem *projects = systemOf(node)) {
        if (propertyClass == projects->folderFilterClass())
            return new FilterEditor(parent, services.fileTypeFilters, macros);
        for (const PropertyClass *dynamicClass : {projects->dynamicPathClass(), projects->dynamicFilterClass(),
                                                  projects->dynamicRecurseClass(), projects->dynamicExcludeClass()})
            if (dynamicClass && propertyClass == dynamicClass) {
                auto *editor = new DynamicFolderEditor(value, parent, macros);
                editor->setApply(services.dynamicFolderApply);
                return editor;
            }
    }
    switch (propertyClass->type()) {
    case PropertyClass::Boolean:
    case PropertyClass::Enumeration:
        if (!propertyClass->categories().isEmpty())
            return new ExtendedEnumerationEditor(value, parent, QString(), macros);
        return new EnumerationEditor(value, parent, QString(), macros);
    case PropertyClass::Integer:
    case PropertyClass::IntegerRange:
        return new IntegerEditor(value, parent, QString(), macros);
    case PropertyClass::IntegerHex:
    case PropertyClass::String:
        return new StringEditor(value, parent, QString(), macros);
    case PropertyClass::FileName:
    case PropertyClass::ProjFileName:
    case PropertyClass::DirPath:
        return new FileSystemLocationEditor(value, parent, macros, services.replaceMacros);
    case PropertyClass::StringList:
        return new StringListPropertyEditor(value, parent, QString(), macros);
    case PropertyClass::JavaScript:
    case PropertyClass::Commands:
        return new JavaScriptPropertyEditor(value, parent, QString(), macros);
    case PropertyClass::COMPort:
        return new COMPortEditor(value, parent, QString(), macros);
    default:
        return nullptr;
    }
}
