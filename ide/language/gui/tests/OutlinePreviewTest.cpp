// The preview page the outline window gets for each kind of document, by file name.
#include "ide/language/gui/DatasheetPane.h"
#include "ide/language/gui/OutlinePreview.h"
#include "ide/language/gui/tests/LanguageGuiTestApp.h"

#include "ide/help/docgen/DocGenOutline.h"
#include "kit/OfflineTextDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char *const kMemoryMap = "<!DOCTYPE Board_Memory_Definition_File>\n"
                               "<Root><Register name=\"CTL\" size=\"1\">"
                               "<BitField name=\"EN\" start=\"0\" size=\"1\"/></Register></Root>\n";

}  // namespace

TEST(OutlinePreview, ThePageFollowsTheFileName)
{
    languageGuiTestApp();
    QTemporaryDir dir;
    auto write = [&dir](const QString &name, const QByteArray &text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return dir.filePath(name);
    };
    const QByteArray source = "/*! Turns the lamp on. */\nvoid lamp(void);\n";
    const QByteArray document = "\\title Guide\nText.\n";
    DatasheetPane datasheet;
    using Kind = OutlinePreviewPage::Kind;
    const struct {
        const char *name;
        QByteArray text;
        Kind kind;
        const char *contains;
    } cases[] = {
        {"guide.dg", document, Kind::Html, "<h1>Guide</h1>"},
        {"lamp.c", source, Kind::Html, "Turns the lamp on."},
        {"LAMP.C", source, Kind::Html, "Turns the lamp on."},
        {"lamp.hpp", source, Kind::Html, "Turns the lamp on."},
        {"page.html", "<p>unsaved</p>", Kind::Html, "<p>unsaved</p>"},
        {"plain.xml", "<Root/>", Kind::Html, ""},
        {"device.xml", kMemoryMap, Kind::Datasheet, ""},
        {"device.XML", kMemoryMap, Kind::Datasheet, ""},
        {"app.kxp", kMemoryMap, Kind::Datasheet, ""},
        {"APP.KXP", kMemoryMap, Kind::Unchanged, ""},
        {"notes.txt", "text", Kind::Unchanged, ""},
    };
    for (const auto &c : cases) {
        OutlinePreviewSource file;
        file.path = write(QLatin1String(c.name), c.text);
        file.text = QString::fromUtf8(c.text);
        DocGenOutlineView outline;
        const OutlinePreviewPage page = outlinePreviewPage(file, datasheet, &outline);
        EXPECT_EQ(page.kind, c.kind) << c.name;
        EXPECT_TRUE(page.html.contains(QLatin1String(c.contains))) << c.name << ": " << page.html.toStdString();
        EXPECT_EQ(datasheet.diagrams().size(), c.kind == Kind::Datasheet ? 1u : 0u) << c.name;
        EXPECT_EQ(outline.topLevelItems().empty(), QLatin1String(c.name) != QLatin1String("guide.dg")) << c.name;
        if (QLatin1String(c.name) == QLatin1String("guide.dg")) {
            // Shown as a page: only the document's own text, none of the head's declarations.
            OfflineTextDocument shown;
            shown.setHtml(page.html);
            const QString text = shown.toPlainText();
            EXPECT_TRUE(text.contains(QLatin1String("Text."))) << text.toStdString();
            for (const char *hidden : {"ENTITY", "DocGen document", "Written by", "default.css"})
                EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden;
        }
    }
}
