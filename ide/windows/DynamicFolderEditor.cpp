#include "ide/windows/DynamicFolderEditor.h"

#include "core/FilePath.h"
#include "ide/windows/FileSelectorComboBox.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/PropertyClass.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A directory inside the folder's project is kept relative to it, so the solution can move.
QString storedDirectory(ProjectSystem *system, ProjectElement *folder, const QString &directory)
{
    ProjectElement *project = system->projectOf(folder);
    if (!project || !QFileInfo(directory).isAbsolute())
        return directory;
    QString relative;
    if (!relativePath(project->baseDirectory(), directory, relative) || relative.startsWith(QLatin1String("..")))
        return directory;
    return relative.isEmpty() ? QStringLiteral(".") : relative;
}

} // namespace

DynamicFolderEditor::DynamicFolderEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros)
    : PropertyEditor(value, parent, QString(), macros)
{
    setMinimumSize(400, 100);
    setCaption(QStringLiteral("Dynamic Folder"));
    setHeading(QStringLiteral("Set Dynamic Folder Properties"));
    QFrame *main = mainFrame();
    main->setBackgroundRole(QPalette::Base);
    main->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    auto addLabelled = [&](const QString &text, QWidget *field) {
        auto *label = new QLabel(text, main);
        label->setBuddy(field);
        layout->addWidget(label);
        layout->addWidget(field);
    };
    m_directory = new FileSelectorComboBox(true, main, QStringLiteral("DynamicFolderEditorDir:flat"));
    m_directory->searchBox()->setHintText(QStringLiteral("Where to find the files"));
    addLabelled(QStringLiteral("&Source folder:"), m_directory);
    layout->addSpacing(6);
    m_filter = new KestLineEdit(main, QStringLiteral("DynamicFolderEditorFilter:flat"));
    m_filter->setDescription(QStringLiteral("Example: *.c;*.cpp"));
    addLabelled(QStringLiteral("&Filter specification:"), m_filter);
    layout->addSpacing(6);
    m_exclude = new KestLineEdit(main, QStringLiteral("DynamicFolderEditorFilter:flat"));
    m_exclude->setDescription(QStringLiteral("Example: subdirectory;file*.c"));
    addLabelled(QStringLiteral("&Exclude specification:"), m_exclude);
    layout->addSpacing(7);
    m_recurse = new QCheckBox(QStringLiteral("&Recurse into subdirectories"), main);
    layout->addWidget(m_recurse);
    setButtons(int(Ok) | DefaultButton | AcceptButton, int(Cancel) | EscapeButton | RejectButton);
    setPropertyValue(value);
}

ProjectElement *DynamicFolderEditor::folder() const
{
    auto *dynamic = dynamic_cast<DynamicFolderPropertyValue *>(m_value);
    ProjectElement *node = dynamic ? dynamic->node() : nullptr;
    ProjectSystem *system = systemOf(node);
    return system && system->isFolder(node) ? node : nullptr;
}

void DynamicFolderEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    if (ProjectElement *node = folder()) {
        ProjectSystem *system = systemOf(node);
        // As stored, macros unexpanded.
        m_directory->setPath(node->attribute(system->dynamicPathClass()->name()));
        m_filter->setText(node->attribute(system->dynamicFilterClass()->name()));
        m_recurse->setChecked(node->attribute(system->dynamicRecurseClass()->name()) == QLatin1String("Yes"));
        m_exclude->setText(node->attribute(system->dynamicExcludeClass()->name()));
        return;
    }
    m_directory->setPath(QString());
    m_filter->clear();
    m_exclude->clear();
    m_recurse->setChecked(false);
}

void DynamicFolderEditor::accept()
{
    if (ProjectElement *node = folder(); node && m_apply) {
        m_apply(node, m_directory->path(), m_filter->text(), m_recurse->isChecked(), m_exclude->text());
    } else if (node) {
        ProjectSystem *system = systemOf(node);
        system->setDynamicFolderSettings(node, storedDirectory(system, node, m_directory->path()), m_filter->text(),
                                         m_recurse->isChecked(), m_exclude->text());
    }
    // The settings are in the folder already; the caller must not store a value of its own.
    reject();
}

// Never stored: the dialog applies its result itself and closes as cancelled.
QString DynamicFolderEditor::value() const { return QStringLiteral("THIS_SHOULD_NOT_HAPPEN"); }
