// A project in memory with files on disk, shared by the tests of load-file lists and of the
// project memory commands.
#pragma once

#include "core/HException.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "target/ProjectLoadFileList.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

class TestLoadFileList : public ProjectLoadFileList {
public:
    bool askLoadAddress(uint32_t &address) override
    {
        ++asked;
        if (!answer)
            return false;
        address = *answer;
        return true;
    }
    LoadFileFactory *loadFileFactory() override { return &factory; }

    LoadFileFactory factory;
    std::optional<uint32_t> answer;
    int asked = 0;
};

class TargetProjectFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "target_tests";
            static char *argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
        ASSERT_TRUE(directory.isValid());
        macros = std::make_unique<MacroSystem>();
        setMacroSystem(macros.get());
        system = std::make_unique<ProjectSystem>();
        setProjectSystem(system.get());
        solution = new ProjectElement(QStringLiteral("solution"));
        solution->setLocation(directory.path() + QStringLiteral("/app.kxp"));
        system->setRoot(solution);
        system->newConfigurationElement(solution, QStringLiteral("Common"));
        system->newConfigurationElement(solution, QStringLiteral("Debug"));
        project = new ProjectElement(QStringLiteral("project"));
        project->setName(QStringLiteral("P"));
        solution->addChild(project);
    }
    void TearDown() override
    {
        system->closeSolution();
        system.reset();
        setProjectSystem(nullptr);
        setMacroSystem(nullptr);
    }
    QString file(const char *name, const QByteArray &content)
    {
        const QString path = directory.path() + QLatin1Char('/') + QString::fromLatin1(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }
    void set(const char *property, const QString &value)
    {
        system->storePropertyValue(project, QString::fromLatin1(property), QStringLiteral("Common"), value);
    }
    std::string failure(const std::function<void()> &body)
    {
        try {
            body();
        } catch (const HException &e) {
            return e.message();
        }
        return "no exception";
    }

    QTemporaryDir directory;
    std::unique_ptr<MacroSystem> macros;
    std::unique_ptr<ProjectSystem> system;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
    TestLoadFileList list;
    ProjectLoadFiles files;
};

