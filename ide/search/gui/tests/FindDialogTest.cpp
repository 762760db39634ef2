// The text views' find dialog over a fake view: the field opens on the latest search, the
// buttons follow the text, a found text goes to the history, a failure says so and records
// nothing, a literal "(" is searched as itself, and the option boxes are the editor's settings.
#include "SearchGuiTestApp.h"

#include "core/FindInterface.h"
#include "core/FindParameters.h"
#include "core/SearchPattern.h"
#include "ide/editor/tests/BoxAnswerer.h"
#include "ide/search/gui/FindComboBox.h"
#include "ide/search/gui/FindDialog.h"
#include "kit/DisclosurePanel.h"
#include "properties/EnvironmentPropertyValue.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A view over one line of text that remembers the match it selected.
struct TextView : FindInterface {
    QString text;
    int selected = -1;
    bool find(SearchRegExp &pattern, bool backward, const FindParameters &options) override
    {
        QString matched;
        const int from = backward ? (selected < 0 ? int(text.size()) : selected - 1) : selected + 1;
        const int at = findSearchMatch(pattern, text, from, options, matched);
        if (at >= 0)
            selected = at;
        return at >= 0;
    }
};

TEST(TextViewFindDialog, SearchesRecordsAndReports)
{
    SearchSettings s;
    s.value("Text Editor/Find/History")->setValue(QStringList{"older"});
    TextView view;
    view.text = QStringLiteral("call f(x) then f(y)");
    FindDialog dialog(&view, s.settings.get(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Find");
    EXPECT_EQ(dialog.findField()->currentText(), "older");
    QPushButton *next = dialog.button(KestDialog::Next), *prev = dialog.button(KestDialog::Prev);
    EXPECT_TRUE(next->isEnabled() && prev->isEnabled());
    dialog.findField()->setCurrentText(QString());
    EXPECT_FALSE(next->isEnabled() || prev->isEnabled());

    dialog.findField()->setCurrentText(QStringLiteral("f("));
    EXPECT_TRUE(dialog.find(true));
    EXPECT_EQ(view.selected, 5);
    EXPECT_EQ(s.value("Text Editor/Find/History")->toStringList(), (QStringList{"f(", "older"}));
    EXPECT_TRUE(dialog.find(true));
    EXPECT_EQ(view.selected, 15);

    dialog.findField()->setCurrentText(QStringLiteral("nowhere"));
    BoxAnswerer answer({"OK"});
    EXPECT_FALSE(dialog.find(true));
    EXPECT_TRUE(answer.seen.contains("String not found")) << answer.seen.toStdString();
    EXPECT_TRUE(answer.seen.contains("Cannot find the string \"nowhere\"")) << answer.seen.toStdString();
    EXPECT_EQ(s.value("Text Editor/Find/History")->toStringList().value(0), "f(");
}

TEST(TextViewFindDialog, OptionsAreTheEditorsSettings)
{
    SearchSettings s;
    TextView view;
    view.text = QStringLiteral("Word word");
    FindDialog dialog(&view, s.settings.get(), nullptr);
    DisclosureWidget *header = dialog.extensionPanel()->disclosureWidget();
    EXPECT_EQ(header->text(), "Fin&d options: ");
    dialog.findChild<QCheckBox *>("Text Editor/Find/Match Case")->click();
    EXPECT_TRUE(s.value("Text Editor/Find/Match Case")->toBool());
    header->reveal();
    header->conceal();
    EXPECT_EQ(header->text(), "Fin&d options: match case");
    dialog.findField()->setCurrentText(QStringLiteral("word"));
    EXPECT_TRUE(dialog.find(true));
    EXPECT_EQ(view.selected, 5);
}

} // namespace
