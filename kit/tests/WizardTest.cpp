#include "kit/KestFrame.h"
#include "kit/KestWizard.h"
#include "kit/PageDialog.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"
#include "FakeKitHost.h"
#include "KitSettings.h"
#include "KitTestApp.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Three pages made with addPage, the last allowed to finish: the wizard of most "new" commands.
struct ThreePages {
    KestWizard wizard{nullptr, QStringLiteral("test-wizard")};
    QWidget *pages[3];

    ThreePages()
    {
        const char *titles[] = {"Choose a Template", "Name the Project", "Summary"};
        for (int i = 0; i < 3; ++i) {
            pages[i] = new QLabel(QString::fromLatin1(titles[i]));
            wizard.addPage(pages[i], QString::fromLatin1(titles[i]));
        }
        wizard.setFinishEnabled(pages[2], true);
        wizard.resize(500, 350);
    }
    void show()
    {
        wizard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        QApplication::setActiveWindow(&wizard);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    }
    QWidget *current() const { return wizard.currentPage(); }
};

TEST(KestWizard, FirstPageOffersNextOnly)
{
    kitTestApp();
    ThreePages w;
    w.show();
    EXPECT_EQ(w.current(), w.pages[0]);
    EXPECT_EQ(w.wizard.titleLabel()->text(), QStringLiteral("Choose a Template"));
    EXPECT_FALSE(w.wizard.backButton()->isEnabled());
    EXPECT_TRUE(w.wizard.nextButton()->isVisible());
    EXPECT_TRUE(w.wizard.nextButton()->isEnabled());
    EXPECT_FALSE(w.wizard.finishButton()->isVisible());
    EXPECT_TRUE(w.wizard.cancelButton()->isVisible());
}

TEST(KestWizard, NextStaysOnTheLastPageUntilSwitchedOff)
{
    kitTestApp();
    ThreePages w;
    w.show();
    QSignalSpy selected(&w.wizard, &KestWizard::selected);
    QTest::mouseClick(w.wizard.nextButton(), Qt::LeftButton);
    EXPECT_EQ(w.current(), w.pages[1]);
    EXPECT_TRUE(w.wizard.backButton()->isEnabled());
    QTest::keyClick(&w.wizard, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(w.current(), w.pages[2]);
    EXPECT_TRUE(w.wizard.finishButton()->isVisible());
    EXPECT_TRUE(w.wizard.finishButton()->isEnabled());
    // addPage left the last page's next flag set.
    EXPECT_TRUE(w.wizard.nextButton()->isVisible());
    EXPECT_TRUE(w.wizard.nextButton()->isEnabled());
    // Next on the last page shows it again.
    QTest::mouseClick(w.wizard.nextButton(), Qt::LeftButton);
    EXPECT_EQ(w.current(), w.pages[2]);
    ASSERT_EQ(selected.count(), 3);
    EXPECT_EQ(selected.at(2).at(0).toString(), QStringLiteral("Summary"));
    w.wizard.setNextEnabled(w.pages[2], false);
    EXPECT_FALSE(w.wizard.nextButton()->isVisible());
    EXPECT_EQ(w.wizard.titleLabel()->text(), QStringLiteral("Summary"));

    QTest::keyClick(&w.wizard, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w.current(), w.pages[1]);
    QTest::mouseClick(w.wizard.backButton(), Qt::LeftButton);
    EXPECT_EQ(w.current(), w.pages[0]);
    QTest::keyClick(&w.wizard, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w.current(), w.pages[0]);
}

TEST(KestWizard, PagesThatAreNotAppropriateAreSkipped)
{
    kitTestApp();
    ThreePages w;
    w.wizard.setAppropriate(w.pages[1], false);
    EXPECT_FALSE(w.wizard.appropriate(w.pages[1]));
    QLabel stranger;
    EXPECT_TRUE(w.wizard.appropriate(&stranger));
    w.show();
    QTest::mouseClick(w.wizard.nextButton(), Qt::LeftButton);
    EXPECT_EQ(w.current(), w.pages[2]);
    QTest::mouseClick(w.wizard.backButton(), Qt::LeftButton);
    EXPECT_EQ(w.current(), w.pages[0]);
}

TEST(KestWizard, SkippedLastPageLetsThePageBeforeItFinish)
{
    kitTestApp();
    ThreePages w;
    w.wizard.setAppropriate(w.pages[2], false);
    w.wizard.showPage(w.pages[1]);
    EXPECT_TRUE(w.wizard.nextButton()->isHidden());
    EXPECT_FALSE(w.wizard.finishButton()->isHidden());
}

TEST(KestWizard, InsertAtTheEndHasNoWayOnAndAPageIsAddedOnce)
{
    kitTestApp();
    KestWizard wizard(nullptr, QStringLiteral("insert-wizard"));
    auto *a = new QLabel(QStringLiteral("a"));
    auto *b = new QLabel(QStringLiteral("b"));
    auto *c = new QLabel(QStringLiteral("c"));
    auto *d = new QLabel(QStringLiteral("d"));
    wizard.addPage(a, QStringLiteral("A"));
    wizard.addPage(b, QStringLiteral("B"));
    wizard.insertPage(c, QStringLiteral("C"), -1);
    ASSERT_EQ(wizard.pageCount(), 3);
    EXPECT_FALSE(wizard.pageRecord(c)->nextEnabled);
    EXPECT_TRUE(wizard.pageRecord(c)->backEnabled);
    EXPECT_TRUE(wizard.pageRecord(b)->nextEnabled);
    wizard.insertPage(d, QStringLiteral("D"), 0);
    EXPECT_EQ(wizard.page(0), d);
    EXPECT_FALSE(wizard.pageRecord(d)->backEnabled);
    EXPECT_TRUE(wizard.pageRecord(d)->nextEnabled);
    EXPECT_EQ(wizard.page(4), nullptr);

    QTest::ignoreMessage(QtWarningMsg, "KestWizard::addPage(): already added QLabel/ to KestWizard/insert-wizard");
    wizard.addPage(a, QStringLiteral("again"));
    QTest::ignoreMessage(QtWarningMsg, "KestWizard::insertPage(): already added QLabel/ to KestWizard/insert-wizard");
    wizard.insertPage(a, QStringLiteral("again"), 1);
    EXPECT_EQ(wizard.pageCount(), 4);
    wizard.addPage(nullptr, QStringLiteral("none"));
    EXPECT_EQ(wizard.pageCount(), 4);
}

TEST(KestWizard, DeletedOrRemovedPagesLeaveTheWizard)
{
    kitTestApp();
    ThreePages w;
    w.show();
    QTest::mouseClick(w.wizard.nextButton(), Qt::LeftButton);
    ASSERT_EQ(w.current(), w.pages[1]);
    delete w.pages[1];
    EXPECT_EQ(w.wizard.pageCount(), 2);
    EXPECT_EQ(w.current(), w.pages[0]) << "the page before the removed one is shown";
    EXPECT_EQ(w.wizard.titleLabel()->text(), QStringLiteral("Choose a Template"));
    w.wizard.removePage(w.pages[0]);
    EXPECT_EQ(w.wizard.pageCount(), 1);
    EXPECT_EQ(w.current(), w.pages[2]);
    w.wizard.removePage(w.pages[2]);
    EXPECT_EQ(w.wizard.pageCount(), 0);
    EXPECT_EQ(w.wizard.pageRecord(w.pages[2]), nullptr);
    w.wizard.removePage(nullptr);
    delete w.pages[0];
    delete w.pages[2];
}

TEST(KestWizard, FinishAcceptsAndCancelRejects)
{
    kitTestApp();
    {
        ThreePages w;
        w.show();
        w.wizard.showPage(w.pages[2]);
        QTest::mouseClick(w.wizard.finishButton(), Qt::LeftButton);
        EXPECT_EQ(w.wizard.result(), QDialog::Accepted);
        EXPECT_FALSE(w.wizard.isVisible());
    }
    {
        ThreePages w;
        w.show();
        QTest::mouseClick(w.wizard.cancelButton(), Qt::LeftButton);
        EXPECT_EQ(w.wizard.result(), QDialog::Rejected);
    }
}

// Return goes on from every page and finishes on the last, wherever the focus sits among the
// buttons; only Escape or Cancel itself cancels.
TEST(KestWizard, ReturnOnEveryPageFinishes)
{
    kitTestApp();
    for (bool focusOnCancel : {false, true}) {
        ThreePages w;
        w.wizard.setNextEnabled(w.pages[2], false);
        w.show();
        for (int page = 0; page < 3; ++page) {
            ASSERT_EQ(w.current(), w.pages[page]);
            if (focusOnCancel)
                w.wizard.cancelButton()->setFocus();
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &w.wizard;
            QTest::keyClick(target, Qt::Key_Return);
            if (page < 2)
                EXPECT_TRUE(w.wizard.isVisible()) << "page " << page;
        }
        EXPECT_EQ(w.wizard.result(), QDialog::Accepted) << (focusOnCancel ? "focus on Cancel" : "");
        EXPECT_TRUE(w.wizard.finishButton()->isDefault());
    }
    {
        // With Next still offered on the last page, Finish is the default there.
        ThreePages w;
        w.show();
        w.wizard.showPage(w.pages[2]);
        EXPECT_TRUE(w.wizard.finishButton()->isDefault());
        EXPECT_FALSE(w.wizard.nextButton()->isDefault());
        w.wizard.showPage(w.pages[1]);
        EXPECT_TRUE(w.wizard.nextButton()->isDefault());
    }
}

// A page that builds its contents the first time it is shown.
class LazyPage : public QWidget, public WidgetInitializer {
public:
    void initializeWidgets() override { ++built; }
    int built = 0;
};

TEST(PageDialog, NamesAreStrippedAndPagesBuiltOnFirstShow)
{
    kitTestApp();
    PageDialog dialog(nullptr, QStringLiteral("options-dialog"), 0, false, true);
    auto *general = new LazyPage;
    auto *editor = new LazyPage;
    dialog.addPage(QStringLiteral("General"), general);
    dialog.addPage(QStringLiteral("Text Editor"), editor);
    EXPECT_EQ(dialog.pageCount(), 2);
    EXPECT_EQ(dialog.pageButton(QStringLiteral("General"))->text(), QStringLiteral("  General  "));
    dialog.showPage(QStringLiteral("  General "));
    EXPECT_EQ(dialog.currentName(), QStringLiteral("General"));
    EXPECT_EQ(dialog.stack()->currentWidget(), general);
    EXPECT_EQ(general->built, 1);
    EXPECT_EQ(editor->built, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.pageButton(QStringLiteral("Text Editor")), Qt::LeftButton);
    EXPECT_EQ(dialog.stack()->currentWidget(), editor);
    EXPECT_TRUE(dialog.pageButton(QStringLiteral("Text Editor"))->isChecked());
    EXPECT_FALSE(dialog.pageButton(QStringLiteral("General"))->isChecked());
    QTest::mouseClick(dialog.pageButton(QStringLiteral("General")), Qt::LeftButton);
    QTest::mouseClick(dialog.pageButton(QStringLiteral("Text Editor")), Qt::LeftButton);
    EXPECT_EQ(general->built, 1);
    EXPECT_EQ(editor->built, 1);
    // An unknown name only lets go of the current button.
    dialog.showPage(QStringLiteral("Fonts"));
    EXPECT_FALSE(dialog.pageButton(QStringLiteral("Text Editor"))->isChecked());
    EXPECT_EQ(dialog.stack()->currentWidget(), editor);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

class TextValue : public PropertyValue {
public:
    explicit TextValue(PropertyClass *property) : PropertyValue(property) {}
    PropertyValue *clone() const override { return new TextValue(propertyClass()); }
    void setValue(const QString &text) override { m_text = text; }
    QString value() const override { return m_text; }

private:
    QString m_text;
};

struct Settings {
    std::vector<std::unique_ptr<PropertyClass>> classes;
    std::vector<std::unique_ptr<TextValue>> values;
    QList<PropertyValue *> list;
    void add(const QString &name, const QString &group)
    {
        classes.push_back(std::make_unique<PropertyClass>(name, PropertyClass::String, QString(), group, name, name, QString()));
        values.push_back(std::make_unique<TextValue>(classes.back().get()));
        list << values.back().get();
    }
};

TEST(SimplePropertiesDialog, PageAllAndOnePagePerGroupInOrder)
{
    kitTestApp();
    KitSettings settings;
    {
        Settings ungrouped;
        ungrouped.add(QStringLiteral("Port"), QString());
        ungrouped.add(QStringLiteral("Speed"), QString());
        SimplePropertiesDialog dialog(QStringLiteral("Terminal"), nullptr, ungrouped.list);
        EXPECT_EQ(dialog.pageCount(), 1);
        EXPECT_TRUE(dialog.buttonFrameOfPages()->isHidden());
        EXPECT_EQ(dialog.currentName(), QStringLiteral("All"));
    }
    {
        Settings grouped;
        grouped.add(QStringLiteral("Port"), QStringLiteral("Connection"));
        grouped.add(QStringLiteral("Echo"), QStringLiteral("Display"));
        grouped.add(QStringLiteral("Speed"), QStringLiteral("Connection"));
        SimplePropertiesDialog dialog(QStringLiteral("Terminal"), nullptr, grouped.list);
        EXPECT_EQ(dialog.pageCount(), 3);
        EXPECT_FALSE(dialog.buttonFrameOfPages()->isHidden());
        EXPECT_EQ(dialog.stack()->indexOf(dialog.currentPageWidget()), 0);
        EXPECT_TRUE(dialog.pageButton(QStringLiteral("Connection")));
        EXPECT_TRUE(dialog.pageButton(QStringLiteral("Display")));
        // Groups in order of first appearance: the stack holds All, Connection, Display.
        dialog.showPage(QStringLiteral("Display"));
        EXPECT_EQ(dialog.stack()->currentIndex(), 2);
    }
    {
        Settings oneGroup;
        oneGroup.add(QStringLiteral("Port"), QStringLiteral("Connection"));
        oneGroup.add(QStringLiteral("Speed"), QStringLiteral("Connection"));
        SimplePropertiesDialog dialog(QStringLiteral("Terminal"), nullptr, oneGroup.list);
        EXPECT_EQ(dialog.pageCount(), 1);
    }
    {
        Settings mixed;
        mixed.add(QStringLiteral("Port"), QStringLiteral("Connection"));
        mixed.add(QStringLiteral("Title"), QString());
        SimplePropertiesDialog dialog(QStringLiteral("Terminal"), nullptr, mixed.list);
        EXPECT_EQ(dialog.pageCount(), 2);
    }
}

// Opened at its default size, the dialog shows every row of its list (a terminal's dozen
// settings are more than the default height holds), and a list longer than the screen leaves it
// on the screen, scrolling; a size the user gave it is kept.
TEST(SimplePropertiesDialog, ItsDefaultSizeShowsEveryRowTheScreenHolds)
{
    kitTestApp();
    KitSettings settings;
    const auto rowsShown = [](SimplePropertiesDialog &dialog) {
        auto *list = dialog.currentPageWidget()->findChild<QTreeWidget *>();
        if (!list)
            list = qobject_cast<QTreeWidget *>(dialog.currentPageWidget());
        int shown = 0;
        for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
            const QRect row = list->visualItemRect(list->topLevelItem(i));
            shown += !row.isEmpty() && list->viewport()->rect().contains(row);
        }
        return shown;
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const int count : {2, 14, 200}) {
        SCOPED_TRACE(count);
        Settings many;
        for (int i = 0; i < count; ++i)
            many.add(QStringLiteral("Setting %1").arg(i), QString());
        SimplePropertiesDialog dialog(QStringLiteral("Terminal"), nullptr, many.list);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(screen.contains(dialog.geometry())) << dialog.geometry().height();
        EXPECT_GE(dialog.height(), 300);
        if (count < 200)
            EXPECT_EQ(rowsShown(dialog), count) << "the dialog is " << dialog.height() << " high";
        else
            EXPECT_GT(rowsShown(dialog), 14);
        // Closed without OK or Cancel, it stores no size.
        dialog.hide();
    }
    // Closed at 480 x 320, it opens at that size again, whatever its rows.
    Settings many;
    for (int i = 0; i < 14; ++i)
        many.add(QStringLiteral("Setting %1").arg(i), QString());
    {
        SimplePropertiesDialog dialog(QStringLiteral("Terminal"), nullptr, many.list);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(480, 320);
        dialog.accept();
    }
    SimplePropertiesDialog dialog(QStringLiteral("Terminal"), nullptr, many.list);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.size(), QSize(480, 320));
}

// Each kind of properties dialog keeps its own size: one left small on a terminal's settings
// does not shrink a breakpoint's, which opens fitted to its rows.
TEST(SimplePropertiesDialog, EachKindKeepsASizeOfItsOwn)
{
    kitTestApp();
    KitSettings settings;
    Settings many;
    for (int i = 0; i < 14; ++i)
        many.add(QStringLiteral("Setting %1").arg(i), QString());
    QSize fitted;
    {
        SimplePropertiesDialog breakpoint(QStringLiteral("Set breakpoint properties"), nullptr, many.list,
                                          QStringLiteral("Breakpoint"));
        breakpoint.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&breakpoint));
        fitted = breakpoint.size();
        breakpoint.hide();
    }
    ASSERT_NE(fitted, QSize(420, 250));
    {
        SimplePropertiesDialog terminal(QStringLiteral("Set terminal emulator properties"), nullptr, many.list,
                                        QStringLiteral("Terminal Emulator"));
        terminal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&terminal));
        terminal.resize(420, 250);
        terminal.accept();
    }
    SimplePropertiesDialog breakpoint(QStringLiteral("Set breakpoint properties"), nullptr, many.list,
                                      QStringLiteral("Breakpoint"));
    breakpoint.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&breakpoint));
    EXPECT_EQ(breakpoint.size(), fitted);
    SimplePropertiesDialog terminal(QStringLiteral("Set terminal emulator properties"), nullptr, many.list,
                                    QStringLiteral("Terminal Emulator"));
    terminal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&terminal));
    EXPECT_EQ(terminal.size(), QSize(420, 250));
}

TEST(SimplePropertiesDialog, TheHostsPageMakerBuildsEveryPage)
{
    kitTestApp();
    KitSettings settings;
    Settings grouped;
    grouped.add(QStringLiteral("Port"), QStringLiteral("Connection"));
    grouped.add(QStringLiteral("Echo"), QStringLiteral("Display"));
    FakeKitHost host;
    QList<int> sizes;
    host.setPropertiesPageFactory([&sizes](const QList<PropertyValue *> &values, QWidget *parent) {
        sizes << int(values.size());
        return new QLabel(QStringLiteral("made"), parent);
    });
    SimplePropertiesDialog dialog(QStringLiteral("Terminal"), &host, grouped.list);
    // "All" with both settings, then one page per group with its one.
    EXPECT_EQ(sizes, QList<int>({2, 1, 1}));
    ASSERT_EQ(dialog.pageCount(), 3);
    EXPECT_TRUE(qobject_cast<QLabel *>(dialog.currentPageWidget()));
}

}  // namespace
