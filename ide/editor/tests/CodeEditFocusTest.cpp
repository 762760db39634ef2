// The focused code editor: the one that last took the keyboard focus, kept while the focus is
// in its own find bar, given up to any other widget, and forgotten when the editor goes.
#include "EditorTestApp.h"

#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditFindDialogs.h"
#include "kit/KestLineEdit.h"
#include "properties/EnvironmentSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

class FocusedEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        editorTestApp();
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        editor = new CodeEdit(window.get());
        editor->setText("tick = 0;\ntock = 1;\n");
        other = new QLineEdit(window.get());
        layout->addWidget(editor);
        layout->addWidget(other);
        window->resize(500, 300);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        settings.reset();
        setRootUserDirectory(QString());
    }
    static void focus(QWidget *w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<QWidget> window;
    QPointer<CodeEdit> editor;
    QLineEdit *other = nullptr;
};

} // namespace

TEST_F(FocusedEditorTest, FollowsTheFocusAndItsFindBar)
{
    focus(other);
    EXPECT_EQ(focusedCodeEdit(), nullptr);
    focus(editor);
    EXPECT_EQ(focusedCodeEdit(), editor.data());

    // The find bar is the editor's own: the editor stays the focused one.
    editor->findIncremental();
    CodeEditFindIncrementalDialog *bar = editor->incrementalFindBox();
    ASSERT_NE(bar, nullptr);
    focus(bar->lineEdit());
    EXPECT_EQ(focusedCodeEdit(), editor.data());
    bar->close();
    QApplication::processEvents();

    focus(editor);
    focus(other);
    EXPECT_EQ(focusedCodeEdit(), nullptr) << "another widget has the focus";
}

TEST_F(FocusedEditorTest, IsForgottenWhenTheEditorCloses)
{
    focus(editor);
    ASSERT_EQ(focusedCodeEdit(), editor.data());
    delete editor.data();
    EXPECT_EQ(focusedCodeEdit(), nullptr);
}
