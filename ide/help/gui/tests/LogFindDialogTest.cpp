// The log's find command as a user runs it: the host's find dialog opens on the log, the typed
// text is searched for with "Next >", and the match is selected when the dialog has closed.
#include "ide/help/gui/TextLogWidget.h"
#include "ide/search/gui/FindComboBox.h"
#include "ide/search/gui/FindDialog.h"
#include "kit/KestLineEdit.h"
#include "kit/KitHost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "ide/help/gui/tests/HelpGuiTestApp.h"

#include <gtest/gtest.h>

namespace {

// A main window as the log sees it, installing the text views' find dialog (without settings).
class FindHost : public QWidget, public KitHost {
public:
    FindHost()
    {
        setFindDialogFactory([this](FindInterface *view, QWidget *parent) -> QDialog * {
            ++made;
            return new FindDialog(view, nullptr, parent);
        });
    }
    QString currentPerspective() const override { return {}; }
    QIcon windowIcon() const override { return {}; }
    bool externalBrowserShowURL(const QString &) override { return false; }
    int made = 0;
};

TEST(TextLogFindCommand, OpensTheHostsDialogAndSelectsWhatNextFinds)
{
    helpGuiTestApp();
    FindHost host;
    auto *log = new TextLogWidget(&host);
    (new QVBoxLayout(&host))->addWidget(log);
    host.resize(400, 300);
    host.show();
    log->appendText(QStringLiteral("alpha\nbeta gamma\ngamma"));
    bool sawDialog = false;
    QTimer::singleShot(0, [&sawDialog] {
        auto *dialog = qobject_cast<FindDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        sawDialog = true;
        QLineEdit *field = dialog->findField()->comboBox()->lineEdit();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, QStringLiteral("gamma"));
        QPushButton *next = dialog->button(KestDialog::Next);
        ASSERT_TRUE(next && next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    log->find();
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(host.made, 1);
    EXPECT_EQ(log->selectedText(), QStringLiteral("gamma"));
    EXPECT_EQ(log->selectionAnchor(), (TextPosition{1, 5}));
    // The dialog is gone once it has closed.
    EXPECT_TRUE(log->findChildren<FindDialog *>().isEmpty());
}

TEST(TextLogFindCommand, DoesNothingWithoutAHostDialog)
{
    helpGuiTestApp();
    TextLogWidget log;
    log.appendText(QStringLiteral("alpha"));
    log.find();
    EXPECT_FALSE(log.hasSelection());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
