// The loader debugger's host answers: register description elements chosen by the project's
// property values, the project's memory map, and no description without the installation file.
#include "cli/tgtrun/TgtrunDebugger.h"
#include "core/XMLDocument.h"
#include "core/XMLNode.h"
#include "debugger/VobjProgramCache.h"
#include "project/memory/MemoryMap.h"
#include "target/testsupport/FakeTarget.h"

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

    // The build tree installs no CPU register description.
    EXPECT_EQ(debugger.cpuRegisterDescription(), nullptr);
}

}  // namespace
