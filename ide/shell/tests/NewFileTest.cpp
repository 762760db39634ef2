// New files and existing files for a project: the nine built-in kinds in their order with the
// C file chosen, a flavour's own template listed by name, the file made and added under the
// project, the existing-files dialog's caption and button, and a code template chosen in a menu.

#include "ide/commands/GUIBuilder.h"
#include "ide/editor/CodeEdit.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/KestDialog.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/KestListView.h"
#include "kit/KestPopupMenu.h"
#include "kit/PathField.h"
#include "project/explorer/NewFileDialog.h"
#include "project/explorer/NewFileTemplate.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"
#include "target/MSP430ProjectSystem.h"
#include "testing/QtPrinters.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the step on the modal dialog of the given kind once it is up.
template <class Dialog>
class ModalStep {
public:
    explicit ModalStep(std::function<void(Dialog *)> step) : step_(std::move(step)) { arm(); }
    bool ran = false;

private:
    void arm()
    {
        QTimer::singleShot(20, &guard_, [this] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                arm();
                return;
            }
            ran = true;
            step_(dialog);
        });
    }
    std::function<void(Dialog *)> step_;
    QObject guard_;
};

// Picks the file and accepts. The dialog can refuse an answer while its file model is still
// reading the directory (a loaded machine), so it is asked again until it closes; one that never
// does is cancelled, and the test fails on what it then finds instead of waiting forever.
void chooseFileWhenReady(QFileDialog *dialog, const QString &path, int triesLeft = 250)
{
    dialog->selectFile(path);
    // selectFile leaves the name field alone while it has the focus, which the dialog may or
    // may not have been given by now: the name goes into the field itself.
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
    if (!dialog->isVisible())
        return;
    if (triesLeft == 0) {
        dialog->reject();
        return;
    }
    QPointer<QFileDialog> guard(dialog);
    QTimer::singleShot(20, dialog, [guard, path, triesLeft] {
        if (guard && guard->isVisible())
            chooseFileWhenReady(guard, path, triesLeft - 1);
    });
}

QStringList listTexts(KestListView *list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// A flavour with a template of its own, without an extension.
class FlavourWindow : public TestKestWindow {
public:
    bool ownTemplate = false;
    class TemplateKinds final : public TestEditorKinds {
    public:
        explicit TemplateKinds(FlavourWindow &window) : TestEditorKinds(window), flavour(window) {}
        void addFileTemplates(NewFileDialog *dialog) override
        {
            if (flavour.ownTemplate)
                dialog->addTemplate(new NewFileTemplate(dialog, QStringLiteral("Board"), QStringLiteral("Makefile"),
                                                    QStringLiteral("Creates a makefile."), QString(), QIcon()));
        }

    private:
        const FlavourWindow &flavour;
    };
    FlavourWindow() { editorController().setEditorKinds(std::make_unique<TemplateKinds>(*this)); }
};

struct NewFileFixture : MainWindowTest<FlavourWindow> {
    QTemporaryDir dir;
    MacroSystem macros;
    std::unique_ptr<MSP430ProjectSystem> system;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        const QString source = QStringLiteral(TARVEX_SOURCE_DIR "/examples/helloc");
        for (const char *name : {"helloc.kxp", "memory.xml", "main.c", "vectors.s"})
            ASSERT_TRUE(QFile::copy(source + u'/' + QLatin1String(name), dir.filePath(QLatin1String(name))));
        setMacroSystem(&macros);
        defineSystemMacros(QStringLiteral(TARVEX_ROOT_DIR));
        system = std::make_unique<MSP430ProjectSystem>(QString(), QStringList());
        setProjectSystem(system.get());
        system->expandTemplatedProjects(dir.filePath(QStringLiteral("helloc.kxp")), nullptr, nullptr, nullptr);
        ASSERT_TRUE(system->hasSolution());
        make();
    }
    void TearDown() override
    {
        window.reset();
        setProjectSystem(nullptr);
        system.reset();
        setMacroSystem(nullptr);
        MainWindowTest::TearDown();
    }
    ProjectElement *project() { return system->findProject(system->root(), QStringLiteral("HelloC")); }
    QStringList fileNames(ProjectElement *element)
    {
        QStringList names;
        for (ProjectElement *child = element->firstChildElement(); child; child = child->nextElement())
            if (system->isFile(child))
                names << child->attribute(QStringLiteral("file_name"));
        return names;
    }
};

} // namespace

TEST_F(NewFileFixture, TheDialogListsTheKindsInOrderWithTheCFileChosen)
{
    QStringList texts;
    QString current;
    ModalStep<NewFileDialog> look([&](NewFileDialog *dialog) {
        texts = listTexts(dialog->list());
        current = dialog->list()->currentItem() ? dialog->list()->currentItem()->text(0) : QString();
        dialog->reject();
    });
    window->newFileTemplates(project());
    ASSERT_TRUE(look.ran);
    EXPECT_EQ(texts, QStringList({QStringLiteral("C File (.c)"),
                                  QStringLiteral("Header File (.h)"), QStringLiteral("Assembly File (.s43)"),
                                  QStringLiteral("Assembly File (.asm)"), QStringLiteral("Assembly File (.s)"),
                                  QStringLiteral("Include File (.inc)"), QStringLiteral("JavaScript File (.js)"),
                                  QStringLiteral("XML File (.xml)"), QStringLiteral("Text File (.txt)")}));
    EXPECT_EQ(current, QStringLiteral("C File (.c)"));
    // Cancelled: nothing was made.
    EXPECT_EQ(fileNames(project()).size(), 3);

    // A flavour's own templates come first; one without an extension is listed by name.
    window->ownTemplate = true;
    ModalStep<NewFileDialog> again([&](NewFileDialog *dialog) {
        texts = listTexts(dialog->list());
        current = dialog->list()->currentItem()->text(0);
        dialog->reject();
    });
    window->newFileTemplates(project());
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts.first(), QStringLiteral("Makefile"));
    EXPECT_EQ(current, QStringLiteral("C File (.c)"));
}

TEST_F(NewFileFixture, AcceptingMakesTheFileAndAddsItToTheProject)
{
    QString refusal;
    QString header;
    QString location;
    ModalStep<NewFileDialog> accept([&](NewFileDialog *dialog) {
        header = dialog->titleLabel() ? dialog->titleLabel()->text() : QString();
        location = dialog->locationField()->path();
        dialog->list()->setCurrentItem(dialog->list()->topLevelItem(1));  // Header File
        dialog->nameEdit()->setText(QStringLiteral("board"));
        dialog->button(KestDialog::Ok)->click();
        // A refused file keeps the dialog open: close it so the test ends and says why.
        if (dialog->isVisible()) {
            refusal = dialog->findChild<QLabel *>(QStringLiteral("error"))->text();
            dialog->reject();
        }
    });
    window->newFileTemplates(project());
    ASSERT_TRUE(accept.ran);
    EXPECT_EQ(refusal, QString());
    EXPECT_TRUE(header.startsWith(QStringLiteral("New File in "))) << header.toStdString();
    EXPECT_EQ(QDir(location).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("board.h"))).isFile());
    EXPECT_TRUE(fileNames(project()).contains(QStringLiteral("board.h"))) << fileNames(project()).join(u',').toStdString();
    EXPECT_TRUE(system->isSolutionModified());

    // A file of that name is never replaced: it keeps its content, and the dialog closes.
    {
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("keep me\n");
    }
    bool closed = false;
    ModalStep<NewFileDialog> again([&](NewFileDialog *dialog) {
        dialog->nameEdit()->setText(QStringLiteral("notes.txt"));
        dialog->accept();
        closed = !dialog->isVisible();
        if (!closed)
            dialog->reject();
    });
    window->newFileTemplates(project());
    EXPECT_TRUE(closed);
    QFile notes(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("keep me\n"));
    EXPECT_TRUE(fileNames(project()).contains(QStringLiteral("notes.txt")));
}

// The typed name against the chosen kind, as the file name it becomes; and which names let OK
// be pressed.
TEST_F(NewFileFixture, TheTypedNameKeepsItsOwnExtensionAndOnlyAValidNameEnablesOk)
{
    struct Case {
        const char *typed;
        const char *file;  // null: OK stays disabled
    };
    const Case cases[] = {
        {"x", "x.c"},      {"x.h", "x.h"},  {"x.c", "x.c"},   {"x.", "x..c"},
        {"a.b.s", "a.b.s"}, {"", nullptr},  {"   ", nullptr},
    };
    QStringList failures;
    ModalStep<NewFileDialog> look([&](NewFileDialog *dialog) {
        EXPECT_EQ(dialog->currentTemplate()->extension(), QStringLiteral("c"));
        EXPECT_FALSE(dialog->button(KestDialog::Ok)->isEnabled()) << "no name yet";
        for (const Case &c : cases) {
            dialog->nameEdit()->setText(QLatin1String(c.typed));
            const bool enabled = dialog->button(KestDialog::Ok)->isEnabled();
            if (enabled != (c.file != nullptr) || (c.file && dialog->fileName() != QLatin1String(c.file)))
                failures << QStringLiteral("%1 -> %2 (%3)").arg(QLatin1String(c.typed), dialog->fileName(),
                                                                 enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        }
        // A folder in the name cannot even be typed.
        dialog->nameEdit()->clear();
        QTest::keyClicks(dialog->nameEdit(), QStringLiteral("sub/x"));
        if (dialog->nameEdit()->text().contains(u'/'))
            failures << QStringLiteral("a slash was taken");
        // Without a location there is nowhere to make it.
        dialog->nameEdit()->setText(QStringLiteral("x"));
        dialog->locationField()->lineEdit()->setText(QString());
        if (dialog->button(KestDialog::Ok)->isEnabled())
            failures << QStringLiteral("enabled without a location");
        dialog->reject();
    });
    window->newFileTemplates(project());
    ASSERT_TRUE(look.ran);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.c"))));
}

// Outside any project the file starts where new solutions go, and joins nothing.
TEST_F(NewFileFixture, WithoutAProjectItemTheLocationIsTheSolutionDirectory)
{
    const QString solutions = dir.filePath(QStringLiteral("solutions"));
    env->settings->findSetting(QStringLiteral("Environment/General/Solution Directory"))->setValue(solutions);
    QString header;
    QString location;
    ModalStep<NewFileDialog> look([&](NewFileDialog *dialog) {
        header = dialog->titleLabel()->text();
        location = dialog->locationField()->path();
        dialog->nameEdit()->setText(QStringLiteral("scratch"));
        dialog->button(KestDialog::Ok)->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    const QStringList before = fileNames(project());
    window->newFileTemplates(nullptr);
    ASSERT_TRUE(look.ran);
    EXPECT_EQ(header, QStringLiteral("New File"));
    EXPECT_EQ(location, solutions);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("solutions/scratch.c"))).isFile());
    EXPECT_EQ(fileNames(project()), before);
}

TEST_F(NewFileFixture, AddingExistingItemsAsksWithItsOwnCaptionAndButton)
{
    QFile extra(dir.filePath(QStringLiteral("extra.c")));
    ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    extra.close();
    QString caption;
    QString button;
    ModalStep<QFileDialog> choose([&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        button = dialog->labelText(QFileDialog::Accept);
        chooseFileWhenReady(dialog, dir.filePath(QStringLiteral("extra.c")));
    });
    window->addExistingItems(project());
    ASSERT_TRUE(choose.ran);
    EXPECT_EQ(caption, QStringLiteral("Add Existing Items"));
    EXPECT_EQ(button.remove(u'&'), QStringLiteral("Add"));
    EXPECT_TRUE(fileNames(project()).contains(QStringLiteral("extra.c")));

    // Cancelling changes nothing.
    const QStringList before = fileNames(project());
    ModalStep<QFileDialog> cancel([](QFileDialog *dialog) { dialog->reject(); });
    window->addExistingItems(project());
    EXPECT_EQ(fileNames(project()), before);
    window->addExistingItems(nullptr);
}

TEST_F(NewFileFixture, AChosenCodeTemplateGoesIntoTheActiveEditor)
{
    QFile description(dir.filePath(QStringLiteral("templates.xml")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write("<kest><definemenu name=\"CodeTemplates\">"
                      "<template name=\"Loop\"><key>for</key><expansion>for (|;;)\\n{\\n}</expansion></template>"
                      "</definemenu></kest>");
    description.close();
    GUIBuilder menus;
    ASSERT_TRUE(menus.load(description.fileName()));
    KestPopupMenu popup;
    ASSERT_TRUE(menus.build(&popup, QStringLiteral("CodeTemplates")));
    ASSERT_EQ(popup.actions().size(), 1);

    // No editor: nothing happens.
    popup.actions().at(0)->trigger();

    QFile source(dir.filePath(QStringLiteral("loop.c")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("int a;\n");
    source.close();
    CodeEdit *editor = window->openTextFile(FilePath(source.fileName()), 0);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(window->editorController().activeCodeEdit(true), editor);
    // A selection is dropped, not replaced.
    editor->setSelection({0, 0}, {0, 3});
    popup.actions().at(0)->trigger();
    EXPECT_EQ(editor->buffer().allText(), QStringLiteral("for (;;)\n{\n}int a;\n"));
    EXPECT_FALSE(editor->hasSelection());
}
