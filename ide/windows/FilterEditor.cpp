#include "ide/windows/FilterEditor.h"

#include "kit/KestLineEdit.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "properties/PropertyValue.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FilterEditor::FilterEditor(QWidget *parent, const QStringList &fileTypeFilters, MacroSystem *macros)
    : PropertyEditor(nullptr, parent, QString(), macros)
{
    setCaption(QStringLiteral("Filter"));
    setHeading(QStringLiteral("Set Filter"));
    QFrame *main = mainFrame();
    main->setBackgroundRole(QPalette::Base);
    main->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    m_folder = new QLabel(QStringLiteral("Folder:"), main);
    m_folder->setObjectName(QStringLiteral("filter-editor-folder"));
    m_folder->setTextFormat(Qt::PlainText);
    layout->addWidget(m_folder);
    auto *label = new QLabel(QStringLiteral("&Filter:"), main);
    layout->addWidget(label);
    m_filter = new KestComboBox(true, main, QStringLiteral("FilterEdit:flat"));
    for (const QString &entry : fileTypeFilters)
        if (entry.contains(QLatin1Char('|')))
            m_filter->addItem(entry.section(QLatin1Char('|'), 1));
    m_filter->setInsertPolicy(QComboBox::NoInsert);
    m_filter->setEditText(QString());
    label->setBuddy(m_filter);
    layout->addWidget(m_filter);
    setButtons(int(Ok) | DefaultButton | AcceptButton, int(Cancel) | EscapeButton | RejectButton);
    m_filter->setFocus();
}

void FilterEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    auto *project = dynamic_cast<ProjectPropertyValue *>(value);
    if (project && project->node()) {
        m_folder->setText(QStringLiteral("Folder:  ") + project->node()->displayName());
        m_filter->setEditText(value->value());
    } else {
        m_folder->setText(QStringLiteral("Folder:"));
        m_filter->setEditText(QString());
    }
}

QString FilterEditor::value() const { return m_filter->currentText(); }
