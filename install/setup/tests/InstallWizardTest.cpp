// The wizard and its pages offscreen: the frame's size, caption, header and default button,
// closing as Cancel, the page graph with and without a licence, choices of levels and lists, and
// each page's behaviour as the user meets it.

#include "core/RegistryStore.h"
#include "install/InstallComponentTree.h"
#include "install/InstallDesktopItems.h"
#include "install/InstallException.h"
#include "install/InstallMacros.h"
#include "install/InstallPrompts.h"
#include "install/setup/InstallPages.h"
#include "install/setup/InstallWizard.h"
#include "install/setup/InstallWizardApplication.h"
#include "install/setup/tests/SetupTestSupport.h"
#include "kit/KestFrame.h"
#include "testing/QtPrinters.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

namespace {

class AnsweringPrompter : public InstallPrompter {
public:
    AnsweringPrompter() { setInstallPrompter(this); }
    ~AnsweringPrompter() override { setInstallPrompter(nullptr); }
    int ask(const QString &heading, const QString &, int, int) override
    {
        headings.append(heading);
        if (answers.empty())
            return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool locate(QString &) override { return false; }
    QStringList headings;
    std::deque<int> answers;
};

// A home for the installer's records, the macros and a prompter; the wizard and the
// application over them, with the product's tree or a small one of the test's own.
struct WizardRun : ::testing::Test {
    QTemporaryDir home;
    InstallMacros macros;
    AnsweringPrompter prompter;
    std::unique_ptr<RegistryStore> registry;
    std::unique_ptr<ClassicInstallWizard> wizard;
    std::unique_ptr<InstallWizardApplication> application;

    void SetUp() override
    {
        setupTestApp();
        macros.defineDefaults(home.filePath(QStringLiteral("media/bin/setup")));
        macros.setPathMacro(QStringLiteral("OSAppDir"), home.filePath(QStringLiteral("data")));
        macros.setPathMacro(QStringLiteral("OSConfigDir"), home.filePath(QStringLiteral("config")));
        registry = std::make_unique<RegistryStore>(home.filePath(QStringLiteral("config/Drevik/registry.xml")));
        wizard = std::make_unique<ClassicInstallWizard>(nullptr, QPixmap(),
                                                        macros.expand(QStringLiteral("$(Product) $(Version) Setup")));
    }
    void TearDown() override
    {
        application.reset();
        wizard.reset();
    }
    void start(InstallApplication::Mode mode, const QString &licence = installLicenceText())
    {
        InstallWizardTexts texts;
        texts.licence = licence;
        application = std::make_unique<InstallWizardApplication>(macros, prompter, *registry, *wizard, texts);
        application->setMode(mode);
        application->buildPages();
    }
    int shown() const { return wizard->dialogId(wizard->currentDialog()); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void next()
    {
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    template <class Page> Page *page(int id) const { return qobject_cast<Page *>(wizard->dialog(id)); }
};

TEST_F(WizardRun, TheFrameIsFixedWithItsCaptionHeaderAndDefaultButton)
{
    start(InstallApplication::Typical);
    application->start();
    EXPECT_EQ(wizard->size(), QSize(496, 354));
    EXPECT_EQ(wizard->minimumSize(), wizard->maximumSize());
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Tarvex for MSP430 3.1 Setup"));
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(wizard->headerText(), QStringLiteral("<b>Welcome</b><p><ul>"));
    EXPECT_FALSE(wizard->backButton()->isEnabled());
    EXPECT_TRUE(wizard->nextButton()->isDefault());
    EXPECT_EQ(wizard->nextButton()->text(), QStringLiteral("&Next>"));
    EXPECT_EQ(wizard->backButton()->text(), QStringLiteral("<&Back"));
    EXPECT_EQ(wizard->cancelButton()->text(), QStringLiteral("&Cancel"));

    // Next and Back disabled (the progress page): Cancel is the default and has the focus.
    wizard->showDialog(16);
    EXPECT_TRUE(wizard->cancelButton()->isDefault());
    EXPECT_FALSE(wizard->nextButton()->isDefault());
    // Next disabled, Back enabled (the help page): Back.
    wizard->showDialog(19);
    EXPECT_TRUE(wizard->backButton()->isDefault());

    // The custom page's header: the title in bold, then its subtitle.
    wizard->showDialog(9);
    EXPECT_EQ(wizard->headerText(),
              QStringLiteral("<b>Custom Setup</b><p><ul>Select the program features that you want to install"));

    EXPECT_THROW(wizard->showDialog(static_cast<InstallWizardDialog *>(nullptr)), InstallException);
    try {
        wizard->showDialog(10);
        ADD_FAILURE() << "page 10 is never registered";
    } catch (const InstallException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Attempted to show dialog NULL dialog"));
    }
}

TEST_F(WizardRun, ClosingTheWindowIsCancel)
{
    start(InstallApplication::Typical);
    application->start();
    // Declined: the wizard stays.
    prompter.answers = {InstallButton::No};
    QCloseEvent close;
    QCoreApplication::sendEvent(wizard.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(prompter.headings, QStringList{QStringLiteral("The installation is not complete")});
    EXPECT_EQ(shown(), 1);
}

TEST_F(WizardRun, ThePagesOfATypicalInstallationInTurn)
{
    start(InstallApplication::Typical);
    application->start();
    EXPECT_EQ(shown(), 1);
    next();
    EXPECT_EQ(shown(), 20);
    EXPECT_FALSE(wizard->nextButton()->isEnabled());
    // The first click on either choice enables Next; Back and forth keeps it.
    auto *licence = page<InstallLicenseAgreementDialog>(20);
    QTest::mouseClick(licence->findChild<QRadioButton *>(QStringLiteral("decline")), Qt::LeftButton);
    EXPECT_TRUE(wizard->nextButton()->isEnabled());
    QTest::mouseClick(licence->findChild<QRadioButton *>(QStringLiteral("accept")), Qt::LeftButton);
    EXPECT_TRUE(licence->isAccepted());
    next();
    EXPECT_EQ(shown(), 3);
    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), 20);
    EXPECT_TRUE(wizard->nextButton()->isEnabled());
    next();
    EXPECT_EQ(shown(), 3);
    next();
    EXPECT_EQ(shown(), 4);
    // The product's tree has no level choice and the mode is not Custom: 8 and 9 are passed over;
    // page 5 lists the associations, page 6 nothing, page 7 nothing.
    next();
    EXPECT_EQ(shown(), 5);
    next();
    EXPECT_EQ(shown(), 11);
    EXPECT_EQ(wizard->nextButton()->text(), QStringLiteral("&Install"));
    QStringList titles;
    for (QObject *shownPage : application->pageHistory())
        titles << qobject_cast<InstallWizardDialog *>(shownPage)->title();
    EXPECT_EQ(titles, (QStringList{"Welcome", "License Agreement", "Choose Destination Location",
                                   "Select Program Folder", "Associate Files", "Start Installation"}));
    // The agreement is spelt as the page that shows it.
    EXPECT_TRUE(installLicenceText().contains(QStringLiteral("License Agreement")));
    EXPECT_FALSE(installLicenceText().contains(QStringLiteral("Licence Agreement")));
}

TEST_F(WizardRun, DeclaringTheAgreementNotAcceptedFailsTheRun)
{
    start(InstallApplication::Typical);
    application->start();
    next();
    auto *licence = page<InstallLicenseAgreementDialog>(20);
    QTest::mouseClick(licence->findChild<QRadioButton *>(QStringLiteral("accept")), Qt::LeftButton);
    QTest::mouseClick(licence->findChild<QRadioButton *>(QStringLiteral("decline")), Qt::LeftButton);
    EXPECT_FALSE(licence->isAccepted());
    EXPECT_TRUE(wizard->nextButton()->isEnabled());
    next();
    EXPECT_EQ(shown(), 18);
    EXPECT_EQ(page<InstallTextDialog>(18)->text(),
              QStringLiteral("License agreement not accepted<p>Click Finish to terminate the installer."));
    EXPECT_EQ(wizard->headerText(), QStringLiteral("<b>Installation Failed</b><p><ul>"));
}

TEST_F(WizardRun, WithoutALicenceThereIsNoLicencePage)
{
    start(InstallApplication::Typical, QString());
    EXPECT_EQ(wizard->dialog(20), nullptr);
    application->start();
    next();
    EXPECT_EQ(shown(), 3);
    // Upgrade: from its welcome page straight to the start of the upgrade.
    application->setMode(InstallApplication::Upgrade);
    application->nextFromPage(InstallStandardInstallerApplication::UpgradeWelcomePage);
    EXPECT_EQ(shown(), 15);
}

// A tree of the test's own: a group with a required part, a typical part, an optional part
// (level 3), one ticked at the start (level 4), and an association.
struct SmallTree {
    InstallConfigurationList root;
    InstallConfigurationItem *group;
    InstallConfigurationItem *required;
    InstallConfigurationItem *typical;
    InstallConfigurationItem *optional;
    InstallConfigurationItem *suggested;
    InstallWindowsFileAssociationConfigurationItem *association;
    SmallTree(InstallMacros &macros, RegistryStore &registry) : root(macros, registry)
    {
        constexpr quint32 all = InstallConfigurationItem::allSystems;
        group = new InstallConfigurationItem(&root, QStringLiteral("Group"), QStringLiteral("The group"), 0, true, all);
        required = new InstallConfigurationItem(group, QStringLiteral("Required"), QString(), 0, true, all);
        typical = new InstallConfigurationItem(group, QStringLiteral("Typical part"), QStringLiteral("For most"), 1, true, all);
        optional = new InstallConfigurationItem(group, QStringLiteral("Optional part"), QStringLiteral("Extras"), 3, true, all);
        suggested = new InstallConfigurationItem(group, QStringLiteral("Suggested part"), QString(), 4, true, all);
        association = new InstallWindowsFileAssociationConfigurationItem(
            1, QStringLiteral(".kxp"), QStringLiteral("Tarvex Project File"), group, QStringLiteral(".kxp File Association"),
            QString(), 0, true, all);
    }
};

struct PageRun : WizardRun {
    std::unique_ptr<SmallTree> tree;
    void startWithTree(InstallApplication::Mode mode)
    {
        InstallWizardTexts texts;
        application = std::make_unique<InstallWizardApplication>(macros, prompter, *registry, *wizard, texts);
        application->setMode(mode);
        tree = std::make_unique<SmallTree>(macros, *registry);
        application->setConfigurationList(&tree->root);
        tree->root.checkWillInstall();
    }
    void TearDown() override
    {
        pages.clear();
        application.reset();
        tree.reset();
        WizardRun::TearDown();
    }
    std::vector<std::unique_ptr<QWidget>> pages;
    template <class Page, class... Args> Page *make(Args &&...args)
    {
        auto *made = new Page(application.get(), std::forward<Args>(args)...);
        pages.emplace_back(made);
        return made;
    }
};

TEST_F(PageRun, TheConfigurationPageFollowsTheModeAndCustomLeadsToTheCustomPage)
{
    startWithTree(InstallApplication::Typical);
    auto *configuration = make<InstallConfigurationDialog>();
    EXPECT_EQ(configuration->typeGroup()->checkedId(), 1);
    QTest::mouseClick(configuration->typeGroup()->button(3), Qt::LeftButton);
    EXPECT_EQ(application->mode(), InstallApplication::Custom);
    EXPECT_EQ(configuration->typeGroup()->checkedId(), 3);
    // The page graph: a level choice shows page 8, Custom page 9.
    EXPECT_TRUE(tree->root.hasLevelChoice());
    EXPECT_EQ(application->pageReached(InstallStandardInstallerApplication::ConfigurationPage), 11)
        << "without registered pages, everything after page 4 is passed over";

    application->setMode(InstallApplication::Remove);
    EXPECT_EQ(configuration->typeGroup()->checkedId(), 3) << "modes above Custom leave the buttons";
    startWithTree(InstallApplication::Upgrade);
    auto *fresh = make<InstallConfigurationDialog>();
    EXPECT_EQ(fresh->typeGroup()->checkedId(), -1);
}

TEST_F(WizardRun, ThePageGraphWithAChoiceOfLevels)
{
    start(InstallApplication::Typical);
    SmallTree tree(macros, *registry);
    application->setConfigurationList(&tree.root);
    using A = InstallStandardInstallerApplication;
    EXPECT_EQ(application->pageReached(A::ConfigurationPage), A::ConfigurationPage);
    application->setMode(InstallApplication::Custom);
    EXPECT_EQ(application->pageReached(A::CustomSetupPage), A::CustomSetupPage);
    application->setMode(InstallApplication::Typical);
    // Pages 5 to 7 of the product's tree: associations listed, the others empty.
    EXPECT_EQ(application->pageReached(A::CustomSetupPage), A::AssociateFilesPage);
    EXPECT_EQ(application->pageReached(A::EnvironmentPage), A::StartInstallationPage);
    application->setConfigurationList(nullptr);
}

TEST_F(PageRun, TheFolderPagesWriteTheirMacroAtEveryKeystroke)
{
    startWithTree(InstallApplication::Typical);
    auto *destination = make<InstallChooseDestinationDialog>();
    auto *folder = make<InstallProgramFolderDialog>();
    EXPECT_EQ(destination->folderEdit()->text(), macros.expand(QStringLiteral("$(DestDir)")));
    EXPECT_EQ(folder->folderEdit()->text(), QStringLiteral("Drevik Limited/Tarvex for MSP430 3.1"));
    destination->folderEdit()->clear();
    QTest::keyClicks(destination->folderEdit(), QStringLiteral("/opt/t"));
    EXPECT_EQ(macros.value(QStringLiteral("DestDir")), QStringLiteral("/opt/t"));
    QTest::keyClick(destination->folderEdit(), Qt::Key_Backspace);
    EXPECT_EQ(destination->folderEdit()->text(), QStringLiteral("/opt/"));
    EXPECT_EQ(macros.value(QStringLiteral("DestDir")), QStringLiteral("/opt"));
    QTest::keyClicks(folder->folderEdit(), QStringLiteral("X"));
    EXPECT_EQ(macros.value(QStringLiteral("ProgramFolderDir")), QStringLiteral("Drevik Limited/Tarvex for MSP430 3.1X"));
    // The button is the one the page's text names.
    auto *browse = destination->findChild<QToolButton *>(QStringLiteral("browse"));
    ASSERT_NE(browse, nullptr);
    bool named = false;
    for (QLabel *label : destination->findChildren<QLabel *>())
        named = named || label->text().contains(QStringLiteral("click ") + browse->text().remove(u'&').remove(QStringLiteral("...")));
    EXPECT_TRUE(named) << browse->text().toStdString();
    // A cancelled browse changes nothing; a chosen folder is shown as the dialog gave it.
    QString askedCaption;
    destination->directoryChooser = [&](const QString &caption, const QString &) {
        askedCaption = caption;
        return QString();
    };
    destination->browse();
    EXPECT_EQ(askedCaption, QStringLiteral("Please select destination folder."));
    EXPECT_EQ(destination->folderEdit()->text(), QStringLiteral("/opt/"));
    EXPECT_EQ(macros.value(QStringLiteral("DestDir")), QStringLiteral("/opt"));
    destination->directoryChooser = [](const QString &, const QString &) { return QStringLiteral("/srv/tools/"); };
    destination->browse();
    EXPECT_EQ(destination->folderEdit()->text(), QStringLiteral("/srv/tools/"));
    EXPECT_EQ(macros.value(QStringLiteral("DestDir")), QStringLiteral("/srv/tools"));
    // Empty is accepted as it is.
    destination->folderEdit()->clear();
    EXPECT_EQ(macros.value(QStringLiteral("DestDir")), QString());
}

TEST_F(PageRun, TheCheckBoxPagesMirrorTheirComponents)
{
    startWithTree(InstallApplication::Custom);
    auto *associations = make<InstallAssociateFilesDialog>();
    auto *environment = make<InstallEnvironmentVariablesDialog>();
    auto *optional = make<InstallOptionalDialog>();
    ASSERT_EQ(associations->itemCount(), 1);
    EXPECT_EQ(environment->itemCount(), 0);
    QTreeWidgetItem *row = associations->list()->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral(".kxp Files"));
    associations->list()->setCurrentItem(row);
    EXPECT_EQ(associations->descriptionLabel()->text(), QStringLiteral("<b>Description:</b> Tarvex Project File."));

    ASSERT_EQ(optional->itemCount(), 2);
    QStringList rows;
    for (int i = 0; i < optional->itemCount(); ++i) {
        QTreeWidgetItem *item = optional->list()->topLevelItem(i);
        rows << item->text(0) + (item->checkState(0) == Qt::Checked ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    }
    EXPECT_EQ(rows, (QStringList{"Install Optional part [ ]", "Install Suggested part [x]"}));
    EXPECT_TRUE(tree->suggested->willInstall());
    // A tick is the component's; the component's change is the tick.
    optional->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(tree->optional->willInstall());
    tree->optional->setInstall(false, false);
    EXPECT_EQ(optional->list()->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // A row whose description is empty.
    optional->list()->setCurrentItem(optional->list()->topLevelItem(1));
    EXPECT_EQ(optional->descriptionLabel()->text(), QStringLiteral("<b>Description:</b> ."));
    // The parent not installed: the rows are disabled.
    tree->group->setInstall(false, false);
    EXPECT_TRUE(optional->list()->topLevelItem(1)->isDisabled());
}

TEST_F(PageRun, TheCustomSetupMenuOnlyFromALeftClickOnThePicture)
{
    startWithTree(InstallApplication::Custom);
    auto *custom = make<InstallCustomSetupDialog>();
    EXPECT_EQ(custom->descriptionLabel()->text(),
              QStringLiteral("<b>Description:</b> <p><b>Installation Level:</b> <p><b>Status:</b> "));
    custom->resize(460, 240);
    custom->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(custom));
    QTreeWidget *list = custom->list();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTreeWidgetItem *groupRow = list->topLevelItem(0);
    EXPECT_EQ(groupRow->text(1), QStringLiteral("Group"));
    ASSERT_EQ(groupRow->childCount(), 5);

    QTreeWidgetItem *typicalRow = groupRow->child(1);
    const QRect picture = list->visualItemRect(typicalRow);
    const QPoint inPicture(list->header()->sectionPosition(0) + list->header()->sectionSize(0) / 2, picture.center().y());
    const QPoint inName(list->header()->sectionPosition(1) + 10, picture.center().y());
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, inPicture);
    EXPECT_EQ(custom->menu(), nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, inName);
    EXPECT_EQ(custom->menu(), nullptr);
    EXPECT_EQ(custom->descriptionLabel()->text(),
              QStringLiteral("<b>Description:</b> For most.<p><b>Installation Level:</b> Required for typical "
                             "installation.<p><b>Status:</b> Not currently installed."));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, inPicture);
    ASSERT_NE(custom->menu(), nullptr);
    QStringList entries;
    for (QAction *action : custom->menu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{"This feature will be installed on the local hard drive.",
                                    "This feature, and all subfeatures, will be installed on the local hard drive.",
                                    QString(), "This feature will not be available."}));
    custom->menu()->close();

    // Installing a part whose group is unavailable marks the group too.
    tree->group->setInstall(false, false);
    EXPECT_FALSE(tree->typical->willInstall());
    list->setCurrentItem(typicalRow);
    custom->popupSelected(0);
    EXPECT_TRUE(tree->group->installFlag());
    EXPECT_TRUE(tree->typical->willInstall());
    EXPECT_EQ(typicalRow->data(0, Qt::UserRole).toBool(), true);

    // A level-3 part goes without a question; a required one asks, No keeps it, Escape (0) not.
    list->setCurrentItem(groupRow->child(2));
    tree->optional->setInstall(true, false);
    custom->popupSelected(2);
    EXPECT_TRUE(prompter.headings.isEmpty());
    EXPECT_FALSE(tree->optional->willInstall());
    list->setCurrentItem(groupRow->child(0));
    prompter.answers = {InstallButton::No};
    custom->popupSelected(2);
    EXPECT_EQ(prompter.headings, QStringList{QStringLiteral("Remove Required?")});
    EXPECT_TRUE(tree->required->willInstall());
    prompter.answers = {0};
    custom->popupSelected(2);
    EXPECT_FALSE(tree->required->willInstall());
    EXPECT_EQ(groupRow->child(0)->data(0, Qt::UserRole).toBool(), false);
}

TEST_F(PageRun, TheProgressPageCountsByTaskKind)
{
    startWithTree(InstallApplication::Typical);
    auto *progress = make<InstallProgressDialog>();
    // Typical: the root, the group, the required and typical parts and the association; the
    // suggested part was ticked by nobody here.
    struct Case {
        int kind;
        const char *title;
        int total;
        bool current;
    };
    const int all = tree->root.countItems();
    const Case cases[] = {
        {0, "Installing", tree->root.countItems(InstallConfigurationItem::notInstalled, true), true},
        {1, "Removing", 0, true},
        {3, "Repairing", tree->root.countItems(InstallConfigurationItem::notInstalled, true), true},
        {4, "Upgrading", 2 * all, true},
        {5, "Checking For Installed Components", all, false},
        {2, "", 0, false},
    };
    for (const Case &c : cases) {
        progress->setMode(c.kind);
        EXPECT_EQ(progress->title(), QString::fromLatin1(c.title)) << c.kind;
        EXPECT_EQ(progress->totalBar()->totalSteps(), c.total) << c.kind;
        EXPECT_EQ(progress->showsCurrent(), c.current) << c.kind;
        EXPECT_EQ(progress->totalBar()->mirrorToTaskbar(), c.current) << c.kind;
    }
    EXPECT_GT(cases[0].total, 0);
    // One run: started, its steps, finished; skipped ones counted.
    progress->setMode(0);
    progress->setConfigurationPrefix(QStringLiteral("Installing "));
    progress->show();
    tree->root.starting(tree->group);
    EXPECT_EQ(progress->itemLabel()->text(), QStringLiteral("Installing Group"));
    emit tree->group->totalSteps(4);
    emit tree->group->progress(2);
    EXPECT_EQ(progress->currentBar()->progress(), 2);
    tree->root.finished(tree->group);
    EXPECT_EQ(progress->totalBar()->progress(), 1);
    EXPECT_TRUE(progress->itemLabel()->text().isEmpty());
    emit tree->group->progress(3);
    EXPECT_NE(progress->currentBar()->progress(), 3) << "a finished component reaches the bar no more";
    tree->root.skipped(2);
    EXPECT_EQ(progress->totalBar()->progress(), 3);
}

TEST_F(PageRun, TheFinishedPageOffersItsBoxesAndWritesOrRunsTheActions)
{
    const QString destination = home.filePath(QStringLiteral("Tarvex"));
    macros.setPathMacro(QStringLiteral("DestDir"), destination);
    QDir().mkpath(home.filePath(QStringLiteral("media")));
    const QString commands = home.filePath(QStringLiteral("media/.extract_commands.txt"));
    const QString caption = QStringLiteral("Start $(Product) $(Version)");
    const QString program = QStringLiteral("$(DestDir)/bin/kestrum");
    const QString notes = QStringLiteral("$(DestDir)/html/msp430_release_notes.htm");

    startWithTree(InstallApplication::Remove);
    InstallFinishedDialog::setAdministrator(0);
    auto *removal = make<InstallFinishedDialog>(caption, program, notes);
    EXPECT_EQ(removal->startBox(), nullptr);
    EXPECT_EQ(removal->releaseNotesBox(), nullptr);

    // Without administrator rights the installer does both itself.
    startWithTree(InstallApplication::Typical);
    auto *user = make<InstallFinishedDialog>(caption, program, notes);
    ASSERT_NE(user->startBox(), nullptr);
    ASSERT_NE(user->releaseNotesBox(), nullptr);
    EXPECT_EQ(user->startBox()->text(), QStringLiteral("Start Tarvex for MSP430 3.1"));
    EXPECT_TRUE(user->startBox()->isChecked());
    EXPECT_FALSE(user->releaseNotesBox()->isChecked());
    QStringList done;
    user->openDocument = [&](const QString &path) { done << QStringLiteral("open ") + path; };
    user->startProgram = [&](const QString &path, const QString &directory) {
        done << QStringLiteral("start ") + path + QStringLiteral(" in ") + directory;
    };
    user->releaseNotesBox()->setChecked(true);
    write(commands, "kept\n");
    user->runFinishActions();
    EXPECT_EQ(done, (QStringList{QStringLiteral("open ") + destination + QStringLiteral("/html/msp430_release_notes.htm"),
                                 QStringLiteral("start ") + destination + QStringLiteral("/bin/kestrum in ") + destination
                                     + QStringLiteral("/bin")}));
    EXPECT_EQ(read(commands), QByteArray("kept\n")) << "nothing is written without administrator rights";

    // As administrator: the boxes only when the commands file is there; the lines instead of the actions.
    InstallFinishedDialog::setAdministrator(1);
    QFile::remove(commands);
    auto *noFile = make<InstallFinishedDialog>(caption, program, notes);
    EXPECT_EQ(noFile->startBox(), nullptr);
    write(commands, "");
    auto *admin = make<InstallFinishedDialog>(caption, program, notes);
    ASSERT_NE(admin->startBox(), nullptr);
    admin->releaseNotesBox()->setChecked(true);
    admin->runFinishActions();
    EXPECT_EQ(read(commands), (destination + QStringLiteral("/html|open|file://") + destination
                               + QStringLiteral("/html/msp430_release_notes.htm\n") + destination + QStringLiteral("/bin|")
                               + destination + QStringLiteral("/bin/kestrum\n"))
                                  .toLocal8Bit());
    // Both cleared: an existing file stays as it is.
    write(commands, "earlier\n");
    admin->releaseNotesBox()->setChecked(false);
    admin->startBox()->setChecked(false);
    admin->runFinishActions();
    EXPECT_EQ(read(commands), QByteArray("earlier\n"));
    InstallFinishedDialog::setAdministrator(-1);
}

} // namespace

namespace {

TEST_F(PageRun, ACancelConfirmedDuringAWalkStopsItAtTheNextItem)
{
    startWithTree(InstallApplication::Custom);
    tree->root.setInstall(true, true);
    int started = 0;
    QObject::connect(&tree->root, &InstallConfigurationList::starting, [&](InstallConfigurationItem *) {
        // The user's Cancel, confirmed while the second item starts.
        if (++started == 2)
            tree->root.requestCancel(true);
    });
    EXPECT_THROW(tree->root.install(), InstallUserCancelException);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(tree->group->installed(), InstallConfigurationItem::notInstalled)
        << "the item whose start saw the Cancel is not done";
    tree->root.requestCancel(false);
    EXPECT_TRUE(tree->root.install());
}

} // namespace
