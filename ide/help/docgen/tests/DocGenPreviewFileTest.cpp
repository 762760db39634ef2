// The outline window's preview of a file: which files count as DocGen documents, the markup a
// document reaches the generator as, the order and separators of a source's documentation,
// the unsaved text of an open editor, and the page around a rendered document.
#include "DocGenTestSupport.h"

#include "ide/help/docgen/DocGenOutline.h"
#include "ide/help/docgen/DocGenPreview.h"
#include "ide/search/LineSource.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

QString previewOf(const QString &path, DocGenOutlineView *view = nullptr, int here = -1,
                const OpenDocumentLines *documents = nullptr)
{
    DocGen generator;
    QString result = QStringLiteral("stale");
    generator.previewFile(result, path, view, here, nullptr, documents);
    return result;
}

const char *const kTwoFunctions = "/*! First does \\b{one} thing. */\n"
                                  "int first(void);\n"
                                  "/*! Second does another. */\n"
                                  "int second(int x);\n";

}  // namespace

TEST(DocGenPreviewFile, TheCursorLineArrivesMarkedAndWhiteSpaceShrinks)
{
    EXPECT_EQ(docGenDocumentMarkup({"\\title T", "some  text\there", "\tindented"}, 1),
              "\\line 0\n\\title T\n\\line 1\n\\here some text here\n\\line 2\n indented\n");
    EXPECT_EQ(docGenDocumentMarkup({}, 0), "");
}

TEST(DocGenPreviewFile, OnlyTheExactExtensionDgIsADocument)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("\\title Manual\nSome text.\n");
    DocGenOutlineView view;
    const QString document = previewOf(writeFile(dir, "manual.dg", text), &view, 1);
    EXPECT_TRUE(document.startsWith("<html>\n")) << document.toStdString();
    EXPECT_TRUE(document.contains("<title style=\"H2U\">DocGen document</title>"));
    EXPECT_TRUE(document.contains("<h1>Manual</h1>"));
    EXPECT_TRUE(document.endsWith("</body>\n</html>\n"));
    ASSERT_FALSE(view.topLevelItems().empty());
    EXPECT_EQ(view.topLevelItems().front()->text(0), QStringLiteral("Manual"));

    // Upper case and a longer complete extension are read as C sources: nothing is documented.
    for (const char *name : {"X.DG", "a.b.dg", "notes.Dg"}) {
        DocGenOutlineView none;
        EXPECT_EQ(previewOf(writeFile(dir, name, text), &none), "") << name;
        EXPECT_TRUE(none.topLevelItems().empty()) << name;
    }
    EXPECT_EQ(previewOf(dir.filePath("missing.c")), "");
}

TEST(DocGenPreviewFile, DocumentedFunctionsAreSeparatedByRules)
{
    QTemporaryDir dir;
    const QString html = previewOf(writeFile(dir, "two.c", kTwoFunctions));
    EXPECT_FALSE(html.startsWith("<hr/>")) << html.toStdString();
    EXPECT_EQ(html.count("<hr/>"), 1);
    EXPECT_LT(html.indexOf("First does"), html.indexOf("<hr/>"));
    EXPECT_GT(html.indexOf("Second does"), html.indexOf("<hr/>"));
    EXPECT_FALSE(html.contains("<html>"));
}

TEST(DocGenPreviewFile, SourceDocumentationFollowsTheWalkOrder)
{
    QTemporaryDir dir;
    const QString source = QStringLiteral("/*! The function. */\nint f(void);\n"
                                          "/*! The type. */\ntypedef int word;\n"
                                          "/*! The variable. */\nint v;\n"
                                          "/*! The macro. */\n#define M 1\n"
                                          "/*! The class. */\nclass K { int k; };\n");
    const QString text = docgentest::withoutTags(previewOf(writeFile(dir, "order.c", source)));
    const qsizetype macro = text.indexOf("The macro."), variable = text.indexOf("The variable."),
                    type = text.indexOf("The type."), function = text.indexOf("The function.");
    ASSERT_GE(macro, 0) << text.toStdString();
    EXPECT_LT(macro, variable);
    EXPECT_LT(variable, type);
    EXPECT_LT(type, function);
    EXPECT_FALSE(text.contains("The class."));
}

TEST(DocGenPreviewFile, AnOpenEditorsUnsavedTextIsPreviewed)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "edited.c", "int nothing;\n");
    struct Editors : OpenDocumentLines {
        QString path;
        bool documentLines(const QString &file, QStringList &lines) const override
        {
            if (file != path)
                return false;
            lines = QString::fromLatin1(kTwoFunctions).split('\n');
            return true;
        }
    } editors;
    editors.path = path;
    EXPECT_TRUE(previewOf(path, nullptr, -1, &editors).contains("Second does"));
    EXPECT_EQ(previewOf(path), "");
}

TEST(DocGenPreviewFile, PageEscapesTheTitleInOrderAndFillsEachPlaceOnce)
{
    const QString page = docGenPage(QStringLiteral("a&b<c>\"d'e\u00b7%1"), QStringLiteral("<p>%1 body</p>"));
    EXPECT_TRUE(page.contains("<title style=\"H2U\">a&amp;b&lt;c&gt;&quot;d&apos;e&middot;%1</title>"))
        << page.toStdString();
    EXPECT_TRUE(page.contains("<body>\n<p>%1 body</p></body>\n</html>\n"));
    EXPECT_TRUE(page.contains("<link rel=\"stylesheet\" href=\"default.css\">"));
    EXPECT_TRUE(page.contains("content=\"text/html; charset=iso-8859-1\""));
    EXPECT_TRUE(page.contains("<!ENTITY mdash \"&#8212;\">"));
    EXPECT_LT(page.indexOf("<head>"), page.indexOf("<title"));
    EXPECT_LT(page.indexOf("</head>"), page.indexOf("<body>"));
}
