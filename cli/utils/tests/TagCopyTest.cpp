// tagcopy: preprocessing with macros from the command line, the document type argument, and
// the failures with their texts and statuses.
#include "UtilityTestSupport.h"

namespace {

using TagCopyTest = UtilityTest;

const char templateText[] =
    "<!DOCTYPE Board>\n"
    "<board name=\"$(NAME)\" expand_macros=\"yes\">\n"
    "  <if FAST=\"1\">\n"
    "    <clock hz=\"16000000\"/>\n"
    "  </if>\n"
    "  <part id=\"1\" kind=\"$(NAME)\"/>\n"
    "</board>\n";

TEST_F(TagCopyTest, UsageAndFailures)
{
    ToolRun r = run("tagcopy", {"in.xml"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.endsWith(QLatin1String("tagcopy: <infile> <outfile> [macro1=value;macro2=value;..]\n"))) << describe(r);
    r = run("tagcopy", {});
    EXPECT_EQ(r.status, 1);

    r = run("tagcopy", {"missing.xml", "out.xml"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("load error "))) << describe(r);

    write("bad.xml", "<a><b></a>\n");
    r = run("tagcopy", {"bad.xml", "out.xml"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_TRUE(r.err.startsWith(QLatin1String("load error "))) << describe(r);
    EXPECT_FALSE(exists("out.xml"));

    write("in.xml", templateText);
    r = run("tagcopy", {"in.xml", "./in.xml"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_TRUE(r.err.endsWith(QLatin1String("tagcopy: error: output file ./in.xml would overwrite input file in.xml\n")))
        << describe(r);
    EXPECT_EQ(read("in.xml"), templateText);
    r = run("tagcopy", {"in.xml", "no/such/dir/out.xml"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_EQ(r.err, QLatin1String("couldn't write no/such/dir/out.xml\n"));
}

TEST_F(TagCopyTest, WritesThePreprocessedDocument)
{
    write("in.xml", templateText);
    ToolRun r = run("tagcopy", {"in.xml", "out.xml", "NAME=msp;FAST=1"});
    ASSERT_EQ(r.status, 0) << describe(r);
    const QByteArray withMacros = read("out.xml");
    EXPECT_TRUE(withMacros.startsWith("<!DOCTYPE Board>\n")) << withMacros.toStdString();
    EXPECT_TRUE(withMacros.contains("<clock hz=\"16000000\"")) << withMacros.toStdString();
    EXPECT_TRUE(withMacros.contains("kind=\"msp\"")) << withMacros.toStdString();
    EXPECT_FALSE(withMacros.contains("<if")) << withMacros.toStdString();

    // An empty macro text is the same as none; a fourth argument names the document type.
    r = run("tagcopy", {"in.xml", "two.xml"});
    ASSERT_EQ(r.status, 0) << describe(r);
    r = run("tagcopy", {"in.xml", "three.xml", ""});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_EQ(read("two.xml"), read("three.xml"));
    EXPECT_FALSE(read("two.xml").contains("<clock"));
    r = run("tagcopy", {"in.xml", "four.xml", "", "Kit"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_TRUE(read("four.xml").startsWith("<!DOCTYPE Kit>\n")) << read("four.xml").toStdString();
    // With five arguments the fourth is not used.
    r = run("tagcopy", {"in.xml", "five.xml", "", "Kit", "extra"});
    ASSERT_EQ(r.status, 0) << describe(r);
    EXPECT_TRUE(read("five.xml").startsWith("<!DOCTYPE Board>\n")) << read("five.xml").toStdString();

    int status = -1;
    const QByteArray lint = oracle(QStringLiteral("xmllint"), {"--noout", "out.xml"}, &status);
    if (lint != "<failed>") {
        EXPECT_EQ(status, 0) << lint.toStdString();
    }
}

TEST_F(TagCopyTest, AFatalPreprocessorErrorEndsTheRun)
{
    write("inc.xml", "<root>\n  <include filename=\"gone.xml\"/>\n</root>\n");
    const ToolRun r = run("tagcopy", {"inc.xml", "out.xml"});
    EXPECT_EQ(r.status, 1) << describe(r);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(exists("out.xml"));
}

} // namespace
