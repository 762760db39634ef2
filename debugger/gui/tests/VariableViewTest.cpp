// The variable view over the table debugger: change marking, string display of char pointers,
// confirmation of large expansions, re-initialised rows, list descriptions, sorting, column
// widths, radix inheritance, the data operations, typed values and the value tip.
#include "VariableTestSupport.h"

#include "debugger/DisplayFormat.h"
#include "debugger/gui/LocalsWindow.h"
#include "StripFitSupport.h"
#include "debugger/gui/WatchWindow.h"
#include "core/XMLNode.h"
#include "ide/commands/KestAction.h"
#include "kit/KestPopupMenu.h"
#include "kit/WidgetStrip.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QInputDialog>
#include <QTimer>
#include <QToolButton>

namespace {

class VariableViewTest : public VariableWindowTest {
protected:
    VariableViewTest()
    {
        debugger.setNumber(QStringLiteral("x"), 5);
        debugger.setNumber(QStringLiteral("r.a"), 1);
        debugger.setNumber(QStringLiteral("r.b"), 2);
        debugger.setStructure(QStringLiteral("r.inner"), QStringLiteral("struct inner"), {QStringLiteral("c")});
        debugger.setNumber(QStringLiteral("r.inner.c"), 3);
        debugger.setStructure(QStringLiteral("r"), QStringLiteral("struct record"),
                              {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("inner")});
        debugger.locals = QStringList{QStringLiteral("x"), QStringLiteral("r")};
        locals = new LocalsWindow(QStringLiteral("&Locals"), QPixmap(), QStringLiteral("LocalsWindow"), window.get(),
                                  QStringLiteral("$ide_locals_window"), shell());
        view = locals->variableView();
        view->resize(600, 300);
    }

    VariableViewItem *row(const QString &name) { return topRow(view, name); }
    static VariableViewItem *topRow(VariableView *in, const QString &name)
    {
        for (VariableViewItem *r : in->topRows())
            if (r->text(0) == name)
                return r;
        return nullptr;
    }
    static VariableViewItem *child(QTreeWidgetItem *parent, const QString &name)
    {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == name)
                return static_cast<VariableViewItem *>(parent->child(i));
        return nullptr;
    }

    LocalsWindow *locals;
    VariableView *view;
};

// Closes the next modal input dialog, accepting it with the value or cancelling it; counts them.
struct DialogAnswer {
    int asked = 0;
    QString title;
    void answer(bool accept, int value = 0)
    {
        QTimer::singleShot(0, [this, accept, value] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++asked;
            title = dialog->windowTitle() + u'|' + dialog->labelText();
            if (accept) {
                dialog->setIntValue(value);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
    }
};

// Rows of a watch view named as given (each new row goes first).
void addNamedRows(VariableView *list, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        auto *r = new VariableViewItem(list, nullptr);
        r->setText(0, QLatin1String(name));
    }
}

QStringList topRowNames(VariableView *list)
{
    QStringList names;
    for (VariableViewItem *r : list->topRows())
        names << r->text(0);
    return names;
}

} // namespace

TEST_F(VariableViewTest, ASecondRefreshMarksNothingAndAChangedMemberMarksItsAncestors)
{
    locals->refresh();
    ASSERT_NE(row("r"), nullptr);
    locals->refresh();
    for (VariableViewItem *r : view->topRows())
        EXPECT_EQ(r->state, VariableViewItem::Unchanged) << r->text(0).toStdString();
    debugger.variables[QStringLiteral("r.inner.c")].value = ExpressionValue::fromSigned(9, 2);
    locals->refresh();
    VariableViewItem *record = row("r");
    VariableViewItem *inner = child(record, "inner");
    VariableViewItem *c = child(inner, "c");
    EXPECT_EQ(c->text(1), QStringLiteral("9"));
    EXPECT_EQ(c->previousValueText(), QStringLiteral("3"));
    for (VariableViewItem *marked : {c, inner, record}) {
        EXPECT_EQ(marked->state, VariableViewItem::Changed) << marked->text(0).toStdString();
        EXPECT_EQ(marked->columnFill(1), VariableViewItem::changedFill);
    }
    EXPECT_EQ(child(record, "a")->state, VariableViewItem::Unchanged);
    EXPECT_EQ(row("x")->columnFill(1), 0);
}

TEST_F(VariableViewTest, AChangedValueIsDrawnInLightTextOnItsDarkMark)
{
    locals->resize(600, 300);
    locals->show();
    locals->refresh();
    debugger.variables[QStringLiteral("x")].value = ExpressionValue::fromSigned(8888, 2);
    locals->refresh();
    ASSERT_EQ(row("x")->columnFill(1), VariableViewItem::changedFill);
    view->setCurrentItem(nullptr);
    const QImage cell = view->viewport()->grab(view->visualItemRect(row("x")).intersected(
                                                   QRect(view->columnViewportPosition(1), 0, view->columnWidth(1), 10000)))
                            .toImage();
    // Light text pixels on the dark red; the view's grey secondary-column ink would give none.
    int light = 0;
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
            const QColor c = cell.pixelColor(x, y);
            light += c.red() > 230 && c.green() > 230 && c.blue() > 230;
        }
    EXPECT_GT(light, 10);
    EXPECT_EQ(row("x")->textColor(1), QColor(Qt::white));
    EXPECT_EQ(row("x")->textColor(4), row("r")->textColor(4)) << "unmarked cells keep the view's ink";
}

TEST_F(VariableViewTest, RowsTheDebuggerNoLongerListsGoAndTheOthersKeepTheirChoices)
{
    locals->refresh();
    row("x")->setRadix(FormatHexadecimal);
    debugger.locals = QStringList{QStringLiteral("x")};
    locals->refresh();
    EXPECT_EQ(row("r"), nullptr);
    ASSERT_NE(row("x"), nullptr);
    EXPECT_EQ(row("x")->radix, FormatHexadecimal);
    debugger.locals.clear();
    locals->refresh();
    EXPECT_EQ(view->topLevelItemCount(), 0);
    EXPECT_EQ(view->emptyText(), QStringLiteral("No locals"));
}

TEST_F(VariableViewTest, AWindowReadsTheSettingsItIsHandedNotTheProcessWideOnes)
{
    debugger.setPointer(QStringLiteral("s"), QStringLiteral("char"), QStringLiteral("hello"));
    debugger.locals = QStringList{QStringLiteral("s")};
    setting("Environment/Debugger/Display Char Ptr As String", QStringLiteral("false"));
    setting("Environment/Variable Window/Show Type Column", QStringLiteral("true"));
    // Handed no settings: the fallbacks hold (string display on, optional columns off).
    auto *bare = new LocalsWindow(QStringLiteral("&Locals"), QPixmap(), QStringLiteral("LocalsWindow"), window.get(),
                                  QStringLiteral("bare-locals"), ShellContext());
    bare->refresh();
    EXPECT_EQ(topRow(bare->variableView(), "s")->text(1), QStringLiteral("\"hello\""));
    EXPECT_TRUE(bare->variableView()->isColumnHidden(VariableViewItem::TypeColumn));
    // The window handed the settings follows them.
    locals->refresh();
    EXPECT_EQ(row("s")->text(1), QStringLiteral("532"));
}

TEST_F(VariableViewTest, ACharPointerShowsItsStringOnlyWhenTheSettingIsOn)
{
    debugger.setPointer(QStringLiteral("s"), QStringLiteral("char"), QStringLiteral("hello"));
    debugger.setNumber(QStringLiteral("(*s)"), 104, 1);
    debugger.locals = QStringList{QStringLiteral("s")};
    setting("Environment/Debugger/Display Char Ptr As String", QStringLiteral("true"));
    locals->refresh();
    EXPECT_EQ(row("s")->text(1), QStringLiteral("\"hello\""));
    EXPECT_EQ(row("s")->displayMode, VariableListBuilder::AsString);
    EXPECT_FALSE(row("s")->isValueEditable()) << "a string is not written as a number";

    view->removeAllRows();
    setting("Environment/Debugger/Display Char Ptr As String", QStringLiteral("false"));
    locals->refresh();
    EXPECT_EQ(row("s")->text(1), QStringLiteral("532")) << "the pointer's own value";
    EXPECT_TRUE(row("s")->pointerAsked);
    // Value shows what it points at as one child "*".
    view->setCurrentItem(row("s"));
    view->showAsValue();
    VariableViewItem *pointed = child(row("s"), "*");
    ASSERT_NE(pointed, nullptr);
    EXPECT_EQ(pointed->expression, QStringLiteral("(*s)"));
    EXPECT_EQ(pointed->text(1), QStringLiteral("104"));
}

TEST_F(VariableViewTest, ExpandingALargeArrayAsksFirstAndCancellingAddsNothing)
{
    debugger.setArray(QStringLiteral("big"), 300);
    debugger.locals = QStringList{QStringLiteral("big")};
    locals->refresh();
    VariableViewItem *big = row("big");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->arrayAsked);
    EXPECT_EQ(big->elementCount, 300);
    EXPECT_EQ(big->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    DialogAnswer answer;
    answer.answer(false);
    big->setExpanded(true);
    EXPECT_EQ(answer.asked, 1);
    EXPECT_EQ(answer.title, QStringLiteral("Array display|Number of elements"));
    EXPECT_EQ(big->childCount(), 0);
    EXPECT_FALSE(big->isExpanded());

    answer.answer(true, 20);
    big->setExpanded(true);
    EXPECT_EQ(answer.asked, 2) << "asked again";
    EXPECT_EQ(big->childCount(), 20);
    EXPECT_EQ(child(big, "[19]")->text(1), QStringLiteral("19"));

    // At most the hard cap is asked for, whatever the array says.
    debugger.setArray(QStringLiteral("huge"), 3);
    debugger.variables[QStringLiteral("huge")].count = 2000000;
    debugger.locals = QStringList{QStringLiteral("huge")};
    locals->refresh();
    VariableViewItem *huge = row("huge");
    view->setCurrentItem(huge);
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            EXPECT_EQ(dialog->intMaximum(), VariableView::maximumElements);
            dialog->reject();
        }
    });
    view->showAsArray();
}

TEST_F(VariableViewTest, SmallArraysOpenWithoutAQuestionAndKeepTheirElementsAcrossRefreshes)
{
    debugger.setArray(QStringLiteral("small"), 10);
    debugger.locals = QStringList{QStringLiteral("small")};
    locals->refresh();
    row("small")->setExpanded(true);
    ASSERT_EQ(row("small")->childCount(), 10);
    // Numbered elements sort as numbers.
    EXPECT_EQ(row("small")->child(2)->text(0), QStringLiteral("[2]"));
    debugger.variables[QStringLiteral("small[4]")].value = ExpressionValue::fromSigned(44, 2);
    locals->refresh();
    ASSERT_EQ(row("small")->childCount(), 10);
    EXPECT_EQ(child(row("small"), "[4]")->state, VariableViewItem::Changed);
    EXPECT_EQ(child(row("small"), "[3]")->state, VariableViewItem::Unchanged);
}

TEST_F(VariableViewTest, AChangedAddressOrTypeReinitialisesTheRowAndKeepsThePreviousValue)
{
    locals->refresh();
    debugger.variables[QStringLiteral("x")].address = QStringLiteral("0x0900");
    locals->refresh();
    EXPECT_EQ(row("x")->text(2), QStringLiteral("0x0900"));
    EXPECT_EQ(row("x")->state, VariableViewItem::Changed);
    EXPECT_EQ(row("x")->previousValueText(), QStringLiteral("5"));

    debugger.variables[QStringLiteral("r")].type = QStringLiteral("struct other");
    locals->refresh();
    EXPECT_EQ(row("r")->typeName, QStringLiteral("struct other"));
    EXPECT_EQ(row("r")->childCount(), 3) << "the members were read again";
}

TEST_F(VariableViewTest, TheListDescriptionNamesTheNextField)
{
    locals->refresh();
    VariableViewItem *x = row("x");
    x->setListNextField(QStringLiteral("link"));
    ASSERT_NE(x->listSpecification(), nullptr);
    EXPECT_EQ(QString::fromUtf8(x->listSpecification()->value()), QStringLiteral("List"));
    EXPECT_EQ(attributeText(x->listSpecification(), "Head"), QStringLiteral("*($(T)*)HEAD"));
    EXPECT_EQ(attributeText(x->listSpecification(), "Data"), QStringLiteral("*($(T))CURRENT"));
    EXPECT_EQ(attributeText(x->listSpecification(), "Next"), QStringLiteral("(*($(T))CURRENT).link"));
    x->setListNextField(QString());
    EXPECT_EQ(x->listSpecification(), nullptr);
}

TEST_F(VariableViewTest, NumbersSortAsNumbersAndTheEntryRowStaysLast)
{
    WatchWindow watch(QStringLiteral("Watch &1"), QPixmap(), QStringLiteral("Watch1Window"), window.get(),
                      QStringLiteral("$ide_watch_window"), shell());
    VariableView *list = watch.variableView();
    addNamedRows(list, {"10", "2", "b", "a"});
    list->setSorting(0, true);
    EXPECT_EQ(topRowNames(list), QStringList({"2", "10", "a", "b", ""}));
    list->setSorting(0, false);
    EXPECT_EQ(topRowNames(list).last(), QString()) << "last in either order";
}

TEST_F(VariableViewTest, AHeaderClickSortsByItsColumnAndTheNextTurnsTheOrder)
{
    WatchWindow watch(QStringLiteral("Watch &1"), QPixmap(), QStringLiteral("Watch1Window"), window.get(),
                      QStringLiteral("$ide_watch_window"), shell());
    VariableView *list = watch.variableView();
    addNamedRows(list, {"10", "2", "b", "a"});
    watch.resize(500, 300);
    watch.show();
    QApplication::processEvents();
    QHeaderView *header = list->header();
    ASSERT_GT(header->height(), 0);
    const auto clickSection = [header](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
    };
    const auto order = [list] { return topRowNames(list); };
    ASSERT_EQ(list->sortingColumn(), -1);
    ASSERT_EQ(order(), QStringList({"a", "b", "2", "10", ""})) << "each new row first, the entry row last";

    clickSection(0);
    EXPECT_EQ(list->sortingColumn(), 0);
    EXPECT_EQ(order(), QStringList({"2", "10", "a", "b", ""}));
    clickSection(0);
    EXPECT_EQ(order(), QStringList({"b", "a", "10", "2", ""}));
    // A refresh turns sorting off while it works and back on as the user left it.
    list->beginUpdate();
    list->endUpdate();
    EXPECT_EQ(order(), QStringList({"b", "a", "10", "2", ""}));
}

TEST_F(VariableViewTest, ColumnWidthsShareTheFreeSpaceAndFollowTheColumnSettings)
{
    setting("Environment/Variable Window/Show Address Column", QStringLiteral("true"));
    setting("Environment/Variable Window/Show Size Column", QStringLiteral("false"));
    setting("Environment/Variable Window/Show Type Column", QStringLiteral("true"));
    // Shown at a width that leaves the free columns more than their least widths.
    locals->resize(600, 300);
    locals->show();
    QApplication::processEvents();
    view->initialiseColumnWidths();
    const int u = view->charUnit();
    EXPECT_EQ(view->columnWidth(2), 10 * u);
    // The type column shows a common type whole, and its cell of spaces at the least.
    const int type = view->columnWidth(4);
    EXPECT_GE(type, 15 * u);
    const QFontMetrics metrics(view->font());
    for (const char *text : {"unsigned int", "unsigned char *", "unsigned long int *"})
        EXPECT_GT(type, metrics.horizontalAdvance(QLatin1String(text))) << text;
    const int free = view->viewport()->width() - 10 * u - type;
    EXPECT_EQ(view->columnWidth(1), std::max(12 * u, free / 2));
    EXPECT_EQ(view->columnWidth(0), std::max(10 * u, free - view->columnWidth(1)));
    // The columns fill the list to its edge and no further: one pixel more made it scroll
    // sideways.
    const auto shownWidths = [this] {
        int sum = 0;
        for (int column = 0; column < view->columnCount(); ++column)
            sum += view->isColumnHidden(column) ? 0 : view->columnWidth(column);
        return sum;
    };
    EXPECT_EQ(shownWidths(), view->viewport()->width());
    // Switching the type column off gives its space to the others at once.
    setting("Environment/Variable Window/Show Type Column", QStringLiteral("false"));
    EXPECT_TRUE(view->isColumnHidden(4));
    const int wider = view->viewport()->width() - 10 * u;
    EXPECT_EQ(view->columnWidth(1), std::max(12 * u, wider / 2));
    EXPECT_EQ(shownWidths(), view->viewport()->width());
}

TEST_F(VariableViewTest, WithoutADebuggerEvaluationThrowsAnEmptyMessageAndCommandsDoNothing)
{
    window->session = nullptr;
    try {
        view->evaluateInto(EvaluationContext(), QStringLiteral("x"), QStringLiteral("x"));
        ADD_FAILURE() << "no exception";
    } catch (const ParserException &error) {
        EXPECT_TRUE(error.message().isEmpty());
    }
    auto *r = new VariableViewItem(view, nullptr);
    r->initialise(FilePath(), 0, QStringLiteral("x"), QStringLiteral("x"), ExpressionValue::fromSigned(5, 2),
                  QStringLiteral("int"), -1, QString(), 2);
    view->setCurrentItem(r);
    view->dataIncrement();
    view->showAsValue();
    EXPECT_TRUE(debugger.evaluated.isEmpty());
    EXPECT_TRUE(window->selectedFrames.isEmpty());
}

TEST_F(VariableViewTest, DataOperationsSendTheirExpressionsAndRefreshEveryWindow)
{
    locals->refresh();
    view->setCurrentItem(row("x"));
    view->dataIncrement();
    view->dataDecrement();
    view->dataSetToZero();
    view->dataSetToOne();
    view->dataInvert();
    view->dataNegate();
    EXPECT_EQ(debugger.evaluated, QStringList({"x++", "x--", "x=0", "x=1", "x=~x", "x=-x"}));
    EXPECT_EQ(window->selectedFrames, QList<int>({0, 0, 0, 0, 0, 0}));
}

TEST_F(VariableViewTest, TypedValuesAreReadInTheRowsKindAndCharactersAsTheirCodes)
{
    locals->refresh();
    VariableViewItem *x = row("x");
    emit view->itemRenamed(x, 1, QStringLiteral("0x10"));
    x->setRadix(FormatCharacter);
    emit view->itemRenamed(x, 1, QStringLiteral("A"));
    emit view->itemRenamed(x, 1, QString());
    ASSERT_EQ(debugger.assigned.size(), 3);
    EXPECT_EQ(debugger.assigned[0], qMakePair(QStringLiteral("x"), QStringLiteral("16")));
    EXPECT_EQ(debugger.assigned[1].second, QStringLiteral("65"));
    EXPECT_EQ(debugger.assigned[2].second, QStringLiteral("0"));
}

TEST_F(VariableViewTest, RadixChoicesPassToMembersAndMembersOfDefaultRowsFollowTheDefault)
{
    debugger.variables[QStringLiteral("r.a")].value = ExpressionValue::fromSigned(26, 2);
    locals->refresh();
    VariableViewItem *record = row("r");
    view->setCurrentItem(record);
    view->hexadecimalAction->setChecked(true);
    EXPECT_EQ(child(record, "a")->text(1), QStringLiteral("0x001a"));
    setting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Octal"));
    EXPECT_EQ(child(record, "a")->text(1), QStringLiteral("0x001a")) << "its own radix stays";
    EXPECT_EQ(row("x")->text(1), formatValue(ExpressionValue::fromSigned(5, 2), FormatOctal));

    // A member with its own radix under a row that follows the default goes back to the default.
    record->setRadix(-1);
    child(record, "a")->setRadix(FormatBinary);
    setting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
    EXPECT_EQ(child(record, "a")->radix, -1);
    EXPECT_EQ(child(record, "a")->text(1), QStringLiteral("26"));
}

TEST_F(VariableViewTest, TheActionsFollowTheRowAndCarryTheirTexts)
{
    EXPECT_FALSE(view->binaryAction->isEnabled()) << "no row";
    EXPECT_EQ(view->unsignedAction->statusTip(), QStringLiteral("Show as the selected item as unsigned decimal."));
    EXPECT_EQ(view->arrayAction->text(), QStringLiteral("Array"));
    debugger.setPointer(QStringLiteral("p"), QStringLiteral("int"));
    debugger.locals = QStringList{QStringLiteral("x"), QStringLiteral("p")};
    locals->refresh();
    view->setCurrentItem(row("x"));
    EXPECT_TRUE(view->binaryAction->isEnabled());
    EXPECT_TRUE(view->decimalAction->isChecked());
    EXPECT_FALSE(view->stringAction->isEnabled());
    view->setCurrentItem(row("p"));
    EXPECT_TRUE(view->stringAction->isEnabled());
    EXPECT_TRUE(view->valueAction->isEnabled());
    EXPECT_EQ(view->listAction->isEnabled(), debugger.supportsListDisplay());
}

TEST_F(VariableViewTest, TheStripShowsTheRadixChoicesAsIconsAndEveryActionHasOne)
{
    for (KestAction *action : {view->binaryAction, view->octalAction, view->decimalAction, view->unsignedAction,
                               view->hexadecimalAction, view->characterAction, view->stringAction, view->arrayAction,
                               view->valueAction, view->listAction, view->deleteAllWatchesAction})
        EXPECT_FALSE(action->icon().pixmap(16, 16).isNull()) << action->text().toStdString();
    // The buttons in the window's strip draw the icon alone; the text is their tip.
    QList<QAction *> iconOnly;
    for (QToolButton *button : locals->toolStrip()->findChildren<QToolButton *>())
        if (button->toolButtonStyle() == Qt::ToolButtonIconOnly)
            iconOnly << button->defaultAction();
    for (KestAction *action : {view->binaryAction, view->octalAction, view->unsignedAction, view->hexadecimalAction,
                               view->decimalAction, view->characterAction})
        EXPECT_TRUE(iconOnly.contains(action)) << action->text().toStdString();
}

TEST_F(VariableViewTest, TheValueTipIsEscapedAndAbsentWithEveryFormatOff)
{
    debugger.setNumber(QStringLiteral("t"), 10);
    debugger.variables[QStringLiteral("t")].type = QStringLiteral("vector<int>");
    debugger.variables[QStringLiteral("t")].address = QStringLiteral("<reg>");
    debugger.locals = QStringList{QStringLiteral("t")};
    locals->refresh();
    VariableViewItem *t = row("t");
    const QString tip = view->tipText(t);
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<center><b>&nbsp;&nbsp;&nbsp;<u>t</u>&nbsp;&nbsp;&nbsp;</b></center>"
                                              "<p><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">")));
    EXPECT_TRUE(tip.contains(formatValueInAllRadixes(t->value) + QStringLiteral("<tr><td/><td/></tr>")));
    EXPECT_TRUE(tip.contains(tooltipRow(QStringLiteral("Type:"), QStringLiteral("vector&lt;int&gt;"))));
    EXPECT_TRUE(tip.contains(tooltipRow(QStringLiteral("Address:"), QStringLiteral("&lt;reg&gt;"))));
    EXPECT_TRUE(tip.endsWith(QStringLiteral("</table></p>")));
    for (const char *format : {"ASCII", "Binary", "Octal", "Decimal", "Unsigned Decimal", "Hexadecimal"})
        setting((QByteArray("Environment/Debugger/Extended Tooltip Display Mode/") + format).constData(),
                QStringLiteral("false"));
    EXPECT_TRUE(view->tipText(t).isEmpty());
}

TEST_F(VariableViewTest, ExportWritesEveryRowIncludingTheChildrenOfClosedRows)
{
    locals->refresh();
    row("r")->setExpanded(false);
    const QStringList lines = locals->exportLines();
    ASSERT_EQ(lines.size(), 6) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("r")));
    EXPECT_TRUE(lines[4].trimmed().startsWith(QStringLiteral("c"))) << "inside the closed inner structure";
    EXPECT_EQ(locals->exportAsTextAction()->statusTip(),
              QStringLiteral("Exports the contents of the variable window to a new text editor"));
}

TEST_F(VariableViewTest, ChangeMarksLastUntilTheTargetRunsAgain)
{
    locals->refresh();
    debugger.variables[QStringLiteral("x")].value = ExpressionValue::fromSigned(6, 2);
    locals->targetExecuting();
    locals->refresh();
    EXPECT_EQ(row("x")->columnFill(1), VariableViewItem::changedFill);
    // The same stop shown again (a second invalidation, a frame switch) keeps the mark.
    locals->refresh();
    EXPECT_EQ(row("x")->state, VariableViewItem::Changed);
    EXPECT_EQ(row("x")->columnFill(1), VariableViewItem::changedFill);
    // After the next run the value is compared with this stop's: unchanged now.
    locals->targetExecuting();
    locals->refresh();
    EXPECT_EQ(row("x")->state, VariableViewItem::Unchanged);
    EXPECT_EQ(row("x")->columnFill(1), 0);
}

TEST_F(VariableViewTest, ThePropertiesDialogListsNineReadOnlyTexts)
{
    locals->refresh();
    VariableViewItem *x = row("x");
    x->contextFile = FilePath(QStringLiteral("/src/main.c"));
    x->contextLine = 7;
    const QStringList texts = view->propertyTexts(x);
    ASSERT_EQ(texts.size(), 9);
    EXPECT_EQ(texts, QStringList({"x", "x", "int", x->text(2), "2", "5", "", "/src/main.c", "7"}));
    view->setCurrentItem(x);
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Variable Properties"));
        dialog->close();
    });
    view->properties();
}

TEST_F(VariableViewTest, ActionTextsStatusTipsMenuAndStripFollowTheirTables)
{
    struct Expected {
        KestAction *action;
        const char *text;
        const char *menuText;
        const char *status;
    };
    const Expected table[] = {
        {view->binaryAction, "Binary", "&Binary", "Show the selected item as binary."},
        {view->octalAction, "Octal", "&Octal", "Show the selected item as octal."},
        {view->decimalAction, "Decimal", "&Decimal", "Show the selected item as decimal."},
        {view->unsignedAction, "Unsigned", "&Unsigned", "Show as the selected item as unsigned decimal."},
        {view->hexadecimalAction, "Hexadecimal", "&Hexadecimal", "Show the selected item as hexadecimal."},
        {view->characterAction, "Character", "&Character", "Show the selected item as a character."},
        {view->stringAction, "String", "&String", "Show the selected pointer item as a null terminated string."},
        {view->arrayAction, "Array", "A&rray", "Show the selected pointer item as an array."},
        {view->valueAction, "Value", "Va&lue", "Show the value of the selected pointer item."},
        {view->listAction, "List", "L&ist", "Show the selected pointer item as a list."},
        {view->deleteAllWatchesAction, "Delete All Watches", "Delete &All Watches", ""},
    };
    for (const Expected &e : table) {
        EXPECT_EQ(e.action->text(), QLatin1String(e.text));
        EXPECT_EQ(e.action->menuText(), QLatin1String(e.menuText)) << e.text;
        EXPECT_EQ(e.action->statusTip(), QLatin1String(e.status)) << e.text;
        EXPECT_TRUE(e.action->objectName().isEmpty()) << e.text;
    }
    EXPECT_FALSE(view->deleteAllWatchesAction->isCheckable());

    // A plain view's menu has neither Delete All Watches nor Delete Watch.
    const auto command = [](const char *name) {
        KestAction *found = GUIBuilder::findCommand(QLatin1String(name));
        return found ? found->menuText() : QString::fromLatin1(name);
    };
    KestPopupMenu menu;
    view->fillContextMenu(&menu);
    EXPECT_EQ(menuEntries(menu),
              QStringList({"&Binary", "&Octal", "&Decimal", "&Hexadecimal", "&Unsigned", "&Character", "|", "&String",
                           "A&rray", "Va&lue", "L&ist", "|", command("DebugSetToZero"), command("DebugSetToOne"),
                           command("DebugIncrement"), command("DebugDecrement"), command("DebugInvert"),
                           command("DebugNegate"), "|", command("DebugLocateMemory"), "|", "Pr&operties"}));

    const QStringList strip = stripEntries(locals->toolStrip());
    const QString locate = GUIBuilder::findCommand(QStringLiteral("DebugLocateMemory"))->text();
    const QStringList expected = {"Binary", "Octal", "Unsigned", "Hexadecimal", "Decimal", "Character", "|", locate, "~", "Copy To Clipboard", "Export as Text", "|"};
    ASSERT_GE(strip.size(), expected.size()) << strip.join(u' ').toStdString();
    EXPECT_EQ(strip.mid(0, expected.size()), expected) << strip.join(u' ').toStdString();
}

TEST_F(VariableViewTest, AValueTheTargetRefusesLeavesTheOldValueAfterTheRefresh)
{
    locals->refresh();
    debugger.refuseAssign = true;
    emit view->itemRenamed(row("x"), 1, QStringLiteral("77"));
    ASSERT_EQ(debugger.assigned.size(), 1) << "it was tried";
    EXPECT_EQ(window->selectedFrames, QList<int>({0})) << "and every window refreshed";
    locals->refresh();
    EXPECT_EQ(row("x")->text(1), QStringLiteral("5"));
    EXPECT_EQ(row("x")->state, VariableViewItem::Unchanged);
}

// At the width of its dock on a 1366-pixel screen and wider the Locals strip (six radix buttons,
// Locate Memory, Copy and Export) does not scroll sideways (it was 170 pixels over).
TEST_F(VariableViewTest, TheToolStripFitsADocksWidth)
{
    for (const int width : {200, 268, 370, 600})
        expectToolStripFits(locals, width);
}
