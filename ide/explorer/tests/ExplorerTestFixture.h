// What the explorer window's tests share: the application, the command descriptions and the
// settings of a test run, a copy of examples/blinklib in a directory of the test's own (more
// examples when asked), the project system that opens it, and the helpers that change the
// settings and find rows and files. Each test class makes its window, and the host it needs,
// after this set-up and lets them go before this tear-down.
#pragma once

#include "ide/commands/GUIBuilder.h"
#include "ide/explorer/ProjectWindow.h"
#include "ide/shell/ShellContext.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectSystem.h"
#include "project/model/StandardProjectSystem.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

template <class System = StandardProjectSystem>
class ExplorerTestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml"));
        env = std::make_unique<KitSettings>();
        ASSERT_TRUE(work.isValid());
        copyExample("blinklib");
    }
    void TearDown() override
    {
        system.closeSolution();
        if (macrosInstalled)
            setMacroSystem(previousMacros);
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }

    // examples/NAME copied into the test's directory.
    void copyExample(const char *name)
    {
        QProcess copy;
        copy.start(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral("--"),
                                          QStringLiteral(TARVEX_SOURCE_DIR "/examples/") + QLatin1String(name),
                                          work.path()});
        ASSERT_TRUE(copy.waitForFinished());
    }
    // The tree expands the names it stores with the run's registry, as in the IDE: the test's
    // macros are the run's until the tear-down.
    void installMacros()
    {
        previousMacros = macroSystem();
        setMacroSystem(&macros);
        macrosInstalled = true;
    }
    // What the window is handed: the test's settings and project system, and its macros.
    ShellContext context(bool withMacros = false)
    {
        ShellContext made;
        EnvironmentSettings *settings = env->settings.get();
        ProjectSystem *projects = &system;
        made.settings = [settings] { return settings; };
        made.projects = [projects] { return projects; };
        if (withMacros) {
            MacroSystem *macroTable = &macros;
            made.macros = [macroTable] { return macroTable; };
        }
        return made;
    }
    // The copy's solution read into the project system and shown in the window.
    void openSolution(ProjectWindow *window, const QString &file)
    {
        system.expandTemplatedProjects(file, nullptr, nullptr, nullptr);
        ASSERT_TRUE(system.hasSolution());
        window->showSolution();
    }

    void setting(const char *key, const QString &value)
    {
        PropertyValue *found = env->settings->findSetting(QLatin1String(key));
        ASSERT_NE(found, nullptr) << key;
        found->setValue(value);
    }
    QString settingText(const char *key) { return env->settings->findSetting(QLatin1String(key))->value(); }
    QString path(const char *relative) const { return QDir::cleanPath(work.filePath(QLatin1String(relative))); }
    ProjectItem *item(const QStringList &names) { return explorer()->findItemByNamePath(names); }
    // The test's window.
    virtual ProjectWindow *explorer() const = 0;

    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    QTemporaryDir work;
    MacroSystem macros;
    MacroSystem *previousMacros = nullptr;
    bool macrosInstalled = false;
    System system = makeSystem();

private:
    static System makeSystem()
    {
        if constexpr (std::is_same_v<System, StandardProjectSystem>)
            return System(QString(), QStringList(), QString());
        else
            return System();
    }
};
