// Whole pages: a documentation set of several documents and a documented C source, generated
// as the outline window previews them and checked by libxml2's HTML parser (xmllint).
#include "DocGenTestSupport.h"

#include "ide/help/docgen/DocGenOutline.h"
#include "ide/help/docgen/DocGenPreview.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"
#include "ide/search/LineSource.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kSet = QStringLiteral(TARVEX_TEST_DATA "/set");

QString page(const QString &title, const QString &body)
{
    return "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html><head>"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
           "<title>" + title + "</title></head><body>\n" + body + "\n</body></html>\n";
}

// The parser's complaints about the page; empty when it reads cleanly.
QString xmllintErrors(const QString &html)
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    if (xmllint.isEmpty())
        return "xmllint is not installed (libxml2-utils)";
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0)
        return "cannot write " + path;
    file.close();
    QProcess process;
    process.start(xmllint, {"--html", "--noout", path});
    if (!process.waitForFinished(120000))
        return "xmllint did not finish";
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    if (process.exitCode() != 0 && errors.isEmpty())
        return "xmllint exit code " + QString::number(process.exitCode());
    return errors;
}

QString documentPage(const QString &name, DocGenOutlineView &view)
{
    QFile file(kSet + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    DocGen generator;
    generator.setBaseDirectory(kSet);
    return docGenDocumentPreview(generator, lines, 1, &view);
}

class DocumentSetTest : public ::testing::TestWithParam<const char *> {};

TEST_P(DocumentSetTest, PageParsesCleanly)
{
    DocGenOutlineView view;
    const QString body = documentPage(GetParam(), view);
    ASSERT_FALSE(body.isEmpty());
    EXPECT_FALSE(view.topLevelItems().empty());
    EXPECT_EQ(xmllintErrors(page("DocGen document", body)), "") << body.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Set, DocumentSetTest,
                         ::testing::Values("intro.dg", "tables.dg", "code.dg", "lists.dg"),
                         [](const auto &info) {
                             return QString(info.param).section('.', 0, 0).toStdString();
                         });

TEST(DocGenPages, CodePageContents)
{
    DocGenOutlineView view;
    setDocGenLicenseNotice("Notice for tests.");
    const QString body = documentPage("code.dg", view);
    setDocGenLicenseNotice(QString());
    EXPECT_TRUE(body.contains("Notice for tests.")) << body.toStdString();
    EXPECT_TRUE(body.contains("***missing.c not found ***"));
    EXPECT_TRUE(body.contains("<p>A fragment copied in <b>as it stands</b>.</p>"));
    EXPECT_TRUE(body.contains("x &lt; 46341"));
    EXPECT_FALSE(body.contains("$(LICENSE)"));
    EXPECT_EQ(body.count("<pre class=\"zqk-code\">"), 8);
}

TEST(DocGenPages, DocumentedSource)
{
    const QString path = kSet + "/documented.c";
    LineSource lines(path);
    DocGen generator;
    const QString body = docGenSourcePreview(generator, lines, path);
    EXPECT_EQ(xmllintErrors(page("documented.c", body)), "") << body.toStdString();
    EXPECT_EQ(body.count("<hr/>"), 3) << body.toStdString();
    EXPECT_TRUE(body.startsWith("<p>The pin the LED is on; <b>bit 0</b>.\n  </p><pre>")) << body.toStdString();
    EXPECT_TRUE(docgentest::withoutTags(body).contains("#define LED_PIN 0x01\n"));
    EXPECT_TRUE(body.contains("<p><b>add</b> returns &mdash; the sum;"));
    EXPECT_TRUE(body.contains("<pre>int counter;</pre>"));
    EXPECT_TRUE(docgentest::withoutTags(body).contains("int counter;\n"));
    EXPECT_TRUE(docgentest::withoutTags(body).contains("See add."));
    EXPECT_FALSE(body.contains("hidden"));
    ASSERT_NE(generator.declarations(), nullptr);
    EXPECT_NE(generator.declarations()->findVariable("counter"), nullptr);
}

}  // namespace
