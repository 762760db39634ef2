// The session file's writer: attributes in the order the owner gives, the others after them
// in name order, and a document that reads back as the one written.
#include "project/solution/SessionDocumentWriter.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

QDomDocument sessionWriterFixture()
{
    QDomDocument document(QStringLiteral("Kestrum_Session_File"));
    QDomElement root = document.createElement(QStringLiteral("session"));
    document.appendChild(root);
    QDomElement ordered = document.createElement(QStringLiteral("Row"));
    for (const char *name : {"zeta", "alpha", "mid", "extra", "beta"})
        ordered.setAttribute(QLatin1String(name), QLatin1String(name));
    root.appendChild(ordered);
    QDomElement text = document.createElement(QStringLiteral("Note"));
    text.setAttribute(QStringLiteral("quote"), QStringLiteral("a \"b\" <c> & d\ne"));
    text.appendChild(document.createTextNode(QStringLiteral("x < y & z")));
    root.appendChild(text);
    return document;
}

} // namespace

TEST(SessionDocumentWriter, ListedAttributesComeFirstInTheirOrderAndTheRestInNameOrder)
{
    const QByteArray bytes = sessionDocumentBytes(sessionWriterFixture(), [](const QDomElement &element) {
        // A listed name that the element lacks is passed over.
        return element.tagName() == QLatin1String("Row") ? QStringList{"zeta", "absent", "mid", "alpha"} : QStringList();
    });
    EXPECT_EQ(bytes.toStdString(), "<!DOCTYPE Kestrum_Session_File>\n"
                                   "<session>\n"
                                   " <Row zeta=\"zeta\" mid=\"mid\" alpha=\"alpha\" beta=\"beta\" extra=\"extra\"/>\n"
                                   " <Note quote=\"a &quot;b&quot; &lt;c&gt; &amp; d&#10;e\">x &lt; y &amp; z</Note>\n"
                                   "</session>\n");
}

TEST(SessionDocumentWriter, TheWrittenDocumentReadsBackUnchanged)
{
    const QDomDocument written = sessionWriterFixture();
    QDomDocument read;
    ASSERT_TRUE(read.setContent(sessionDocumentBytes(written, {})));
    EXPECT_EQ(read.doctype().name(), QStringLiteral("Kestrum_Session_File"));
    const QDomElement note = read.documentElement().firstChildElement(QStringLiteral("Note"));
    EXPECT_EQ(note.attribute(QStringLiteral("quote")), QStringLiteral("a \"b\" <c> & d\ne"));
    EXPECT_EQ(note.text(), QStringLiteral("x < y & z"));
    EXPECT_EQ(read.documentElement().firstChildElement(QStringLiteral("Row")).attributes().count(), 5);
}
