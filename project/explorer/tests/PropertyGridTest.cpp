// The property grid: how rows show values and badges, what the filters keep, the copy and
// sort rules, the question before a public configuration is changed, and the editor frame
// with the choice of editor.
#include "project/explorer/PropertiesChooserDialog.h"
#include "project/explorer/PropertyEditor.h"
#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"

#include "core/ApplicationPaths.h"
#include "kit/DisclosurePanel.h"
#include "kit/KestLineEdit.h"
#include "kit/KitHost.h"
#include "kit/tests/KitTestApp.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "properties/PropertyValueList.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs `answer` on the next modal dialog, once the event loop shows it.
void answerNextModal(std::function<void(QWidget *)> answer)
{
    QTimer::singleShot(0, [answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            answerNextModal(answer);
            return;
        }
        answer(modal);
    });
}

void clickButton(QWidget *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

struct ValueTextCase {
    int type;
    const char *suffix;
    const char *special;
    const char *stored;
    const char *shown;
};

class ValueTextTest : public ::testing::TestWithParam<ValueTextCase> {};

TEST_P(ValueTextTest, ShowsTheValueAsItsTypeDoes)
{
    kitTestApp();
    const ValueTextCase &c = GetParam();
    PropertyClass propertyClass(QStringLiteral("p"), c.type, QString(), QString(), QStringLiteral("P"), QString());
    propertyClass.setSuffix(QString::fromUtf8(c.suffix));
    propertyClass.setSpecialValue(QString::fromUtf8(c.special));
    SimplePropertyValue value(&propertyClass, QString::fromUtf8(c.stored));
    EXPECT_EQ(PropertyListViewItem::valueText(&value), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Types, ValueTextTest,
    ::testing::Values(ValueTextCase{PropertyClass::Integer, "bytes", "", "12345", "12,345 bytes"},
                      ValueTextCase{PropertyClass::Integer, "", "", "-5", "-5"},
                      ValueTextCase{PropertyClass::Integer, "", "", "-1234567", "-1,234,567"},
                      ValueTextCase{PropertyClass::IntegerRange, "bytes", "Unlimited", "0", "Unlimited"},
                      ValueTextCase{PropertyClass::IntegerRange, "", "", "999", "999"},
                      ValueTextCase{PropertyClass::IntegerHex, "", "None set", "0x0", "None set"},
                      ValueTextCase{PropertyClass::String, "", "", "one\ntwo\r\nthree", "onetwothree"},
                      ValueTextCase{PropertyClass::String, "", "", "", ""},
                      ValueTextCase{PropertyClass::Enumeration, "", "", "Level 2", "Level 2"}));

TEST(PropertyGrid, FontShowsFamilySizeAndStyle)
{
    kitTestApp();
    PropertyClass propertyClass(QStringLiteral("f"), PropertyClass::Font, QString(), QString(), QStringLiteral("F"),
                                QString());
    QFont font(QStringLiteral("Courier New"), 10);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    SimplePropertyValue value(&propertyClass, font.toString());
    EXPECT_EQ(PropertyListViewItem::valueText(&value), QStringLiteral("Courier New, 10pt, Bold Italic"));
    font.setItalic(false);
    value.setValue(font.toString());
    EXPECT_EQ(PropertyListViewItem::valueText(&value), QStringLiteral("Courier New, 10pt, Bold"));
}

TEST(PropertyGrid, ColorText)
{
    EXPECT_EQ(colorText(QColor()), QStringLiteral("Automatic"));
    EXPECT_EQ(colorText(QColor(0x12, 0xab, 0xff)), QStringLiteral("#12abff"));
}

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        ASSERT_TRUE(home.isValid());
        setRootUserDirectory(home.path());
        settings = std::make_unique<EnvironmentSettings>();
        settings->defineSettings();
        settings->setSaveEnabled(false);
        solution = new ProjectElement(QStringLiteral("solution"));
        solution->setLocation(QStringLiteral("/sol/app.kxp"));
        system.setRoot(solution);
        for (const char *name : {"Common", "Debug", "Release"})
            system.newConfigurationElement(solution, QString::fromUtf8(name));
        project = new ProjectElement(QStringLiteral("project"));
        project->setName(QStringLiteral("blinky"));
        solution->addChild(project);
        system.newConfigurationElement(project, QStringLiteral("Common"));
        option = std::make_unique<PropertyClass>(QStringLiteral("opt_level"), PropertyClass::String,
                                                 QStringLiteral("Code"), QStringLiteral("Compiler Options"),
                                                 QStringLiteral("Optimization Level"),
                                                 QStringLiteral("How hard the compiler works."), QString());
        list = std::make_unique<PropertyClass>(QStringLiteral("defines"), PropertyClass::StringList, QString(),
                                               QStringLiteral("Preprocessor Options"),
                                               QStringLiteral("Preprocessor Definitions"),
                                               QStringLiteral("Names defined before compiling."), QString());
        system.registerPropertyClass(option.get());
        system.registerPropertyClass(list.get());
        view = std::make_unique<PropertyListView>(nullptr, QStringLiteral("grid"), 1);
        view->setSettings(settings.get());
        view->resize(500, 400);
    }
    void TearDown() override
    {
        view.reset();
        system.closeSolution();
        settings.reset();
        setRootUserDirectory(QString());
    }
    ProjectPropertyValue *valueOf(PropertyClass *propertyClass, const char *configuration)
    {
        auto *value = new ProjectPropertyValue(propertyClass, QString::fromUtf8(configuration), project);
        value->setAuxiliaryFlag(true);
        values.append(value);
        return value;
    }
    PropertyListViewItem *rowOf(const PropertyClass *propertyClass) { return view->rowOf(propertyClass); }

    QTemporaryDir home;
    std::unique_ptr<EnvironmentSettings> settings;
    ProjectSystem system;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
    std::unique_ptr<PropertyClass> option;
    std::unique_ptr<PropertyClass> list;
    PropertyValueList values{true};
    std::unique_ptr<PropertyListView> view;
};

TEST_F(GridFixture, BadgesSayWhereTheValueIsSet)
{
    ProjectPropertyValue *opt = valueOf(option.get(), "Common");
    ProjectPropertyValue *defs = valueOf(list.get(), "Common");
    view->populate(&values, nullptr, QString(), QString(), true, QString(), false);
    EXPECT_EQ(rowOf(option.get())->statusText(), QString());
    system.setPropertyValue(solution, option.get(), QStringLiteral("Common"), QStringLiteral("-O2"));
    EXPECT_EQ(rowOf(option.get())->statusText(), QStringLiteral("inherits"));
    opt->setValue(QStringLiteral("-O1"));
    EXPECT_EQ(rowOf(option.get())->statusText(), QStringLiteral("modified"));
    system.setPropertyValue(solution, list.get(), QStringLiteral("Common"), QStringLiteral("A"));
    defs->setValue(QStringLiteral("B"));
    EXPECT_EQ(rowOf(list.get())->statusText(), QStringLiteral("modified;inherits"));
    EXPECT_TRUE(rowOf(list.get())->inheritanceText().contains(QStringLiteral("\"A\" from solution in Common")));
}

TEST_F(GridFixture, ColumnZeroKeepsTheShortName)
{
    valueOf(option.get(), "Common");
    view->populate(&values, nullptr, QString(), QString(), true, QString(), false);
    PropertyListViewItem *row = rowOf(option.get());
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { logged << text; });
    row->setText(0, QStringLiteral("other"));
    qInstallMessageHandler(previous);
    EXPECT_EQ(row->text(0), QStringLiteral("Optimization Level"));
    EXPECT_EQ(logged, QStringList{QStringLiteral("Can't set text of column 0 in PropertyListViewItem::setText()")});
}

TEST_F(GridFixture, SearchWordsMustAllBeFound)
{
    valueOf(option.get(), "Common");
    valueOf(list.get(), "Common");
    view->populate(&values, nullptr, QString(), QStringLiteral("COMPILER works"), true, QString(), false);
    EXPECT_NE(rowOf(option.get()), nullptr);
    EXPECT_EQ(rowOf(list.get()), nullptr);
    view->populate(&values, nullptr, QString(), QStringLiteral("compiler names"), true, QString(), false);
    EXPECT_EQ(view->rowOf(option.get()), nullptr);
    EXPECT_EQ(view->rowOf(list.get()), nullptr);
    // The flat view looks for the whole text in the name.
    view->populateFlat(&values, nullptr, QStringLiteral("level"));
    EXPECT_NE(rowOf(option.get()), nullptr);
    view->populateFlat(&values, nullptr, QStringLiteral("compiler works"));
    EXPECT_EQ(rowOf(option.get()), nullptr);
}

TEST_F(GridFixture, FavoritesGoFirstUnlessLeftOut)
{
    valueOf(option.get(), "Common");
    valueOf(list.get(), "Common");
    PropertyValue *favorites = settings->catalogueSetting(QStringLiteral("Environment/Project Explorer/Favorite Properties"));
    PropertyValue *grouped = settings->catalogueSetting(QStringLiteral("Environment/Properties Windows/Favorites Grouped"));
    ASSERT_NE(favorites, nullptr);
    ASSERT_NE(grouped, nullptr);
    favorites->setValue(QStringList{QStringLiteral("defines")});
    grouped->setValue(QStringLiteral("Yes"));
    view->populate(&values, nullptr, QString(), QString(), false, QString(), false);
    EXPECT_EQ(view->topLevelItem(0)->text(0), QStringLiteral("(Favorites)"));
    EXPECT_EQ(rowOf(list.get())->QTreeWidgetItem::parent()->text(0), QStringLiteral("(Favorites)"));
    view->populate(&values, nullptr, QString(), QString(), true, QString(), false);
    EXPECT_EQ(rowOf(list.get())->QTreeWidgetItem::parent()->text(0), list->group());
}

// The chooser panel: the grid by group with a favourite left in its own group, the description
// of the selected row, and a row typed into that writes the project value at once.
TEST_F(GridFixture, ChooserKeepsFavoritesInTheirGroupAndWritesRows)
{
    ProjectPropertyValue *level = valueOf(option.get(), "Common");
    valueOf(list.get(), "Common");
    settings->catalogueSetting(QStringLiteral("Environment/Project Explorer/Favorite Properties"))
        ->setValue(QStringList{QStringLiteral("defines")});
    settings->catalogueSetting(QStringLiteral("Environment/Properties Windows/Favorites Grouped"))->setValue(true);
    PropertiesChooserDialog chooser(nullptr, &values, settings.get());
    chooser.resize(500, 400);
    chooser.show();
    PropertyListView *grid = chooser.listView();
    EXPECT_EQ(grid->objectName(), QStringLiteral("properties-chooser-list-view"));
    EXPECT_TRUE(grid->showGroups());
    auto *label = chooser.findChild<QLabel *>(QStringLiteral("properties-chooser-properties-label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("&Properties:"));
    EXPECT_EQ(label->buddy(), grid);
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    EXPECT_EQ(grid->rowOf(list.get())->QTreeWidgetItem::parent()->text(0), list->group());
    EXPECT_NE(list->group(), QStringLiteral("(Favorites)"));

    ASSERT_EQ(grid->currentItem(), grid->rowOf(option.get()));
    EXPECT_EQ(chooser.descriptionLabel()->objectName(), QStringLiteral("properties-chooser-description-label"));
    EXPECT_EQ(chooser.descriptionLabel()->text(),
              QStringLiteral("<b>Optimization Level</b><p>How hard the compiler works."));
    grid->setCurrentItem(grid->topLevelItem(0));
    EXPECT_EQ(chooser.descriptionLabel()->text(), QStringLiteral("<b>(No Property)</b>"));

    grid->setCurrentItem(grid->rowOf(option.get()));
    auto *edit = grid->findChild<QLineEdit *>(QStringLiteral("edit-lineedit:flat"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("-O2"));
    EXPECT_EQ(level->value(), QStringLiteral("-O2"));
    EXPECT_EQ(system.propertyValue(project, option.get(), QStringLiteral("Common")), QStringLiteral("-O2"));
}

// Printing the grid: a line per row, the property rows indented under their group rows with
// the values lined up, onto a PDF printer, read back with pdftotext.
TEST_F(GridFixture, PrintsItsRowsToPdf)
{
    valueOf(option.get(), "Common")->setValue(QStringLiteral("-O2"));
    valueOf(list.get(), "Common");
    view->populate(&values, nullptr, QString(), QString(), true, QString(), false);
    PrintInterface *printable = view.get();
    const QStringList lines = view->printer().lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(option->group())) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("    Optimization Level"))) << lines[1].toStdString();
    // The values start after the indent, the widest name and the column gap.
    EXPECT_EQ(lines[1].indexOf(QStringLiteral("-O2")), 4 + view->printer().columnWidth(0) + 4) << lines[1].toStdString();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.pdf"));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    QPainter painter(&pdf);
    PrintOptions options;
    options.painter = &painter;
    options.metrics = &pdf;
    options.printable = printable;
    options.deviceRect = QRect(QPoint(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size());
    options.pageRect = options.deviceRect;
    printable->begin(options);
    printable->layout(options);
    ASSERT_EQ(printable->pageCount(), 1);
    printable->printPage(0);
    printable->printFinished();
    painter.end();

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Optimization Level +-O2"))))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Preprocessor Definitions"))) << printed.toStdString();
}

TEST_F(GridFixture, FlatViewSortsOverriddenFirst)
{
    valueOf(option.get(), "Common")->setValue(QStringLiteral("-O1"));
    valueOf(list.get(), "Common");
    PropertyClass info(QStringLiteral("full_path"), PropertyClass::String, QString(), QString(),
                       QStringLiteral("Full Path"), QString());
    auto *path = new SimplePropertyValue(&info, QStringLiteral("/a"));
    path->setAuxiliaryFlag(true);
    values.append(path);
    view->populateFlat(&values, nullptr, QString());
    view->sortByColumn(1);
    QStringList headings;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        headings << view->topLevelItem(i)->text(0);
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Overridden Options"), QStringLiteral("Default Options"),
                                     QStringLiteral("(Information)")}));
    view->clear();
    values.removeAll(path);
    delete path;
}

TEST_F(GridFixture, CopyPropertyNameJoinsPageGroupAndName)
{
    valueOf(option.get(), "Common");
    valueOf(list.get(), "Common");
    view->populate(&values, nullptr, QString(), QString(), true, QString(), false);
    view->setCurrentItem(rowOf(option.get()));
    view->copyPropertyName();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Code > ") + option->group() + QStringLiteral(" > Optimization Level"));
    view->setCurrentItem(rowOf(list.get()));
    view->copyPropertyName();
    EXPECT_EQ(QApplication::clipboard()->text(), list->group() + QStringLiteral(" > Preprocessor Definitions"));
    view->copyPropertySaveName();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("defines"));
}

TEST_F(GridFixture, PublicConfigurationIsConfirmedOncePerRow)
{
    ProjectPropertyValue *opt = valueOf(option.get(), "Debug");
    view->populate(&values, nullptr, QString(), QString(), true, QString(), false);
    view->show();
    PropertyListViewItem *row = rowOf(option.get());
    view->setCurrentItem(row);
    ASSERT_NE(row->editor(), nullptr);
    int asked = 0;
    answerNextModal([&](QWidget *box) {
        ++asked;
        clickButton(box, QStringLiteral("&No"));
    });
    row->editor()->setText(QStringLiteral("-O3"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(opt->value(), QString());
    EXPECT_EQ(row->editor()->text(), QString());
    EXPECT_EQ(project->findConfiguration(QStringLiteral("Debug")), nullptr);

    answerNextModal([&](QWidget *box) {
        ++asked;
        clickButton(box, QStringLiteral("&Yes"));
    });
    QTest::keyClicks(row->editor(), QStringLiteral("-O"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(opt->value(), QStringLiteral("-O"));
    EXPECT_EQ(row->confirmedConfiguration(), QStringLiteral("Debug"));
    // Every keystroke writes; the question is not asked again.
    QTest::keyClicks(row->editor(), QStringLiteral("2"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(opt->value(), QStringLiteral("-O2"));
}

TEST_F(GridFixture, CommonAndPrivateConfigurationsAreWrittenWithoutAsking)
{
    ProjectPropertyValue *opt = valueOf(option.get(), "Common");
    view->populate(&values, nullptr, QString(), QString(), true, QString(), false);
    EXPECT_TRUE(rowOf(option.get())->setValue(opt, QStringLiteral("-Os")));
    EXPECT_EQ(opt->value(), QStringLiteral("-Os"));
}

// A frame-only editor, as the editors of each type build on.
class TextEditor : public PropertyEditor {
public:
    TextEditor(PropertyValue *value, QWidget *parent, MacroSystem *macros) : PropertyEditor(value, parent, {}, macros)
    {
        rebuild(true);
    }
    QString value() const override { return m_text; }
    void buildEditor(QGridLayout *grid, int row) override
    {
        firstRow = row;
        grid->addWidget(new QLabel(QStringLiteral("text"), this), row, 0);
    }
    int firstRow = -1;
    QString m_text = QStringLiteral("typed");
};

TEST_F(GridFixture, EditorFrameShowsNodeConfigurationAndMacros)
{
    MacroSystem macros;
    macros.addSystemMacro(QStringLiteral("ProjectName"), QStringLiteral("system"), QString());
    macros.addSystemMacro(QStringLiteral("KestDir"), QStringLiteral("/opt/tarvex"), QString());
    ProjectPropertyValue *opt = valueOf(option.get(), "Debug");
    TextEditor editor(opt, nullptr, &macros);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("Property Editor"));
    EXPECT_EQ(editor.firstRow, 2);
    const QString text = editor.macroText();
    EXPECT_TRUE(text.contains(QStringLiteral("$(KestDir)=/opt/tarvex\n")));
    // The node's own macro wins over the system's of the same name.
    EXPECT_TRUE(text.contains(QStringLiteral("$(ProjectName)=blinky\n")));
    ASSERT_NE(editor.macroView(), nullptr);
    EXPECT_EQ(editor.macroView()->toPlainText(), text);
    QStringList labels;
    for (QLabel *label : editor.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Project:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("blinky")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Configuration:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Debug")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Set Optimization Level"))) << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(editor.extensionPanel()->disclosureWidget()->text(), QStringLiteral("Show Macros:"));

    // A setting has no node rows and no macros panel.
    PropertyClass plain(QStringLiteral("Text Editor/Name"), PropertyClass::String, QString(), QString(),
                        QStringLiteral("Name"), QString());
    SimplePropertyValue setting(&plain, QString());
    TextEditor settingEditor(&setting, nullptr, &macros);
    EXPECT_EQ(settingEditor.firstRow, 0);
    EXPECT_EQ(settingEditor.macroView(), nullptr);
}

// The main window of the tests: it installs the makers of the plain editors.
class HostWidget : public QWidget, public KitHost {
public:
    QString currentPerspective() const override { return {}; }
    QIcon windowIcon() const override { return {}; }
    bool externalBrowserShowURL(const QString &) override { return false; }
};

TEST_F(GridFixture, RunPropertyEditorChoosesByTypeAndNeverWrites)
{
    HostWidget host;
    int made = 0;
    host.setPropertyEditorFactory([&](PropertyValue *value, QWidget *parent) -> QDialog * {
        ++made;
        return new TextEditor(value, parent, nullptr);
    });
    ProjectPropertyValue *opt = valueOf(option.get(), "Common");
    answerNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    bool accepted = false;
    EXPECT_EQ(runPropertyEditor(opt, &host, nullptr, &accepted), QStringLiteral("typed"));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(opt->value(), QString());

    answerNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    EXPECT_EQ(runPropertyEditor(opt, &host, nullptr, &accepted), QStringLiteral("typed"));
    EXPECT_FALSE(accepted);

    for (int type : {int(PropertyClass::DirPathList), int(PropertyClass::Custom)}) {
        PropertyClass none(QStringLiteral("none"), type, QString(), QString(), QStringLiteral("None"), QString());
        SimplePropertyValue value(&none, QString());
        accepted = true;
        EXPECT_EQ(runPropertyEditor(&value, &host, nullptr, &accepted), QString());
        EXPECT_FALSE(accepted);
    }
    EXPECT_EQ(made, 2);
    opt->setReadOnly(true);
    EXPECT_EQ(runPropertyEditor(opt, &host, nullptr, &accepted), QString());
    EXPECT_EQ(made, 2);
}

// A colour is chosen in the toolkit's chooser, named after the property; a cancelled chooser
// changes nothing.
TEST_F(GridFixture, ColourIsChosenInTheNamedChooser)
{
    // Outlives the fixture's project system and value list, which keep pointers to it.
    static PropertyClass colour(QStringLiteral("Text Editor/Colour"), PropertyClass::Color, QString(), QString(),
                                QStringLiteral("Caret Colour"), QString(), QStringLiteral("#102030"));
    system.registerPropertyClass(&colour);
    ProjectPropertyValue &value = *valueOf(&colour, "Common");
    QString name;
    QString title;
    QColor initial;
    answerNextModal([&](QWidget *dialog) {
        auto *chooser = qobject_cast<QColorDialog *>(dialog);
        ASSERT_NE(chooser, nullptr);
        name = chooser->objectName();
        title = chooser->windowTitle();
        initial = chooser->currentColor();
        chooser->setCurrentColor(QColor(0xaa, 0xbb, 0xcc));
        chooser->accept();
    });
    bool accepted = false;
    EXPECT_EQ(runPropertyEditor(&value, nullptr, nullptr, &accepted), QStringLiteral("#aabbcc"));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(name, QStringLiteral("Caret Colour"));
    EXPECT_EQ(title, QStringLiteral("Select color"));
    EXPECT_EQ(initial, QColor(0x10, 0x20, 0x30));
    // The caller stores the text; the chooser never writes.
    EXPECT_EQ(value.value(), QStringLiteral("#102030"));

    answerNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    EXPECT_EQ(runPropertyEditor(&value, nullptr, nullptr, &accepted), QStringLiteral("Automatic"));
    EXPECT_FALSE(accepted);
}

TEST_F(GridFixture, DialogOnlyClassesAreKnownByObject)
{
    EXPECT_TRUE(isDialogOnlyProperty(system.folderFilterClass(), &system));
    EXPECT_TRUE(isDialogOnlyProperty(system.dynamicFilterClass(), &system));
    EXPECT_TRUE(isDialogOnlyProperty(system.batchBuildConfigurationsClass(), &system));
    EXPECT_FALSE(isDialogOnlyProperty(option.get(), &system));
    PropertyClass sameName(QStringLiteral("filter"), PropertyClass::String, QString(), QString(), QString(), QString());
    EXPECT_FALSE(isDialogOnlyProperty(&sameName, &system));
}

} // namespace
