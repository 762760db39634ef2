// propertygallery: "editor" shows the property editor of a String project option with its
// macros panel open, "configurations" the Build Configurations dialog of a solution with a
// private configuration, "font" the font dialog and "template-chooser" the template chooser a
// solution load shows for a project that names no template, for property-editor.png,
// configurations.png, font-dialog.png and template-chooser.png.
#include "core/PunctuationProvider.h"
#include "ide/help/gui/FontDialog.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "ide/windows/PropertyValueEditors.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestListView.h"
#include "project/explorer/ConfigurationEditors.h"
#include "project/explorer/ProjectTemplateChooserDialog.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "project/solution/ProjectTemplates.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QFile>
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
    if (mode == QLatin1String("template-chooser")) {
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
