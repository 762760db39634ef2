// The sample solution a shell gallery shows: copied into the gallery's throw-away directory, so
// that builds write their outputs there, and loaded with the macros and the MSP430 flavour; and
// the main window over one of its projects, as the galleries show it.
#pragma once

#include "core/ApplicationPaths.h"
#include "ide/shell/BuildController.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "properties/MacroSystem.h"
#include "target/MSP430ProjectSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <initializer_list>

class GallerySolution {
public:
    // example: the folder under examples/; files: the solution's files, relative to it.
    GallerySolution(const QTemporaryDir &home, const char *example, const char *solution,
                    std::initializer_list<const char *> files)
    {
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/") + QLatin1String(example);
        for (const char *name : files) {
            const QString target = home.filePath(QLatin1String(name));
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(source + u'/' + QLatin1String(name), target);
        }
        setMacroSystem(&m_macros);
        defineSystemMacros(installationDirectory());
        definePackageDirectoryMacros(home.filePath(QStringLiteral("packages")));
        setProjectSystem(&m_system);
        m_system.expandTemplatedProjects(home.filePath(QLatin1String(solution)), nullptr, nullptr, nullptr);
        MSP430ProjectSystem::upgradeElement(m_system.root());
    }
    GallerySolution(const GallerySolution &) = delete;
    GallerySolution &operator=(const GallerySolution &) = delete;
    ~GallerySolution()
    {
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }

    ProjectElement *project(const char *name) { return m_system.findProject(m_system.root(), QLatin1String(name)); }

private:
    MacroSystem m_macros;
    MSP430ProjectSystem m_system{QString(), QStringList()};
};

// The window built and shown with the project active in its "Debug" configuration.
inline void showGalleryWindow(TestKestWindow &window, ProjectElement *project, int width, int height)
{
    window.buildUserInterface();
    window.connectActions();
    window.setUpLayout();
    window.buildController().createBuilders();
    window.activeProjectChanged(project);
    window.setBuildConfiguration(QStringLiteral("Debug"));
    window.resize(width, height);
    window.show();
    window.setDisplayEnabled(true);
    window.refreshState();
}
