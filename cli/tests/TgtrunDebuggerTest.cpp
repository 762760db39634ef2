// The loader debugger's host answers: register description elements chosen by the project's
// property values, the project's memory map, and the CPU register description of the installation
// it is given.
#include "cli/tgtrun/TgtrunDebugger.h"
#include "core/XMLDocument.h"
#include "core/XMLNode.h"
#include "debugger/VobjProgramCache.h"
#include "project/memory/MemoryMap.h"
#include "target/testsupport/FakeTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TgtrunDebuggerHost, RegisterElementsFollowTheProjectsPropertiesAndTheMapIsTheProjects)
{
    VobjProgramCache cache;
    FakeTarget target(nullptr);
    TgtrunMSP430Debugger debugger(&cache, &target, nullptr);
    XMLDocument document;
    ASSERT_TRUE(document.parse("<groups><always/><both property=\"msp430_insn_set\" value=\"MSP430,MSP430X\"/>"
                               "<other property=\"msp430_insn_set\" value=\"None\"/></groups>"));
    std::vector<const XMLElement *> elements;
    for (XMLNode *node = document.rootElement()->firstChild(); node; node = node->nextSibling())
        if (auto *element = dynamic_cast<const XMLElement *>(node))
            elements.push_back(element);
    ASSERT_EQ(elements.size(), 3u);

    // Without a project no property has a value.
    EXPECT_EQ(debugger.memoryMap(), nullptr);
    EXPECT_TRUE(debugger.elementApplies(elements[0]));
    EXPECT_FALSE(debugger.elementApplies(elements[1]));
    EXPECT_FALSE(debugger.elementApplies(elements[2]));

    MemoryMap map;
    TgtrunDebuggerProject project;
    project.propertyValue = [](const QString &name) {
        return name == QLatin1String("msp430_insn_set") ? QStringLiteral("MSP430X") : QString();
    };
    project.memoryMap = [&map] { return &map; };
    debugger.setProject(project);
    EXPECT_TRUE(debugger.elementApplies(elements[0]));
    EXPECT_TRUE(debugger.elementApplies(elements[1]));
    EXPECT_FALSE(debugger.elementApplies(elements[2]));
    EXPECT_EQ(debugger.memoryMap(), &map);
    EXPECT_EQ(debugger.maximumBacktraceCalls(), 100);

}

// The description comes from the installation the debugger is given, whatever the process's
// own installation directory is (another test or the program may have set it).
TEST(TgtrunDebuggerHost, TheCpuRegisterDescriptionIsTheGivenInstallations)
{
    VobjProgramCache cache;
    FakeTarget target(nullptr);
    TgtrunMSP430Debugger debugger(&cache, &target, nullptr);
    // No installation: no file is looked for, not even at the root of the file system.
    EXPECT_EQ(debugger.cpuRegisterDescription(), nullptr);

    QTemporaryDir installation;
    ASSERT_TRUE(installation.isValid());
    debugger.setInstallationDirectory(installation.path());
    EXPECT_EQ(debugger.cpuRegisterDescription(), nullptr);

    ASSERT_TRUE(QDir(installation.path()).mkdir(QStringLiteral("targets")));
    QFile file(installation.filePath(QStringLiteral("targets/cpu_registers.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<registers><register name=\"PC\"/></registers>\n");
    file.close();
    XMLDocument *document = debugger.cpuRegisterDescription();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->rootElement(), nullptr);
    EXPECT_STREQ(document->rootElement()->value(), "registers");
    debugger.releaseCpuRegisterDescription(document);
}

}  // namespace
