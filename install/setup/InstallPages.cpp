#include "install/setup/InstallPages.h"

#include "install/InstallComponentTree.h"
#include "install/InstallDesktopItems.h"
#include "install/InstallItemKinds.h"
#include "install/InstallMacros.h"
#include "install/InstallPrompts.h"
#include "install/InstallSystem.h"
#include "kit/KestFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

InstallMacros &macrosOf(InstallApplication *application)
{
    return application ? application->macros() : InstallMacros::instance();
}

InstallConfigurationItem *treeOf(InstallApplication *application)
{
    return application ? dynamic_cast<InstallConfigurationItem *>(application->configurationList()) : nullptr;
}

void letEventsRun()
{
    QCoreApplication::processEvents();
}

// The five small pictures of the custom setup tree: a drive for installed, a cross for not.
QPixmap picture(int role)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool off = role == 1 || role == 4;
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(off ? QColor(0xd0, 0xd0, 0xd0) : QColor(0x9c, 0xb8, 0xe0));
    painter.drawRoundedRect(QRectF(1.5, 5.5, 13, 7), 1.5, 1.5);
    painter.setBrush(QColor(0x30, 0xc0, 0x30));
    if (!off)
        painter.drawEllipse(QRectF(10, 8, 3, 3));
    if (role == 3) {
        painter.setPen(QPen(QColor(0x20, 0x50, 0x90), 1.5));
        painter.drawLine(QPointF(4, 2), QPointF(12, 2));
        painter.drawLine(QPointF(4, 2), QPointF(4, 5));
    }
    if (off) {
        painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2));
        painter.drawLine(QPointF(3, 3), QPointF(13, 13));
        painter.drawLine(QPointF(13, 3), QPointF(3, 13));
    }
    return pixmap;
}

enum PictureRole { WillInstall = 0, WillNotInstall = 1, InstallFeature = 2, InstallWithSubfeatures = 3, NotAvailable = 4 };

int administratorAnswer = -1;

} // namespace

QString installLicenceText()
{
    return QStringLiteral(
        "<html><body><h3>Tarvex for MSP430 License Agreement</h3>"
        "<p>Copyright &copy; Drevik Limited. All rights reserved.</p>"
        "<p>This agreement is between you and Drevik Limited. By installing, copying or otherwise using "
        "Tarvex for MSP430 (the \"Software\") you agree to be bound by its terms. If you do not agree, "
        "do not install or use the Software.</p>"
        "<p><b>1. Licence.</b> Drevik Limited grants you a non-exclusive, non-transferable licence to install "
        "and use the Software to develop, build, load and debug programs for MSP430 microcontrollers.</p>"
        "<p><b>2. Your programs.</b> Programs you build with the Software, including the run-time code the "
        "Software links into them, are yours to use and distribute without further charge.</p>"
        "<p><b>3. Restrictions.</b> You may not rent, lease or sublicense the Software, nor remove any notice "
        "of ownership from it.</p>"
        "<p><b>4. No warranty.</b> The Software is provided \"as is\", without warranty of any kind, express "
        "or implied, including fitness for a particular purpose.</p>"
        "<p><b>5. Limitation of liability.</b> In no event shall Drevik Limited be liable for any damages "
        "arising out of the use of or inability to use the Software.</p>"
        "<p><b>6. Termination.</b> This licence ends if you fail to comply with its terms; you must then "
        "remove every copy of the Software.</p>"
        "<p>Further information: https://www.drevik.example</p></body></html>");
}

InstallLicenseAgreementDialog::InstallLicenseAgreementDialog(InstallApplication *application,
                                                             const QString &licenceText)
    : InstallWizardDialog(application, QStringLiteral("License Agreement"),
                          QStringLiteral("Please read the following License Agreement."), InstallWizardButton::Next),
      m_choice(new QButtonGroup(this))
{
    pageLayout()->addWidget(new QLabel(QStringLiteral("You must accept the License Agreement to continue."), this));
    auto *text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("licence-text"));
    QFont font(QStringLiteral("Verdana"), 8);
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    text->setFont(font);
    text->setOpenLinks(false);
    text->setHtml(licenceText);
    pageLayout()->addWidget(text, 1);
    auto *strip = new QHBoxLayout;
    auto *accept = new QRadioButton(QStringLiteral("I &accept the Agreement"), this);
    accept->setObjectName(QStringLiteral("accept"));
    auto *decline = new QRadioButton(QStringLiteral("I &do not accept the Agreement"), this);
    decline->setObjectName(QStringLiteral("decline"));
    m_choice->addButton(accept, 1);
    m_choice->addButton(decline, 0);
    strip->addWidget(accept);
    strip->addWidget(decline);
    strip->addStretch(1);
    pageLayout()->addLayout(strip);
    connect(m_choice, &QButtonGroup::idClicked, this, &InstallLicenseAgreementDialog::buttonSelected);
}

void InstallLicenseAgreementDialog::buttonSelected(int id)
{
    m_accepted = id == 1;
    if (state() & InstallWizardButton::Next)
        setState(state() & ~InstallWizardButton::Next);
}

InstallFolderDialog::InstallFolderDialog(InstallApplication *application, const QString &title,
                                         const QString &subtitle, const QString &text, const QString &groupTitle,
                                         const QString &macro, bool browse)
    : InstallWizardDialog(application, title, subtitle, 0), m_macro(macro), m_edit(nullptr)
{
    auto *label = new QLabel(text, this);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    pageLayout()->addWidget(label);
    pageLayout()->addStretch(1);
    auto *group = new QGroupBox(groupTitle, this);
    auto *row = new QHBoxLayout(group);
    m_edit = new QLineEdit(group);
    m_edit->setObjectName(macro == QLatin1String("DestDir") ? QStringLiteral("destination")
                                                              : QStringLiteral("program-folder"));
    row->addWidget(m_edit);
    if (browse) {
        auto *button = new QToolButton(group);
        button->setObjectName(QStringLiteral("browse"));
        // The page's text tells the user to click Browse.
        button->setText(QStringLiteral("B&rowse..."));
        row->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this] {
            if (auto *destination = qobject_cast<InstallChooseDestinationDialog *>(this))
                destination->browse();
        });
    }
    pageLayout()->addWidget(group);
    connect(m_edit, &QLineEdit::textChanged, this, &InstallFolderDialog::textChanged);
    updateFolder();
}

void InstallFolderDialog::updateFolder()
{
    const QString value = macrosOf(application()).expand(QStringLiteral("$(") + m_macro + QLatin1Char(')'));
    if (m_edit->text() == value)
        textChanged(value);
    else
        m_edit->setText(value);
}

void InstallFolderDialog::textChanged(const QString &text)
{
    InstallMacros &macros = macrosOf(application());
    if (macros.kind(m_macro) == InstallMacros::Path)
        macros.setPathMacro(m_macro, text);
    else
        macros.setMacro(m_macro, text);
}

QString InstallFolderDialog::chooseDirectory(const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(this, caption, start, QFileDialog::ShowDirsOnly);
}

InstallChooseDestinationDialog::InstallChooseDestinationDialog(InstallApplication *application)
    : InstallFolderDialog(application, QStringLiteral("Choose Destination Location"),
                          QStringLiteral("Select folder where Setup will install files."),
                          macrosOf(application).expand(QStringLiteral(
                              "Setup will install $(Product) $(Version) in the following folder.<p>To install to this "
                              "folder, click Next. To install to a different folder, click Browse and select another "
                              "folder.")),
                          QStringLiteral("Destination Folder"), QStringLiteral("DestDir"), true)
{
}

QString InstallChooseDestinationDialog::chooseDirectory(const QString &caption, const QString &start)
{
    return directoryChooser ? directoryChooser(caption, start) : InstallFolderDialog::chooseDirectory(caption, start);
}

void InstallChooseDestinationDialog::browse()
{
    const QString chosen = chooseDirectory(QStringLiteral("Please select destination folder."),
                                           macrosOf(application()).expand(QStringLiteral("$(DestDir)")));
    if (chosen.isEmpty())
        return;
    macrosOf(application()).setPathMacro(QStringLiteral("DestDir"), chosen);
    folderEdit()->setText(chosen);
}

InstallProgramFolderDialog::InstallProgramFolderDialog(InstallApplication *application)
    : InstallFolderDialog(application, QStringLiteral("Select Program Folder"),
                          QStringLiteral("Please select a program folder."),
                          QStringLiteral("Setup will add program icons to the Program Folder below.<p>You may type a "
                                         "new folder name. Click Next to continue."),
                          QStringLiteral("Program Folder"), QStringLiteral("ProgramFolderDir"), false)
{
}

InstallConfigurationDialog::InstallConfigurationDialog(InstallApplication *application)
    : InstallWizardDialog(application, QStringLiteral("Choose Configuration"),
                          QStringLiteral("Select the type of installation to carry out."), 0),
      m_group(new QButtonGroup(this))
{
    auto *box = new QGroupBox(QStringLiteral("Configuration"), this);
    auto *grid = new QGridLayout(box);
    static const char *const rows[][2] = {
        {"Minimal", "Install the minimum number of files required for installation"},
        {"Typical", "Install all the files required for most users"},
        {"Full", "Install all files"},
        {"Custom", "Manually select the files to install"},
    };
    for (int id = 0; id < 4; ++id) {
        auto *radio = new QRadioButton(QString::fromLatin1(rows[id][0]), box);
        radio->setObjectName(QString::fromLatin1(rows[id][0]).toLower());
        m_group->addButton(radio, id);
        grid->addWidget(radio, id, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(rows[id][1]), box), id, 1);
    }
    pageLayout()->addWidget(box);
    pageLayout()->addStretch(1);
    connect(m_group, &QButtonGroup::idClicked, this, qOverload<int>(&InstallConfigurationDialog::update));
    if (application) {
        connect(application, &InstallApplication::modeChanged, this,
                &InstallConfigurationDialog::installationModeChanged);
        installationModeChanged(application->mode());
    }
}

void InstallConfigurationDialog::update(int id)
{
    if (id >= 0 && id <= 3 && application())
        application()->setMode(InstallApplication::Mode(id));
}

void InstallConfigurationDialog::installationModeChanged(InstallApplication::Mode mode)
{
    if (mode >= 0 && mode <= 3)
        m_group->button(mode)->setChecked(true);
}

CustomItem::CustomItem(QTreeWidgetItem *parent, InstallConfigurationItem *item)
    : QTreeWidgetItem(parent), m_item(item)
{
    connectItem();
}

CustomItem::CustomItem(QTreeWidget *list, InstallConfigurationItem *item) : QTreeWidgetItem(list), m_item(item)
{
    connectItem();
}

void CustomItem::connectItem()
{
    connect(m_item, &InstallConfigurationItem::willInstallChanged, this, &CustomItem::update);
    update();
}

void CustomItem::update()
{
    setText(1, m_item->name());
    setIcon(0, picture(m_item->willInstall() ? WillInstall : WillNotInstall));
    setData(0, Qt::UserRole, m_item->willInstall());
}

InstallCustomSetupDialog::InstallCustomSetupDialog(InstallApplication *application)
    : InstallWizardDialog(application, QStringLiteral("Custom Setup"),
                          QStringLiteral("Select the program features that you want to install"), 0),
      m_list(new QTreeWidget(this)), m_description(new QLabel(this))
{
    pageLayout()->addWidget(
        new QLabel(QStringLiteral("Click on an icon in the list below to change how a feature is installed."), this));
    pageLayout()->addSpacing(10);
    m_list->setObjectName(QStringLiteral("custom-tree"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Icon"), QStringLiteral("Name")});
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setMinimumSectionSize(0);
    m_list->viewport()->installEventFilter(this);
    pageLayout()->addWidget(m_list, 1);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setTextFormat(Qt::RichText);
    m_description->setWordWrap(true);
    pageLayout()->addWidget(m_description);
    connect(m_list, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *row) { onSelection(row); });
    if (InstallConfigurationItem *tree = treeOf(application))
        tree->buildTree(*this, nullptr, false);
    m_list->expandAll();
    onSelection(nullptr);
}

void *InstallCustomSetupDialog::addItem(void *parentRow, InstallConfigurationItem *item)
{
    auto *parent = static_cast<CustomItem *>(parentRow);
    if (parent)
        return new CustomItem(static_cast<QTreeWidgetItem *>(parent), item);
    return new CustomItem(m_list, item);
}

QString InstallCustomSetupDialog::description(const InstallConfigurationItem *item)
{
    QString text = QStringLiteral("<b>Description:</b> ");
    if (item && !item->description().isEmpty())
        text += item->description() + QLatin1Char('.');
    text += QStringLiteral("<p><b>Installation Level:</b> ");
    if (item) {
        static const char *const levels[] = {"Required for minimal installation.", "Required for typical installation.",
                                             "Required for full installation.", "Optional installation.",
                                             "Optional installation."};
        if (item->level() >= 0 && item->level() <= 4)
            text += QString::fromLatin1(levels[item->level()]);
    }
    text += QStringLiteral("<p><b>Status:</b> ");
    if (item) {
        static const char *const states[] = {"Not currently installed.", "Only partially installed.",
                                             "Currently installed."};
        if (item->installed() >= 0 && item->installed() <= 2)
            text += QString::fromLatin1(states[item->installed()]);
    }
    return text;
}

void InstallCustomSetupDialog::onSelection(QTreeWidgetItem *row)
{
    auto *custom = dynamic_cast<CustomItem *>(row);
    m_description->setText(description(custom ? custom->component() : nullptr));
}

bool InstallCustomSetupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        QTreeWidgetItem *row = m_list->itemAt(at);
        const int column = m_list->columnAt(at.x());
        mouseButtonClicked(int(mouse->button()), row, m_list->viewport()->mapToGlobal(at), column);
    }
    return InstallWizardDialog::eventFilter(watched, event);
}

void InstallCustomSetupDialog::mouseButtonClicked(int button, QTreeWidgetItem *row, const QPoint &point, int column)
{
    if (button != Qt::LeftButton || column != 0 || !row)
        return;
    m_list->setCurrentItem(row);
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("feature-menu"));
    m_menu->addAction(QIcon(picture(InstallFeature)),
                      QStringLiteral("This feature will be installed on the local hard drive."), this,
                      [this] { popupSelected(0); });
    m_menu->addAction(QIcon(picture(InstallWithSubfeatures)),
                      QStringLiteral("This feature, and all subfeatures, will be installed on the local hard drive."),
                      this, [this] { popupSelected(1); });
    m_menu->addSeparator();
    m_menu->addAction(QIcon(picture(NotAvailable)), QStringLiteral("This feature will not be available."), this,
                      [this] { popupSelected(2); });
    m_menu->popup(point);
}

void InstallCustomSetupDialog::popupSelected(int id)
{
    auto *row = dynamic_cast<CustomItem *>(m_list->currentItem());
    if (!row)
        return;
    InstallConfigurationItem *component = row->component();
    const auto markUpwards = [row] {
        for (QTreeWidgetItem *up = row; up; up = up->parent())
            if (auto *custom = dynamic_cast<CustomItem *>(up))
                custom->component()->setInstall(true, false);
    };
    if (id == 0) {
        markUpwards();
    } else if (id == 1) {
        component->setInstall(true, true);
        markUpwards();
    } else if (id == 2) {
        if (component->level() == 0) {
            const int answer =
                askUser(QStringLiteral("Remove ") + component->name() + QLatin1Char('?'),
                        QStringLiteral("The ") + component->name()
                            + QStringLiteral(" component is required for the minimal installation.<p>Are you sure you "
                                             "want to remove it?"),
                        InstallButton::Yes | InstallButton::No, InstallButton::No);
            if (answer == InstallButton::No)
                return;
        }
        component->setInstall(false, false);
    }
    update(nullptr);
}

void InstallCustomSetupDialog::update()
{
    update(nullptr);
}

void InstallCustomSetupDialog::update(CustomItem *row)
{
    const std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (auto *custom = dynamic_cast<CustomItem *>(item))
            custom->update();
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    if (row) {
        walk(row);
        return;
    }
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        walk(m_list->topLevelItem(i));
}

InstallConfigurationItemCheckBox::InstallConfigurationItemCheckBox(const QString &text, const QString &description,
                                                                   InstallCheckBoxDialog *page,
                                                                   InstallConfigurationItem *component)
    : QTreeWidgetItem(page->list()), m_component(component),
      m_description(macrosOf(page->application()).expand(description))
{
    setText(0, macrosOf(page->application()).expand(text));
    setFlags(flags() | Qt::ItemIsUserCheckable);
    connect(component, &InstallConfigurationItem::willInstallChanged, this,
            &InstallConfigurationItemCheckBox::willInstallChanged);
    willInstallChanged(component->willInstall());
}

void InstallConfigurationItemCheckBox::willInstallChanged(int on)
{
    m_updating = true;
    InstallConfigurationItem *parent = m_component->parentItem();
    setDisabled(parent && !parent->willInstall());
    setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    m_updating = false;
}

void InstallConfigurationItemCheckBox::ticked(bool on)
{
    if (!m_updating && m_component->willInstall() != on)
        m_component->setInstall(on, false);
}

InstallCheckBoxDialog::InstallCheckBoxDialog(InstallApplication *application, const QString &title,
                                             const QString &subtitle, const QString &text, int state)
    : InstallTextDialog(application, title, subtitle, text, state), m_list(new QTreeWidget(this)),
      m_description(new QLabel(this))
{
    m_list->setObjectName(QStringLiteral("check-list"));
    m_list->setColumnCount(1);
    m_list->setHeaderLabels({QStringLiteral("Item")});
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(0, Qt::AscendingOrder);
    pageLayout()->addWidget(m_list, 1);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setTextFormat(Qt::RichText);
    m_description->setWordWrap(true);
    pageLayout()->addWidget(m_description);
    pageLayout()->addWidget(new InstallSpacer(10, 110, QSizePolicy::Minimum, QSizePolicy::Expanding, this));
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &InstallCheckBoxDialog::selectionChanged);
    connect(m_list, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem *row, int) {
        if (auto *box = dynamic_cast<InstallConfigurationItemCheckBox *>(row))
            box->ticked(row->checkState(0) == Qt::Checked);
    });
    selectionChanged();
}

InstallConfigurationItemCheckBox *InstallCheckBoxDialog::addItem(const QString &text, const QString &description,
                                                                 InstallConfigurationItem *component)
{
    return new InstallConfigurationItemCheckBox(text, description, this, component);
}

int InstallCheckBoxDialog::itemCount() const
{
    return m_list->topLevelItemCount();
}

void InstallCheckBoxDialog::selectionChanged()
{
    QString text = QStringLiteral("<b>Description:</b> ");
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        if (auto *box = dynamic_cast<InstallConfigurationItemCheckBox *>(selected.first()))
            text += box->description() + QLatin1Char('.');
    m_description->setText(text);
}

QList<InstallConfigurationItem *> InstallCheckBoxDialog::components(const char *className) const
{
    QList<InstallConfigurationItem *> found;
    if (InstallConfigurationItem *tree = treeOf(application()))
        tree->findItems(className, found);
    found.removeIf([](InstallConfigurationItem *item) { return !item->appliesToRunningSystem(); });
    return found;
}

InstallAssociateFilesDialog::InstallAssociateFilesDialog(InstallApplication *application)
    : InstallCheckBoxDialog(application, QStringLiteral("Associate Files"),
                            QStringLiteral("Select the file types you want to associate with $(Product)."),
                            QStringLiteral("The installer can associate the following file types with $(Product) "
                                           "$(Version).<p>Select the files you want associate, then click Next to "
                                           "continue."),
                            0)
{
    for (InstallConfigurationItem *item : components("InstallFileAssociationConfigurationItem")) {
        auto *association = static_cast<InstallFileAssociationConfigurationItem *>(item);
        addItem(association->extension() + QStringLiteral(" Files"), association->typeDescription(), item);
    }
}

InstallEnvironmentVariablesDialog::InstallEnvironmentVariablesDialog(InstallApplication *application)
    : InstallCheckBoxDialog(application, QStringLiteral("Update Environment Variables"),
                            QStringLiteral("Select the environment variables that you want to update."),
                            QStringLiteral("The installer can update the following environment variables in order to "
                                           "run $(Product) $(Version).<p>Select the environment variables you want to "
                                           "update, then click Next to continue."),
                            0)
{
    // The product's tree updates no environment variable; the page stays empty and is passed over.
    for (InstallConfigurationItem *item : components("InstallSystemEnvironmentConfigurationItem"))
        addItem(QStringLiteral("Update ") + item->name(), QString(), item);
}

InstallOptionalDialog::InstallOptionalDialog(InstallApplication *application)
    : InstallCheckBoxDialog(application, QStringLiteral("Additional Components"),
                            QStringLiteral("Select the additional components to install."),
                            QStringLiteral("The installer can install the following additional components.<p>Select "
                                           "required components, then click Next to continue."),
                            0)
{
    for (InstallConfigurationItem *item : components("InstallConfigurationItem")) {
        if (item->level() != 3 && item->level() != 4)
            continue;
        InstallConfigurationItemCheckBox *row = addItem(QStringLiteral("Install ") + item->name(), item->description(), item);
        if (item->level() == 4)
            row->setCheckState(0, Qt::Checked);
    }
}

InstallProgressDialog::InstallProgressDialog(InstallApplication *application)
    : InstallWizardDialog(application, QStringLiteral("Installing"), QString(),
                          InstallWizardButton::Back | InstallWizardButton::Next)
{
    pageLayout()->setSpacing(4);
    m_item = new QLabel(this);
    m_item->setObjectName(QStringLiteral("progress-item"));
    m_detail = new QLabel(this);
    m_currentLabel = new QLabel(QStringLiteral("Current Progress"), this);
    m_currentBar = new KestProgressBar(this, QStringLiteral("current-progress"));
    m_currentBar->setObjectName(QStringLiteral("current-progress"));
    m_currentBar->setFixedHeight(18);
    m_totalBar = new KestProgressBar(this, QStringLiteral("total-progress"));
    m_totalBar->setObjectName(QStringLiteral("total-progress"));
    m_totalBar->setFixedHeight(18);
    pageLayout()->addWidget(m_item);
    pageLayout()->addWidget(m_detail);
    pageLayout()->addSpacing(8);
    pageLayout()->addWidget(m_currentLabel);
    pageLayout()->addWidget(m_currentBar);
    pageLayout()->addSpacing(8);
    pageLayout()->addWidget(new QLabel(QStringLiteral("Total Progress"), this));
    pageLayout()->addWidget(m_totalBar);
    pageLayout()->addStretch(1);
    if (auto *tree = dynamic_cast<InstallConfigurationList *>(treeOf(application))) {
        connect(tree, &InstallConfigurationList::starting, this, &InstallProgressDialog::starting);
        connect(tree, &InstallConfigurationList::finished, this, &InstallProgressDialog::finished);
        connect(tree, &InstallConfigurationList::skipped, this, &InstallProgressDialog::skipped);
    }
    showCurrentProgress(true);
}

void InstallProgressDialog::setMode(int kind)
{
    m_kind = kind;
    update();
}

void InstallProgressDialog::update()
{
    InstallConfigurationItem *tree = treeOf(application());
    QString title;
    int total = 0;
    using S = InstallConfigurationItem;
    const auto count = [tree](S::InstalledState state, bool will) { return tree ? tree->countItems(state, will) : 0; };
    switch (m_kind) {
    case 0:
        title = QStringLiteral("Installing");
        total = count(S::notInstalled, true) + count(S::partiallyInstalled, true);
        break;
    case 1:
        title = QStringLiteral("Removing");
        total = count(S::fullyInstalled, false) + count(S::partiallyInstalled, false);
        break;
    case 3:
        title = QStringLiteral("Repairing");
        total = count(S::notInstalled, true) + count(S::partiallyInstalled, true) + count(S::fullyInstalled, true);
        break;
    case 4:
        title = QStringLiteral("Upgrading");
        total = tree ? 2 * tree->countItems() : 0;
        break;
    case 5:
        title = QStringLiteral("Checking For Installed Components");
        total = tree ? tree->countItems() : 0;
        break;
    default:
        break;
    }
    if (m_kind == 0 || m_kind == 1 || m_kind == 3 || m_kind == 4)
        showCurrentProgress(true);
    else if (m_kind == 5)
        showCurrentProgress(false);
    setTitle(title, QString());
    m_totalBar->setTotalSteps(total);
    // The taskbar mirroring has nothing to reach here; the flag is kept for the bar.
    m_totalBar->setMirrorToTaskbar(m_showCurrent);
}

void InstallProgressDialog::show()
{
    m_done = 0;
    update();
    InstallWizardDialog::show();
}

void InstallProgressDialog::showEvent(QShowEvent *event)
{
    m_done = 0;
    m_totalBar->reset();
    InstallWizardDialog::showEvent(event);
}

void InstallProgressDialog::starting(InstallConfigurationItem *item)
{
    ++m_done;
    m_item->setText(m_prefix + item->name());
    m_itemConnections << connect(item, &InstallConfigurationItem::totalSteps, this,
                                 &InstallProgressDialog::setTaskTotalSteps)
                      << connect(item, qOverload<int>(&InstallConfigurationItem::progress), this,
                                 &InstallProgressDialog::setTaskProgress)
                      << connect(item, qOverload<const QString &>(&InstallConfigurationItem::progress), this,
                                 &InstallProgressDialog::setTask);
    letEventsRun();
}

void InstallProgressDialog::finished(InstallConfigurationItem *)
{
    for (const QMetaObject::Connection &connection : m_itemConnections)
        disconnect(connection);
    m_itemConnections.clear();
    m_totalBar->setProgress(m_done);
    m_currentBar->reset();
    m_item->clear();
    m_detail->clear();
    letEventsRun();
}

void InstallProgressDialog::skipped(int count)
{
    m_done += count;
    m_totalBar->setProgress(m_done);
    letEventsRun();
}

void InstallProgressDialog::setConfigurationPrefix(const QString &prefix)
{
    m_prefix = prefix;
}

void InstallProgressDialog::setTask(const QString &)
{
    letEventsRun();
}

void InstallProgressDialog::setTaskTotalSteps(int steps)
{
    m_currentBar->setTotalSteps(steps);
}

void InstallProgressDialog::setTaskProgress(int step)
{
    m_currentBar->setProgress(step);
}

void InstallProgressDialog::showCurrentProgress(bool on)
{
    m_showCurrent = on;
    m_currentLabel->setVisible(on);
    m_currentBar->setVisible(on);
}

bool InstallFinishedDialog::administrator()
{
    return administratorAnswer < 0 ? isAdministrator() : administratorAnswer != 0;
}

void InstallFinishedDialog::setAdministrator(int answer)
{
    administratorAnswer = answer;
}

InstallFinishedDialog::InstallFinishedDialog(InstallApplication *application, const QString &startCaption,
                                             const QString &programPath, const QString &releaseNotesPath)
    : InstallTextDialog(application, QStringLiteral("Installation Complete"), QString(), QString(),
                        InstallWizardButton::Back | InstallWizardButton::Cancel, QStringLiteral("&Finish")),
      m_startCaption(startCaption), m_programPath(programPath), m_releaseNotesPath(releaseNotesPath),
      m_administrator(administrator())
{
    if (application && application->mode() == InstallApplication::Remove)
        return;
    InstallMacros &macros = macrosOf(application);
    const bool offered =
        !m_administrator || QFileInfo::exists(macros.expand(QStringLiteral("$(SrcDir)/.extract_commands.txt")));
    if (!offered)
        return;
    if (!m_releaseNotesPath.isEmpty()) {
        pageLayout()->addWidget(new InstallSpacer(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding, this));
        m_releaseNotesBox = new QCheckBox(QStringLiteral("Show Release Notes"), this);
        m_releaseNotesBox->setObjectName(QStringLiteral("release-notes"));
        pageLayout()->addWidget(m_releaseNotesBox);
    }
    if (!m_programPath.isEmpty()) {
        pageLayout()->addWidget(new InstallSpacer(10, 20, QSizePolicy::Minimum, QSizePolicy::Expanding, this));
        m_startBox = new QCheckBox(macros.expand(m_startCaption), this);
        m_startBox->setObjectName(QStringLiteral("start-program"));
        m_startBox->setChecked(true);
        pageLayout()->addWidget(m_startBox);
    }
    pageLayout()->addWidget(new InstallSpacer(10, 100, QSizePolicy::Minimum, QSizePolicy::Expanding, this));
}

void InstallFinishedDialog::runFinishActions()
{
    InstallMacros &macros = macrosOf(application());
    QStringList lines;
    if (m_releaseNotesBox && m_releaseNotesBox->isChecked()) {
        const QString document = macros.expand(m_releaseNotesPath);
        if (m_administrator) {
            QString forward = document;
            forward.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // A path that starts at the root already brings the URL's third slash.
            const QString url = (forward.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") : QStringLiteral("file:///")) + forward;
            lines << QFileInfo(forward).path() + QStringLiteral("|open|") + url;
        } else if (openDocument) {
            openDocument(document);
        } else {
            QDesktopServices::openUrl(QUrl::fromLocalFile(document));
        }
    }
    if (m_startBox && m_startBox->isChecked()) {
        const QString program = macros.expand(m_programPath);
        const QString directory = QFileInfo(program).path();
        if (m_administrator)
            lines << directory + QLatin1Char('|') + program;
        else if (startProgram)
            startProgram(program, directory);
        else
            QProcess::startDetached(program, {}, directory);
    }
    if (lines.isEmpty())
        return;
    QFile file(macros.expand(QStringLiteral("$(SrcDir)/.extract_commands.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    for (const QString &line : lines)
        file.write(line.toLocal8Bit() + '\n');
}
