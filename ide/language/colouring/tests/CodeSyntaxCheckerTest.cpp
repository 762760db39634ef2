#include "ide/language/colouring/CodeSyntaxChecker.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

TEST(CodeSyntaxXMLChecker, VerdictMessageAndPosition)
{
    CodeSyntaxXMLChecker checker;
    QString message;
    int line = -1, column = -1;
    EXPECT_TRUE(checker.check("<a><b x=\"1\"/></a>", &message, &line, &column, 0));
    EXPECT_EQ(message, "Valid Syntax");
    EXPECT_FALSE(checker.check("<a>\n  <b>\n</a>", &message, &line, &column, 0));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_GE(line, 1);
    EXPECT_GE(column, 1);
    EXPECT_EQ(checker.lastErrorLine(), line);
    EXPECT_FALSE(checker.check("<a>", nullptr, nullptr, nullptr, 0));
    EXPECT_FALSE(checker.namespaceProcessing());
    checker.check("<a/>", nullptr, nullptr, nullptr, 15);
    EXPECT_TRUE(checker.namespaceProcessing());
    checker.check("<a/>", nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(checker.namespaceProcessing());
    checker.setOptions(7);
    EXPECT_FALSE(checker.namespaceProcessing());
    EXPECT_EQ(syntaxCheckReport(true, "x"), "No syntax errors detected");
    EXPECT_EQ(syntaxCheckReport(false, "unexpected end of file"), "Syntax error: unexpected end of file");
}

// xmllint's verdict agrees on a table of well-formed and malformed documents.
TEST(CodeSyntaxXMLChecker, AgreesWithXmllint)
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint not installed";
    const char *documents[] = {
        "<a/>", "<a><b></b></a>", "<a>", "<a></b>", "<?xml version=\"1.0\"?><r x='1'/>",
        "<a x=\"1\" x=\"2\"/>", "<a>&amp;</a>", "<a>&bogus;</a>", "<a><!-- c --></a>",
        "<a><![CDATA[<x>]]></a>", "text", "<a/><b/>", "<a b=c/>", "<1a/>", "<a>\n<b>\n</a>",
    };
    CodeSyntaxXMLChecker checker;
    for (const char *doc : documents) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(doc);
        file.close();
        QProcess p;
        p.start(xmllint, {"--noout", file.fileName()});
        ASSERT_TRUE(p.waitForFinished());
        const bool theirs = p.exitCode() == 0;
        EXPECT_EQ(checker.check(QString::fromUtf8(doc), nullptr, nullptr, nullptr, 0), theirs) << doc;
    }
}

}  // namespace
