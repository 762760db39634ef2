// The one way the editors show tool tips: the text at a position of the editor, an empty text
// hiding the tip.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolTip>

namespace {

class TippingEdit : public CodeEdit {
public:
    using CodeEdit::showTip;
};

}  // namespace

TEST(CodeEditTip, TheForwarderShowsAndHidesTheToolkitTip)
{
    editorTestApp();
    TippingEdit editor;
    editor.resize(300, 200);
    editor.show();
    editor.showTip(QPoint(20, 20), QRect(10, 10, 40, 20), QStringLiteral("int counter"));
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("int counter"));
    editor.showTip(QPoint(20, 20), QRect(), QString());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}
