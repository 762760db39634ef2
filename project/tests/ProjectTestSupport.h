// Shared fixture of the project model tests: a project system installed as the run's one,
// and a small solution tree built in memory.
#pragma once

#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

class ProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "project_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = makeSystem();
        setProjectSystem(system.get());
        solution = new ProjectElement(QStringLiteral("solution"));
        solution->setLocation(QStringLiteral("/sol/app.kxp"));
        system->setRoot(solution);
        for (const char *name : {"Common", "Debug", "Release", "Flash"})
            system->newConfigurationElement(solution, QString::fromUtf8(name));
        project = add(solution, "project", "P");
        system->newConfigurationElement(project, QStringLiteral("Common"));
        folder = add(project, "folder", "src");
        file = add(folder, "file", "");
        file->setFileName(QStringLiteral("src/a.c"));
    }

    // A fixture that needs a toolchain flavour's answers gives its own system here.
    virtual std::unique_ptr<ProjectSystem> makeSystem() { return std::make_unique<ProjectSystem>(); }

    void TearDown() override
    {
        system->closeSolution();
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
        macros.reset();
    }

    ProjectElement *add(ProjectElement *parent, const char *tag, const char *name)
    {
        auto *node = new ProjectElement(QString::fromUtf8(tag));
        if (*name)
            node->setName(QString::fromUtf8(name));
        parent->addChild(node);
        return node;
    }

    void store(ProjectElement *node, const char *configuration, const QString &property, const QString &value)
    {
        system->storePropertyValue(node, property, QString::fromUtf8(configuration), value);
    }

    void inherit(const char *configuration, const QStringList &list)
    {
        system->setInheritedConfigurations(solution, QString::fromUtf8(configuration), list);
    }

    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<ProjectSystem> system;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
    ProjectElement *folder = nullptr;
    ProjectElement *file = nullptr;
};
