// The CPU-register description's condition attributes, and the document read once it exists.
#include "core/QXMLDocument.h"
#include "core/XMLNode.h"
#include "target/CpuRegisterDescription.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CpuRegisterConditions, ValueListsMatchExactly)
{
    XMLDocument document;
    ASSERT_TRUE(document.parse("<r><a/><b property=\"x\" value=\"a,b\"/></r>"));
    const auto *always = static_cast<const XMLElement *>(document.rootElement()->firstChild());
    const auto *conditional = static_cast<const XMLElement *>(always->nextSibling());
    const auto valueOf = [](const char *text) {
        return [text](const QString &property) { return property == QLatin1String("x") ? QString::fromLatin1(text) : QString(); };
    };
    EXPECT_TRUE(registerElementApplies(always, valueOf("anything")));
    const struct {
        const char *value;
        bool applies;
    } cases[] = {{"a", true}, {"b", true}, {" b", false}, {"B", false}, {"a,b", false}, {"", false}};
    for (const auto &entry : cases)
        EXPECT_EQ(registerElementApplies(conditional, valueOf(entry.value)), entry.applies) << entry.value;
}

TEST(CpuRegisterConditions, TheDocumentIsReadOnceItCanBe)
{
    QTemporaryDir installation;
    ASSERT_TRUE(installation.isValid());
    CpuRegisterDescription description(installation.path());
    EXPECT_EQ(description.document(), nullptr);
    ASSERT_TRUE(QDir().mkpath(installation.filePath(QStringLiteral("targets"))));
    QFile file(installation.filePath(QStringLiteral("targets/cpu_registers.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<registers><register name=\"PC\"/></registers>\n");
    file.close();
    QXMLDocument *document = description.document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(description.document(), document);
}

} // namespace
