#include "project/explorer/PropertyEditor.h"

#include "ide/help/gui/FontDialog.h"
#include "kit/KestListViewItem.h"
#include "kit/KitHost.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestLabel.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const char *const kFloatingPointFormatSetting = "Environment/Debugger/Floating Point Format Display";

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

PropertyEditor::PropertyEditor(PropertyValue *value, QWidget *parent, const QString &name, MacroSystem *macros)
    : KestDialog(parent, name, true, QString(), QSize(-1, -1),
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
      m_value(value), m_macros(macros)
{
}

void PropertyEditor::buildEditor(QGridLayout *, int) {}

void PropertyEditor::setHeading(const QString &text)
{
    setTitle(text);
    if (MessageBoxTitleLabel *label = titleLabel())
        label->setMinimumWidth(450);
}

QString PropertyEditor::macroText() const
{
    MacroMap merged;
    if (m_macros)
        merged = MacroSystem::mergeMacroMaps(m_macros->systemMacros(), m_macros->globalMacros());
    if (auto *project = dynamic_cast<ProjectPropertyValue *>(m_value))
        if (ProjectSystem *system = systemOf(project->node()))
            merged = MacroSystem::mergeMacroMaps(merged, system->macroValues(project->node(), project->configuration()));
    QString text;
    for (auto it = merged.cbegin(); it != merged.cend(); ++it)
        text += QStringLiteral("$(") + it.key() + QStringLiteral(")=") + it.value() + QLatin1Char('\n');
    return text;
}

void PropertyEditor::rebuild(bool showMacros)
{
    setCaption(QStringLiteral("Property Editor"));
    mainLayout()->setSizeConstraint(QLayout::SetFixedSize);
    setHeading(m_value ? QStringLiteral("Set %1").arg(m_value->propertyClass()->shortText())
                       : QStringLiteral("Set Property"));

    QFrame *main = mainFrame();
    main->setBackgroundRole(QPalette::Base);
    main->setAutoFillBackground(true);
    auto *body = new QVBoxLayout(main);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(20, 20, 20, 20);
    m_grid->setSpacing(8);
    m_grid->setColumnStretch(0, 0);
    m_grid->setColumnStretch(1, 100);
    body->addLayout(m_grid);

    int row = 0;
    auto *project = dynamic_cast<ProjectPropertyValue *>(m_value);
    if (project && project->node()) {
        ProjectElement *node = project->node();
        const QString kind = node->kindLabel();
        m_grid->addWidget(plainLabel(kind.isEmpty() ? QString() : kind + QLatin1Char(':'), main), 0, 0);
        m_grid->addWidget(plainLabel(node->displayName(), main), 0, 1);
        m_grid->addWidget(plainLabel(QStringLiteral("Configuration:"), main), 1, 0);
        m_grid->addWidget(plainLabel(project->configuration(), main), 1, 1);
        row = 2;
    }
    buildEditor(m_grid, row);

    if (showMacros && project) {
        DisclosurePanel *panel = extensionPanel();
        panel->disclosureWidget()->setText(QStringLiteral("Show Macros:"));
        panel->contentLayout()->setContentsMargins(20, 20, 20, 20);
        panel->contentLayout()->setSpacing(8);
        m_macroView = new QTextEdit(panel->contentFrame());
        m_macroView->setObjectName(QStringLiteral("property-editor-macros"));
        m_macroView->setReadOnly(true);
        m_macroView->setAcceptRichText(false);
        m_macroView->setLineWrapMode(QTextEdit::NoWrap);
        m_macroView->setMinimumHeight(100);
        m_macroView->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_macroView->setLineWidth(1);
        m_macroView->setPlainText(macroText());
        panel->contentLayout()->addWidget(m_macroView);
        body->addWidget(panel);
    }
    setButtons(int(Ok) | DefaultButton | AcceptButton, int(Cancel) | EscapeButton | RejectButton);
    addDescription();
}

void PropertyEditor::addDescription()
{
    if (!m_value || m_value->propertyClass()->longText().isEmpty())
        return;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(11, 11, 11, 11);
    row->setSpacing(0);
    QLabel *label = plainLabel(m_value->propertyClass()->longText(), mainFrame());
    label->setObjectName(QStringLiteral("property-editor-description"));
    label->setWordWrap(true);
    row->addWidget(label);
    static_cast<QVBoxLayout *>(mainFrame()->layout())->addLayout(row);
}

bool PropertyEditor::toggleCheckItem(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<KestListViewItem *>(item);
    if (!row || !row->isCheckable() || row->isDisabled())
        return false;
    row->setChecked(!row->isChecked());
    return true;
}

QString colorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("Automatic");
}

bool isDialogOnlyProperty(const PropertyClass *propertyClass, ProjectSystem *projects)
{
    if (!propertyClass)
        return false;
    if (propertyClass->name() == QLatin1String(kFloatingPointFormatSetting))
        return true;
    if (!projects)
        return false;
    for (const PropertyClass *own :
         {projects->findPropertyClass(QStringLiteral("project_dependencies")), projects->batchBuildConfigurationsClass(),
          projects->findPropertyClass(QStringLiteral("inherited_configurations")), projects->folderFilterClass(),
          projects->dynamicPathClass(), projects->dynamicFilterClass(), projects->dynamicRecurseClass(),
          projects->dynamicExcludeClass()})
        if (own && own == propertyClass)
            return true;
    return false;
}

QString runPropertyEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros, bool *accepted)
{
    bool ok = false;
    QString text;
    if (accepted)
        *accepted = false;
    if (!value || !value->propertyClass() || value->isReadOnly())
        return text;
    const PropertyClass *propertyClass = value->propertyClass();
    auto *project = dynamic_cast<ProjectPropertyValue *>(value);
    ProjectSystem *projects = project ? systemOf(project->node()) : nullptr;
    PropertyEditor *editor = createPropertyEditor(parent, propertyClass, projects, macros);
    if (!editor) {
        switch (propertyClass->type()) {
        case PropertyClass::Color: {
            // Named after the property, so scripts and tests can tell which colour is being chosen.
            QColorDialog dialog(value->toColor(), parent);
            dialog.setObjectName(propertyClass->shortText());
            dialog.setWindowTitle(QStringLiteral("Select color"));
            const QColor chosen = dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
            text = colorText(chosen);
            ok = chosen.isValid();
            if (accepted)
                *accepted = ok;
            return text;
        }
        case PropertyClass::Font:
        case PropertyClass::FixedPitchFont: {
            const QFont initial = value->toFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
            const QFont chosen = FontDialog::getFont(&ok, initial, propertyClass->type() == PropertyClass::FixedPitchFont,
                                                     parent, propertyClass->shortText());
            if (accepted)
                *accepted = ok;
            return ok ? chosen.toString() : QString();
        }
        case PropertyClass::DirPathList:
        case PropertyClass::Custom:
            return text;
        default:
            break;
        }
        const KitHost *host = kitHostOf(parent);
        if (host && host->propertyEditorFactory())
            editor = dynamic_cast<PropertyEditor *>(host->propertyEditorFactory()(value, parent));
        if (!editor)
            return text;
    }
    editor->setPropertyValue(value);
    ok = editor->exec() == QDialog::Accepted;
    text = editor->value();
    delete editor;
    if (accepted)
        *accepted = ok;
    return text;
}

PropertyEditorDelegate::PropertyEditorDelegate(PropertyValue *value, QObject *parent, MacroSystem *macros)
    : QObject(parent), m_clone(value ? value->clone() : nullptr), m_ownsClone(m_clone && m_clone != value),
      m_macros(macros)
{
    if (!m_clone) {
        m_clone = value;
        m_ownsClone = false;
    }
}

PropertyEditorDelegate::~PropertyEditorDelegate()
{
    if (m_ownsClone)
        delete m_clone;
}

void PropertyEditorDelegate::editProperty()
{
    bool accepted = false;
    const QString text = runPropertyEditor(m_clone, qobject_cast<QWidget *>(parent()), m_macros, &accepted);
    if (accepted && m_clone)
        m_clone->setValue(text);
}
