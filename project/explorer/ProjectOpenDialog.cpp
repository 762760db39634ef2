#include "project/explorer/ProjectOpenDialog.h"

#include "core/Formatting.h"
#include "kit/KestFrame.h"
#include "kit/KestLineEdit.h"
#include "kit/KestModelListView.h"
#include "kit/SearchBox.h"
#include "project/explorer/ProjectOpenModel.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QFontMetrics>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int placeIconSize = 16;

QString internalText()
{
    return QStringLiteral("(Internal)");
}

bool directoryExists(int kind)
{
    const QString directory = VirtualStorePlace::directoryOfKind(kind);
    return !directory.isEmpty() && QFileInfo(directory).isDir();
}

QToolButton *historyButton(QWidget *parent, const QString &name, QStyle::StandardPixmap picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // The toolkit derives the active and disabled looks from the normal one.
    button->setIcon(QApplication::style()->standardIcon(picture));
    button->setIconSize(QSize(placeIconSize, placeIconSize));
    button->setEnabled(false);
    return button;
}

} // namespace

ProjectOpenDialog::ProjectOpenDialog(QWidget *parent, int place, const VirtualStoreSources *sources)
    : KestDialog(parent, QStringLiteral("ProjectOpenDialog"), true, QStringLiteral("Project Open Dialog"),
                 QSize(500, 300)),
      m_sources(sources ? sources : &VirtualStoreSources::none()),
      m_store(std::make_unique<VirtualStore>(m_sources))
{
    setWindowTitle(QStringLiteral("Open From Solution"));
    m_matchClass = std::make_unique<PropertyClass>(QStringLiteral("Environment/Project Open Dialog/File Name Match"),
                                                   PropertyClass::String, internalText(), internalText(),
                                                   internalText(), internalText(), QString());
    m_match = std::make_unique<EnvironmentPropertyValue>(m_matchClass.get(), EnvironmentSettings::VersionStore);
    m_placeClass = std::make_unique<PropertyClass>(QStringLiteral("Environment/Project Open Dialog/Place"),
                                                   PropertyClass::Integer, 0, 999, internalText(), internalText(),
                                                   internalText(), internalText(), 7);
    m_place = std::make_unique<EnvironmentPropertyValue>(m_placeClass.get(), EnvironmentSettings::VersionStore);

    // Header row: back and forward through the places visited.
    m_header = new QHBoxLayout(headerFrame());
    m_header->setContentsMargins(8, 8, 8, 8);
    m_back = historyButton(headerFrame(), QStringLiteral("project-open-back-no-background"), QStyle::SP_ArrowBack);
    m_forward =
        historyButton(headerFrame(), QStringLiteral("project-open-forward-no-background"), QStyle::SP_ArrowForward);
    m_header->addWidget(m_back);
    m_header->addWidget(m_forward);
    m_header->addSpacing(6);
    m_header->addStretch();
    connect(m_back, &QToolButton::clicked, m_store.get(), &VirtualStore::back);
    connect(m_forward, &QToolButton::clicked, m_store.get(), &VirtualStore::forward);

    // Body: the places bar beside the list pane.
    auto *splitter = new QSplitter(Qt::Horizontal, mainFrame());
    splitter->setHandleWidth(10);
    splitter->setChildrenCollapsible(false);
    mainLayout()->addWidget(splitter);
    m_places = new KestFrame(splitter, QStringLiteral("ProjectOpenPlaces"));
    m_places->setAutoFillBackground(true);
    QPalette white = m_places->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_places->setPalette(white);
    m_placesLayout = new QVBoxLayout(m_places);
    m_placesLayout->setSpacing(2);
    m_placesLayout->setContentsMargins(4, 4, 4, 4);

    auto *pane = new QWidget(splitter);
    auto *paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    paneLayout->addWidget(new QLabel(QStringLiteral("Matched files:"), pane));
    paneLayout->addSpacing(2);
    m_list = new KestModelListView(pane, QStringLiteral("Project Open List View"));
    m_list->setViewFlags(KestModelListView::ColumnSeparators);
    m_model = new ProjectOpenModel(this);
    m_list->setModel(m_model);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(ProjectOpenModel::FileColumn, Qt::AscendingOrder);
    // The name takes what the other columns leave.
    QHeaderView *header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ProjectOpenModel::FileColumn, QHeaderView::Stretch);
    // The size and time columns fit the longest texts they show ("1023 bytes", a whole date
    // and time), and the path column its heading at least.
    const QFontMetrics metrics(m_list->font());
    const int padding = 2 * m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 12;
    int sizeWidth = 0;
    for (const quint64 bytes : {quint64(888), quint64(1023), quint64(888) << 10, quint64(888) << 20})
        for (int unitMode : {0, 1})
            sizeWidth = std::max(sizeWidth, metrics.horizontalAdvance(formatByteSize(bytes, unitMode,
                                                                                     QStringLiteral("bytes"),
                                                                                     QStringLiteral("B"), true, true)
                                                                      + QLatin1Char(' ')));
    const QString widestTime = QLatin1Char(' ') + formatDateTime(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)));
    header->resizeSection(ProjectOpenModel::SizeColumn,
                          std::max(80, sizeWidth + padding));
    header->resizeSection(ProjectOpenModel::ModifiedColumn,
                          std::max(120, metrics.horizontalAdvance(widestTime) + padding));
    header->resizeSection(ProjectOpenModel::PathColumn,
                          std::max(40, metrics.horizontalAdvance(QStringLiteral("Path")) + 2 * padding));
    paneLayout->addWidget(m_list, 100);
    paneLayout->addSpacing(6);
    m_filter = new SearchBox(pane, QStringLiteral("OpenFromSolutionLineEdit:flat"), SearchBox::ClearButton);
    m_filter->lineEdit()->setText(m_match->value());
    m_filter->setTargetList(m_list);
    paneLayout->addWidget(m_filter);
    splitter->setStretchFactor(0, 10);
    splitter->setStretchFactor(1, 60);
    splitter->setSizes({130, 370});

    setButtons(int(Ok) | DefaultButton | NoButtonClicked, int(Cancel) | EscapeButton | RejectButton);
    connect(button(Ok), &QPushButton::clicked, this, &ProjectOpenDialog::openFile);

    // The places bar, top to bottom; places whose directories do not exist are left out.
    VirtualStore *store = m_store.get();
    addPlace(QStringLiteral("Recent Projects"), QStyle::SP_FileDialogDetailedView, store,
             SLOT(forwardToRecentProjects()));
    if (directoryExists(VirtualStorePlace::NewProjectDirectory))
        addPlace(QStringLiteral("My Projects"), QStyle::SP_DirHomeIcon, this, SLOT(forwardToMyProjects()));
    addPlaceSeparator();
    addPlace(QStringLiteral("Recent Files"), QStyle::SP_FileDialogContentsView, store, SLOT(forwardToRecentFiles()));
    if (m_sources->solutionLoaded()) {
        addPlace(QStringLiteral("Files in Project"), QStyle::SP_FileIcon, this, SLOT(forwardToFilesInProject()));
        addPlace(QStringLiteral("Files in Solution"), QStyle::SP_FileDialogListView, this,
                 SLOT(forwardToFilesInSolution()));
    }
    addPlaceSeparator();
    if (directoryExists(VirtualStorePlace::Home))
        addPlace(QStringLiteral("Home Folder"), QStyle::SP_DirHomeIcon, store, SLOT(forwardToHome()));
    if (directoryExists(VirtualStorePlace::Desktop))
        addPlace(QStringLiteral("Desktop"), QStyle::SP_DesktopIcon, store, SLOT(forwardToDesktop()));
    addPlace(QStringLiteral("Computer"), QStyle::SP_ComputerIcon, store, SLOT(forwardToComputer()));
    addPlaceSeparator();
    if (directoryExists(VirtualStorePlace::Packages))
        addPlace(QStringLiteral("Packages"), QStyle::SP_DirIcon, store, SLOT(forwardToPackages()));
    if (directoryExists(VirtualStorePlace::Samples))
        addPlace(QStringLiteral("Samples"), QStyle::SP_DirIcon, store, SLOT(forwardToSamples()));
    if (directoryExists(VirtualStorePlace::Documents))
        addPlace(QStringLiteral("Documents"), QStyle::SP_DirIcon, store, SLOT(forwardToDocuments()));
    if (directoryExists(VirtualStorePlace::InstallationDirectory))
        addPlace(QStringLiteral("Kest"), QStyle::SP_DriveHDIcon, store, SLOT(forwardToKest()));
    m_placesLayout->addStretch();

    connect(m_list->header(), &QHeaderView::sectionClicked, this, &ProjectOpenDialog::headerClicked);
    connect(m_filter->lineEdit(), &QLineEdit::textChanged, this, &ProjectOpenDialog::textChanged);
    // Return in the filter or the list reaches the default button, OK, which opens.
    connect(m_list, &KestModelListView::rowDoubleClicked, this, &ProjectOpenDialog::openFile);
    connect(m_list, &KestModelListView::currentRowChanged, this, &ProjectOpenDialog::selectionChanged);
    connect(m_store.get(), &VirtualStore::refreshVisuals, this, [this] {
        listPlace();
        refreshVisuals();
    });

    m_filter->lineEdit()->setFocus();
    m_store->changePlace(VirtualStorePlace(place, *m_sources));
}

ProjectOpenDialog::~ProjectOpenDialog()
{
    m_place.reset();
    m_match.reset();
}

void ProjectOpenDialog::addPlace(const QString &text, QStyle::StandardPixmap picture, QObject *receiver,
                                 const char *slot)
{
    auto *place = new QToolButton(m_places);
    place->setObjectName(QStringLiteral("place:") + text);
    place->setAutoRaise(true);
    place->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    place->setIcon(QApplication::style()->standardIcon(picture));
    place->setIconSize(QSize(placeIconSize, placeIconSize));
    place->setText(text);
    place->setToolTip(text);
    place->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(place, SIGNAL(clicked()), receiver, slot);
    m_placesLayout->addWidget(place);
}

void ProjectOpenDialog::addPlaceSeparator()
{
    auto *line = new QFrame(m_places);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_placesLayout->addWidget(line);
}

QStringList ProjectOpenDialog::placeNames() const
{
    QStringList names;
    for (int i = 0; i < m_placesLayout->count(); ++i)
        if (auto *place = qobject_cast<QToolButton *>(m_placesLayout->itemAt(i)->widget()))
            names << place->text();
    return names;
}

QString ProjectOpenDialog::rowsText() const
{
    QStringList rows;
    for (int i = 0; i < m_list->count(); ++i)
        rows << m_list->text(i, ProjectOpenModel::FileColumn);
    return rows.join(QStringLiteral(", "));
}

QString ProjectOpenDialog::currentText() const
{
    return m_list->text(m_list->currentRow(), ProjectOpenModel::FileColumn);
}

void ProjectOpenDialog::headerClicked(int) {}

void ProjectOpenDialog::forwardToFilesInSolution()
{
    m_store->changePlace(VirtualStorePlace(VirtualStorePlace::SolutionFiles, *m_sources));
}

void ProjectOpenDialog::forwardToFilesInProject()
{
    m_store->changePlace(VirtualStorePlace(VirtualStorePlace::ProjectFiles, *m_sources));
}

void ProjectOpenDialog::forwardToMyProjects()
{
    m_store->changePlace(VirtualStorePlace::fromDirectory(
        VirtualStorePlace::directoryOfKind(VirtualStorePlace::NewProjectDirectory)));
}

void ProjectOpenDialog::textChanged(const QString &)
{
    refreshVisuals();
}

void ProjectOpenDialog::refreshVisuals()
{
    const QString typed = m_filter->lineEdit()->text();
    m_match->setValue(typed.trimmed());

    QString filter = typed.simplified().toLower();
    const int separator = filter.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (separator >= 0)
        filter = filter.mid(separator + 1);
    // A name with a "." is found whole, extension and all: splitting it at the "." would leave
    // a part that nothing is compared with.
    m_namePattern = filter;
    m_model->setFilter(m_namePattern);
    // The first row whose name starts with the typed one, else the first row.
    const int current = m_model->firstStartingRow() >= 0 ? m_model->firstStartingRow() : m_model->rowCount() > 0 ? 0 : -1;
    if (current >= 0) {
        m_list->setCurrentRow(current);
        m_list->scrollTo(m_model->index(current, 0));
    }
    updateButtons();
}

void ProjectOpenDialog::listPlace()
{
    std::vector<ProjectOpenRow> rows;
    rows.reserve(size_t(m_store->entries().size()));
    for (const MatchData &entry : m_store->entries()) {
        const QFileInfo info(entry.badge);
        // Places that list by their own names (mount points, path macros) keep them.
        const QString display = entry.text != info.fileName() ? entry.text : QString();
        rows.emplace_back(info, display, entry.icon);
    }
    m_model->setRows(std::move(rows));
}

void ProjectOpenDialog::selectionChanged()
{
    updateButtons();
}

void ProjectOpenDialog::updateButtons()
{
    if (QPushButton *ok = button(Ok))
        ok->setEnabled(m_model->row(m_list->currentRow()) != nullptr);
    // The places visited before and after the current one.
    m_back->setEnabled(!m_store->backHistory().isEmpty());
    m_forward->setEnabled(!m_store->forwardHistory().isEmpty());
}

void ProjectOpenDialog::openFile()
{
    const ProjectOpenRow *row = m_model->row(m_list->currentRow());
    if (!row)
        return;
    const QFileInfo info(row->info.absoluteFilePath());
    if (info.isDir()) {
        m_store->changePlace(VirtualStorePlace::fromDirectory(info.absoluteFilePath()));
    } else if (info.isFile()) {
        m_chosen = info.absoluteFilePath();
        accept();
    }
}
