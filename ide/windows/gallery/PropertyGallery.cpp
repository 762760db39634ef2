// propertygallery: "editor" shows the property editor of a String project option with its
// macros panel open, "configurations" the Build Configurations dialog of a solution with a
// private configuration, "font" the font dialog and "template-chooser" the template chooser a
// solution load shows for a project that names no template, "dynamic-folder" the editor of a
// dynamic folder's settings filled from the folder, "path-map" the session's file map list in a
// dialog of its own, for property-editor.png, configurations.png, font-dialog.png,
// template-chooser.png, dynamic-folder.png and path-map.png.
#include "core/PunctuationProvider.h"
#include "ide/help/gui/FontDialog.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/windows/DynamicFolderEditor.h"
#include "ide/windows/PropertyValueEditors.h"
#include "kit/KestDialog.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestListView.h"
#include "project/explorer/ConfigurationEditors.h"
#include "project/explorer/PathMapEdit.h"
#include "project/explorer/ProjectTemplateChooserDialog.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "project/solution/ProjectTemplates.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVBoxLayout>
#include <QTreeWidget>

#include <memory>

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("editor");
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    ProjectSystem projects;
    auto *solution = new ProjectElement(QStringLiteral("solution"));
    solution->setName(QStringLiteral("BlinkLib"));
    solution->setLocation(gallery.home.filePath(QStringLiteral("blinklib.kxp")));
    projects.setRoot(solution);
    for (const char *name : {"Common", "Debug", "Release", "Shared"})
        projects.newConfigurationElement(solution, QString::fromUtf8(name));
    solution->findConfiguration(QStringLiteral("Shared"))->setAttribute(QStringLiteral("hidden"), QStringLiteral("Yes"));
    projects.setInheritedConfigurations(solution, QStringLiteral("Debug"), {QStringLiteral("Shared")});
    auto *project = new ProjectElement(QStringLiteral("project"));
    project->setName(QStringLiteral("Blink"));
    solution->addChild(project);
    projects.newConfigurationElement(project, QStringLiteral("Common"));
    projects.mapProjectInformation(nullptr);
    MacroSystem macros;
    macros.addSystemMacro(QStringLiteral("KestDir"), QStringLiteral("/opt/tarvex"), QStringLiteral("installation"));
    macros.addSystemMacro(QStringLiteral("HostOS"), QStringLiteral("linux"), QStringLiteral("host"));

    std::unique_ptr<QWidget> window;
    PropertyClass defines(QStringLiteral("c_preprocessor_definitions"), PropertyClass::String, QString(),
                          QStringLiteral("Preprocessor Options"), QStringLiteral("Preprocessor Definitions"),
                          QStringLiteral("Specifies one or more preprocessor definitions."));
    ProjectPropertyValue value(&defines, QStringLiteral("Debug"), project);
    std::unique_ptr<ProjectTemplates> templates;
    std::unique_ptr<DynamicFolderPropertyValue> folderValue;
    if (mode == QLatin1String("dynamic-folder")) {
        QDir(gallery.home.path()).mkpath(QStringLiteral("drivers/old"));
        auto *folder = new ProjectElement(QStringLiteral("folder"));
        folder->setName(QStringLiteral("Drivers"));
        folder->setAttribute(QStringLiteral("path"), QStringLiteral("drivers"));
        folder->setAttribute(QStringLiteral("filter"), QStringLiteral("*.c;*.h;*.s"));
        folder->setAttribute(QStringLiteral("recurse"), QStringLiteral("Yes"));
        folder->setAttribute(QStringLiteral("exclude"), QStringLiteral("old;*_test.c"));
        project->addChild(folder);
        folderValue = std::make_unique<DynamicFolderPropertyValue>(projects.dynamicPathClass(), folder);
        auto *editor = new DynamicFolderEditor(folderValue.get(), nullptr, &macros);
        editor->setObjectName(QStringLiteral("dynamic-folder"));
        window.reset(editor);
    } else if (mode == QLatin1String("path-map")) {
        PathMap map;
        map.add(QStringLiteral("/build/ci/blink/src/main.c"), QStringLiteral("/home/dev/blink/src/main.c"), true);
        map.add(QStringLiteral("/build/vendor/lib/delay.c"), QStringLiteral("/home/dev/shared/lib/delay.c"), true);
        map.add(QStringLiteral("/build/ci/blink/src/board.h"), QStringLiteral("/home/dev/blink/src/board.h"), false);
        map.add(QStringLiteral("/build/ci/startup/crt0.s"), QString(), false);
        auto *dialog = new KestDialog(nullptr, QStringLiteral("path-map"), true);
        dialog->setCaption(QStringLiteral("Debug Search Paths"));
        dialog->setTitle(QStringLiteral("Project Session File Map"));
        auto *layout = new QVBoxLayout(dialog->mainFrame());
        layout->setContentsMargins(20, 20, 20, 20);
        auto *label = new QLabel(QStringLiteral("Project Session File &Map:"), dialog->mainFrame());
        auto *edit = new PathMapEdit(map, dialog->mainFrame(), QStringLiteral("path-map-edit"));
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        dialog->setButtons(int(KestDialog::Ok) | KestDialog::DefaultButton | KestDialog::AcceptButton,
                           int(KestDialog::Cancel) | KestDialog::EscapeButton | KestDialog::RejectButton);
        dialog->resize(640, 360);
        for (int column = 0; column < 3; ++column)
            edit->resizeColumnToContents(column);
        edit->setCurrentItem(edit->topLevelItem(0));
        window.reset(dialog);
    } else if (mode == QLatin1String("template-chooser")) {
        QFile file(gallery.home.filePath(QStringLiteral("project_templates.xml")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("<projects>"
                   "<project template_name=\"Executable\" type=\"Executable\" description=\"A C or assembly program for the MSP430\"/>"
                   "<project template_name=\"Library\" type=\"Library\" description=\"An archive of object files for other projects to link\"/>"
                   "<project template_name=\"Blinky\" type=\"Executable\" description=\"Blinks the board's LED through the delay library\"/>"
                   "<project template_name=\"Externally Built Executable\" type=\"Externally Built Executable\" description=\"A program that another build makes, for debugging\"/>"
                   "<project template_name=\"Staged Project\" type=\"Staged\" description=\"Runs commands of its own in stages\"/>"
                   "</projects>");
        file.close();
        templates = std::make_unique<ProjectTemplates>(file.fileName());
        // The IDE's own punctuation: the matches read "name — description".
        sharedPunctuationProvider().setTypographic(1);
        window = std::make_unique<ProjectTemplateChooserDialog>(nullptr, templates.get(), QStringLiteral("Blink"),
                                                                QString(), templates->projectTemplateNames());
    } else if (mode == QLatin1String("font")) {
        auto *dialog = new FontDialog(nullptr, QStringLiteral("font-dialog"), false, true);
        dialog->setFont(defaultFixedFont(10));
        window.reset(dialog);
    } else if (mode == QLatin1String("configurations")) {
        auto *editor = new ConfigurationEditor(nullptr, &projects);
        editor->setSolution(solution);
        editor->setObjectName(QStringLiteral("configurations-dialog"));
        editor->list()->setCurrentItem(editor->publicGroup()->child(1));
        editor->publicGroup()->child(1)->setExpanded(true);
        window.reset(editor);
    } else {
        auto *editor = new StringEditor(&value, nullptr, QStringLiteral("property-editor"), &macros);
        editor->extensionPanel()->reveal();
        window.reset(editor);
    }
    return gallery.run(window.get());
}
