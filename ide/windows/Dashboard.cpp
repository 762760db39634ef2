#include "ide/windows/Dashboard.h"

#include "core/Formatting.h"
#include "core/PunctuationProvider.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/downloads/HistoryManager.h"
#include "ide/packages/PackageSystem.h"
#include "ide/windows/EnvironmentPropertyCheckSlider.h"
#include "kit/FlowLayout.h"
#include "kit/KestLinearGradient.h"
#include "kit/KestToolButton.h"
#include "kit/TextBlock.h"
#include "kit/TitleLabel.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"

#include <QDate>
#include <QLabel>
#include <QScrollArea>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor groupTitleColour(90, 103, 121);
const QColor groupHeaderColour(226, 226, 226);

// A link button shown on the page's base colour.
LinkButton *pageLink(QWidget *parent, const QString &text, const QString &link)
{
    auto *button = new LinkButton(parent, text, link);
    // The kit's link buttons ask for little width and shorten their text to what they get: a
    // page row gives them its width.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setBackgroundRole(QPalette::Base);
    button->setAutoFillBackground(true);
    return button;
}

// A text-only link whose click runs an action of the main window.
PlainLinkButton *commandLink(QWidget *parent, const QString &text, const std::function<void()> &action)
{
    auto *button = new PlainLinkButton(parent, text, QString());
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        if (action)
            action();
    });
    return button;
}

// The button that announces an update when nobody provides the package windows' own.
class UpdateNoticeButton : public QToolButton {
public:
    UpdateNoticeButton(const QPixmap &icon, const QString &text, const QString &link, QWidget *parent)
        : QToolButton(parent)
    {
        setAutoRaise(true);
        setIcon(icon);
        setText(text);
        setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        setProperty("link", link);
        setCursor(Qt::PointingHandCursor);
    }
};

QString setLinkOf(const QObject *button)
{
    return button ? button->property("link").toString() : QString();
}

} // namespace

// ---- DashboardPane ------------------------------------------------------------------------

DashboardPane::DashboardPane(const QPixmap &icon, const QString &title, QWidget *parent)
    : DisclosurePanel(title, parent, title, 1.4)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(196, 196, 196));
    setPalette(colours);
    setBackgroundMode(QPalette::Base);
    contentLayout()->setContentsMargins(7, 7, 7, 7);
    disclosureWidget()->setIcons(QIcon(icon), QIcon(icon));
    disclosureWidget()->setButtonAlwaysShown(true);
    disclosureWidget()->titleLabel()->setIndent(10);
    m_body = new QFrame(contentFrame());
    m_body->setObjectName(QStringLiteral("body"));
    m_body->setBackgroundRole(QPalette::Base);
    m_body->setAutoFillBackground(true);
    contentLayout()->addWidget(m_body, 100);
    m_itemLayout = new QVBoxLayout(m_body);
    m_itemLayout->setContentsMargins(5, 5, 5, 5);
    reveal();
}

DashboardPane::~DashboardPane() = default;

void DashboardPane::clear()
{
    // Every item is a widget on the body (rows made of layouts hold theirs there too); the
    // layout owns the rest.
    // A rebuild may run inside a click on one of the items ("Clear List", a project that opens
    // and so changes the history): the items leave the pane now and are deleted once the
    // click is over.
    for (QWidget *child : m_body->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    delete m_itemLayout;
    m_itemLayout = new QVBoxLayout(m_body);
    m_itemLayout->setContentsMargins(5, 5, 5, 5);
}

void DashboardPane::itemsChanged()
{
    // A layout put on the body afresh, and the group panels filled after they were added, do
    // not tell the frames around them that their size changed; without this the pane keeps
    // its old height and squeezes the new items.
    for (QWidget *child : m_body->findChildren<QWidget *>())
        child->updateGeometry();
    for (QWidget *widget = m_body; widget && widget != window(); widget = widget->parentWidget())
        widget->updateGeometry();
}

void DashboardPane::setStatusGradient(const KestLinearGradient &gradient)
{
    GradientWidget *strip = gradientStrip();
    if (!strip)
        return;
    strip->setGradient(gradient);
    strip->setProperty("gradientValue", gradient.fillId());
    strip->setVisible((gradient.fillId() & 0xff) != 0);
    strip->update();
}

int DashboardPane::statusGradient() const
{
    GradientWidget *strip = gradientStrip();
    return strip && !strip->isHidden() ? strip->property("gradientValue").toInt() : 0;
}

void DashboardPane::addItem(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    m_itemLayout->addWidget(widget, stretch, alignment);
}

void DashboardPane::addItem(QLayout *layout, int stretch)
{
    m_itemLayout->addLayout(layout, stretch);
}

void DashboardPane::addSpacing(int size)
{
    m_itemLayout->addSpacing(size);
}

// ---- Dashboard ----------------------------------------------------------------------------

Dashboard::Dashboard(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                     const QString &name, DashboardSources sources)
    : KestDockWindow(title, icon, commandId, parent, name), m_sources(std::move(sources))
{
    setBackgroundRole(QPalette::Base);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("dashboard-scroll"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollView->setBackgroundRole(QPalette::Base);
    m_scrollView->viewport()->setBackgroundRole(QPalette::Base);
    contentsLayout()->addWidget(m_scrollView);

    auto *content = new QFrame;
    content->setFrameShape(QFrame::NoFrame);
    content->setBackgroundRole(QPalette::Base);
    content->setAutoFillBackground(true);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);

    auto *buttonBar = new QFrame(content);
    buttonBar->setObjectName(QStringLiteral("ButtonBar"));
    auto *flow = new FlowLayout(buttonBar, 10, 5);
    flow->addWidget(new KestToolButton(33, 14, m_sources.makerName, buttonBar));
    contentLayout->addWidget(buttonBar);
    buttonBar->hide();

    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(20, 20, 20, 20);
    columns->setSpacing(20);
    contentLayout->addLayout(columns);
    auto *left = new QVBoxLayout;
    left->setSpacing(20);
    auto *right = new QVBoxLayout;
    right->setSpacing(20);
    columns->addLayout(left);
    columns->addLayout(right);

    m_packagesPane = new DashboardPane(commandIcon(QStringLiteral("package")), QStringLiteral("Packages"), content);
    m_packagesPane->hide();
    m_updatesPane = new DashboardPane(commandIcon(QStringLiteral("download")), QStringLiteral("Software Updates"), content);
    m_projectsPane = new DashboardPane(commandIcon(QStringLiteral("open-solution")), QStringLiteral("Projects"), content);
    m_newsPane = new DashboardPane(commandIcon(QStringLiteral("web-browser")), QStringLiteral("News"), content);
    m_linksPane = new DashboardPane(commandIcon(QStringLiteral("favourite")), QStringLiteral("Links"), content);
    left->addWidget(m_packagesPane);
    left->addWidget(m_updatesPane);
    left->addWidget(m_newsPane);
    left->addStretch(100);
    right->addWidget(m_projectsPane);
    right->addWidget(m_linksPane);
    right->addStretch(100);
    m_scrollView->setWidget(content);

    if (m_sources.packages)
        connect(m_sources.packages, &PackageSystem::packageListChanged, this, &Dashboard::populatePackages);
    if (m_sources.projects)
        connect(m_sources.projects, &HistoryManager::changed, this, &Dashboard::populateProjects);
    if (m_sources.favourites)
        connect(m_sources.favourites, &HistoryManager::changed, this, &Dashboard::favoritesChanged);
    populatePackages();
    populateSoftwareUpdates();
    populateProjects();
    populateFavorites();
    newsFeedsUpdated();
    if (m_sources.news)
        connect(m_sources.news, &HistoryManager::changed, this, &Dashboard::newsFeedsUpdated);
}

QString Dashboard::defaultDockSite(const QString &perspective) const
{
    return perspective == QLatin1String("Properties") ? QStringLiteral("DockEditLeft") : QStringLiteral("^DockEditLeft");
}

void Dashboard::setAvailableRelease(const QString &version, const QString &url)
{
    m_updateVersion = version;
    m_updateUrl = url;
    populateSoftwareUpdates();
}

void Dashboard::call(const std::function<void()> &action) const
{
    if (action)
        action();
}

QAbstractButton *Dashboard::makeUpdateButton(const QPixmap &icon, const QString &text, const QString &link,
                                             QWidget *parent)
{
    QAbstractButton *button = m_sources.makeUpdateButton ? m_sources.makeUpdateButton(icon, text, link, parent)
                                                         : new UpdateNoticeButton(icon, text, link, parent);
    button->setObjectName(QStringLiteral("update-notice"));
    if (!button->property("link").isValid())
        button->setProperty("link", link);
    // The pane has the room to say the whole notice ("No target support packages installed"),
    // where the status bar's button of the same kind is kept short.
    const int whole = button->fontMetrics().horizontalAdvance(text) + (icon.isNull() ? 12 : 32);
    button->setMinimumWidth(std::max(button->sizeHint().width(), whole));
    return button;
}

QWidget *Dashboard::checkSliderRow(const QString &key, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(0);
    layout->addStrut(7);
    EnvironmentPropertyValue *value = nullptr;
    if (m_sources.settings)
        value = dynamic_cast<EnvironmentPropertyValue *>(m_sources.settings->findSetting(key));
    auto *slider = new EnvironmentPropertyCheckSlider(value, row, key);
    layout->addWidget(slider, 0, Qt::AlignLeft);
    layout->addStretch(100);
    return row;
}

DisclosurePanel *Dashboard::groupPanel(const QString &title, bool header, QWidget *parent)
{
    auto *panel = new DisclosurePanel(title, parent, title, 1.1);
    panel->disclosureWidget()->titleLabel()->setTextColor(groupTitleColour);
    panel->setBackgroundMode(QPalette::Base);
    if (header) {
        QPalette colours = panel->disclosureWidget()->palette();
        colours.setColor(QPalette::Window, groupHeaderColour);
        panel->disclosureWidget()->setPalette(colours);
        panel->disclosureWidget()->setAutoFillBackground(true);
    }
    return panel;
}

void Dashboard::populatePackages()
{
    DashboardPane *pane = m_packagesPane;
    QWidget *body = pane->body();
    pane->clear();
    bool anyInstalled = false;
    int count = 0;
    if (m_sources.packages) {
        for (PackageSystemPackageInfo *info : m_sources.packages->packageList().byName())
            anyInstalled = anyInstalled || !info->installedVersion.isNull();
        for (PackageSystemPackageInfo *info : m_sources.packages->packageList().byName()) {
            if (!info->updateAvailable())
                continue;
            pane->addSpacing(10);
            QAbstractButton *title = makeUpdateButton(commandIcon(QStringLiteral("package")), info->displayTitle(),
                                                      info->name, body);
            title->setObjectName(QStringLiteral("package-title"));
            title->setProperty("clickable", false);
            title->unsetCursor();
            title->setCursor(Qt::ArrowCursor);
            title->update();
            pane->addItem(title);
            const QString version = info->availableVersion().toString(true, false, false);
            const QString note = m_sources.versionText ? m_sources.versionText(*info, version) : QString();
            auto *versionLine = new TextBlock(28, QStringLiteral("<b>Version %1</b>&nbsp;&nbsp;%2")
                                                      .arg(htmlEscape(version), htmlEscape(note)),
                                              body);
            versionLine->setObjectName(QStringLiteral("package-version"));
            versionLine->setBackgroundRole(QPalette::Base);
            pane->addItem(versionLine);
            versionLine->show();
            auto *install = new InstallButton(QStringLiteral("Install"), body, info->name);
            install->setObjectName(QStringLiteral("package-install"));
            install->show();
            connect(install, &QAbstractButton::clicked, this, &Dashboard::updateClicked);
            auto *row = new QHBoxLayout;
            row->addSpacing(23);
            row->addWidget(install, 0, Qt::AlignLeft);
            row->addStretch(100);
            pane->addItem(row);
            pane->addSpacing(2);
            pane->setStatusGradient(41);
            title->show();
            ++count;
        }
    }
    QAbstractButton *summary = nullptr;
    if (anyInstalled && count == 0) {
        pane->addSpacing(2);
        summary = makeUpdateButton(commandIcon(QStringLiteral("package")),
                                   QStringLiteral("All installed packages are up to date"), QString(), body);
        pane->addItem(summary);
        pane->setStatusGradient(40);
        connect(summary, &QAbstractButton::clicked, this, [this] { call(m_sources.viewPackages); });
    } else if (!anyInstalled) {
        pane->setStatusGradient(41);
        pane->addSpacing(2);
        summary = makeUpdateButton(commandIcon(QStringLiteral("package-install")),
                                   QStringLiteral("No target support packages installed"), QString(), body);
        pane->addItem(summary);
        connect(summary, &QAbstractButton::clicked, this, [this] { call(m_sources.installPackages); });
    }
    if (summary)
        summary->show();
    pane->addSpacing(15);
    auto *links = new QHBoxLayout;
    links->setSpacing(15);
    if (count >= 2) {
        PlainLinkButton *all = commandLink(body, QStringLiteral("Install all updates"), m_sources.updatePackages);
        all->setObjectName(QStringLiteral("install-all-updates"));
        links->addWidget(all);
        all->show();
    }
    PlainLinkButton *manage = commandLink(body, QStringLiteral("Manage packages"), m_sources.managePackages);
    links->addWidget(manage);
    links->addStretch(100);
    pane->addItem(links);
    pane->addItem(checkSliderRow(QStringLiteral("Environment/Internet/Check Packages"), body));
    manage->show();
    pane->show();
    pane->itemsChanged();
}

void Dashboard::populateSoftwareUpdates()
{
    DashboardPane *pane = m_updatesPane;
    QWidget *body = pane->body();
    pane->clear();
    const QString product = QStringLiteral("Tarvex");
    if (!m_updateUrl.isEmpty()) {
        m_updateButton = makeUpdateButton(commandIcon(QStringLiteral("download")),
                                          QStringLiteral("New ") + product + QStringLiteral(" version ") + m_updateVersion
                                              + QStringLiteral(" available"),
                                          m_updateUrl, body);
        m_updateButton->setObjectName(QStringLiteral("release-notice"));
        m_updateButton->show();
        m_updateButton->setToolTip(QStringLiteral("Click to download ") + product + QStringLiteral(" version ")
                                   + m_updateVersion);
        connect(m_updateButton, &QAbstractButton::clicked, this, &Dashboard::tarvexUpdateClicked);
        pane->addItem(m_updateButton);
        pane->setStatusGradient(41);
    } else {
        m_updateButton = nullptr;
        PropertyValue *check = m_sources.settings
                                   ? m_sources.settings->findSetting(QStringLiteral("Environment/Internet/Check Updates"))
                                   : nullptr;
        const bool on = check && check->toBool();
        auto *label = new QLabel(on ? QStringLiteral("No updates available") : QStringLiteral("Update check disabled"), body);
        label->setObjectName(QStringLiteral("release-state"));
        pane->setStatusGradient(on ? 40 : 43);
        pane->addItem(label);
        label->show();
    }
    pane->addItem(checkSliderRow(QStringLiteral("Environment/Internet/Check Updates"), body));
    pane->itemsChanged();
}

void Dashboard::linkClicked()
{
    if (auto *button = qobject_cast<LinkButton *>(sender()))
        emit linkClicked(button->link());
}

void Dashboard::projectClicked()
{
    if (auto *button = qobject_cast<LinkButton *>(sender()))
        emit linkClicked(button->link());
}

void Dashboard::updateClicked()
{
    if (auto *button = dynamic_cast<InstallButton *>(sender()); button && m_sources.updatePackage)
        m_sources.updatePackage(button->item());
}

void Dashboard::tarvexUpdateClicked()
{
    if (sender() && sender() == m_updateButton)
        emit linkClicked(setLinkOf(sender()));
}

void Dashboard::favoritesChanged()
{
    QTimer::singleShot(1000, this, &Dashboard::populateFavorites);
}

void Dashboard::manageFeeds()
{
    call(m_sources.showFavorites);
}

void Dashboard::populateFavorites()
{
    DashboardPane *pane = m_linksPane;
    pane->clear();
    pane->itemLayout()->setSpacing(2);
    auto *panel = groupPanel(QStringLiteral("Pinned Links"), true, pane->body());
    pane->addItem(panel);
    panel->show();
    if (m_sources.favourites)
        for (const Bookmark &link : m_sources.favourites->items(3, 9999)) {
            if (!link.pinned)
                continue;
            LinkButton *button = pageLink(panel->contentFrame(), link.text, link.location);
            panel->contentLayout()->addWidget(button);
            connect(button, &QAbstractButton::clicked, this, qOverload<>(&Dashboard::linkClicked));
        }
    panel->reveal();
    pane->itemsChanged();
}

// ---- Projects and news --------------------------------------------------------------------

void Dashboard::populateProjects()
{
    DashboardPane *pane = m_projectsPane;
    QWidget *body = pane->body();
    pane->clear();
    pane->itemLayout()->setSpacing(2);
    const QList<Bookmark> recent = m_sources.projects ? m_sources.projects->items(7, 9999) : QList<Bookmark>();

    auto *commands = new QHBoxLayout;
    commands->setSpacing(15);
    commands->addWidget(commandLink(body, QStringLiteral("Open an existing project"), m_sources.openSolution), 0,
                        Qt::AlignLeft);
    commands->addWidget(commandLink(body, QStringLiteral("Create a new project"), m_sources.newProject), 0,
                        Qt::AlignLeft);
    commands->addStretch(100);
    pane->addItem(commands);
    pane->addSpacing(5);

    DisclosurePanel *pinned = groupPanel(QStringLiteral("Pinned Projects"), false, body);
    pinned->setObjectName(QStringLiteral("Pinned Projects"));
    pane->addItem(pinned);
    pinned->show();
    bool anyPinned = false;
    if (m_sources.projects)
        for (const Bookmark &link : m_sources.projects->items(3, 9999)) {
            if (!link.pinned)
                continue;
            anyPinned = true;
            LinkButton *button = pageLink(pinned->contentFrame(), link.text, link.location);
            pinned->contentLayout()->addWidget(button);
            connect(button, &QAbstractButton::clicked, this, qOverload<>(&Dashboard::linkClicked));
        }
    if (!anyPinned) {
        pinned->hide();
    } else {
        pane->addSpacing(10);
        pinned->reveal();
    }

    auto finishGroup = [](DisclosurePanel *group, int count) {
        if (!group)
            return;
        group->disclosureWidget()->titleLabel()->setHint(QStringLiteral("(%1)").arg(count));
        group->disclosureWidget()->titleLabel()->setTextColor(groupTitleColour);
    };
    const QDate today = QDate::currentDate();
    if (!recent.isEmpty()) {
        QString heading;
        bool first = true;
        DisclosurePanel *group = nullptr;
        int count = 0;
        for (const Bookmark &link : recent) {
            const QDate visited = link.time.date();
            const QString name = dateGroupName(visited);
            if (name != heading || !group) {
                finishGroup(group, count);
                heading = name;
                group = groupPanel(name, true, body);
                group->setObjectName(QStringLiteral("project-group"));
                count = 0;
                if (first) {
                    group->reveal();
                    first = false;
                }
                pane->addItem(group);
            }
            group->show();
            LinkButton *button = pageLink(group->contentFrame(), link.text, link.location);
            button->setObjectName(QStringLiteral("recent-project"));
            group->contentLayout()->addWidget(button);
            connect(button, &QAbstractButton::clicked, this, &Dashboard::projectClicked);
            button->show();
            ++count;
            if (visited.isValid() && visited.daysTo(today) < 14)
                group->reveal();
        }
        finishGroup(group, count);
    } else {
        DisclosurePanel *group = groupPanel(QStringLiteral("Today"), true, body);
        group->setObjectName(QStringLiteral("project-group"));
        pane->addItem(group);
        group->reveal();
        QAbstractButton *none = makeUpdateButton(QPixmap(),
                                                 QStringLiteral("No history ") + sharedPunctuationProvider().dash()
                                                     + QStringLiteral(" Click to open project"),
                                                 QString(), group->contentFrame());
        group->contentLayout()->addWidget(none);
        connect(none, &QAbstractButton::clicked, this, [this] { call(m_sources.openSolution); });
    }

    DisclosurePanel *examples = nullptr;
    int exampleCount = 0;
    if (m_sources.documentedFiles)
        for (const Bookmark &link : m_sources.documentedFiles->query(BookmarkQuery{9, 1, 0}, 9999)) {
            const QString title = link.text.toLower();
            if (!title.contains(QLatin1String("examples")) && !title.contains(QLatin1String("samples")))
                continue;
            const QString file = link.location.mid(link.location.lastIndexOf(QLatin1Char('/')) + 1);
            const int dot = file.lastIndexOf(QLatin1Char('.'));
            if (dot < 0 || file.mid(dot + 1) != QLatin1String("kxp"))
                continue;
            if (!examples) {
                examples = groupPanel(QStringLiteral("Example Projects"), true, body);
                examples->setObjectName(QStringLiteral("Example Projects"));
                pane->addItem(examples);
            }
            LinkButton *button = pageLink(examples->contentFrame(), link.text, link.location);
            examples->contentLayout()->addWidget(button);
            connect(button, &QAbstractButton::clicked, this, &Dashboard::projectClicked);
            ++exampleCount;
        }
    finishGroup(examples, exampleCount);

    auto *manageRow = new QHBoxLayout;
    manageRow->addWidget(commandLink(body, QStringLiteral("Manage projects"), m_sources.showProjectHistory));
    manageRow->addStretch(100);
    pane->addItem(manageRow, 100);
    auto *clearRow = new QHBoxLayout;
    clearRow->addStretch(100);
    auto *clear = new KestToolButton(33, 14, QStringLiteral("Clear List"), body);
    clear->setObjectName(QStringLiteral("clear-projects"));
    if (m_sources.projects)
        connect(clear, &QAbstractButton::clicked, m_sources.projects, &HistoryManager::clear);
    clearRow->addWidget(clear);
    pane->addItem(clearRow);
    clear->show();
    pane->itemsChanged();
}

Dashboard::NewsStatus Dashboard::newsStatus(const QString &title)
{
    struct Marker {
        const char *text;
        bool anywhere;
        const char *badge;
        int gradient;
    };
    static const Marker markers[] = {
        {" [fatal]", true, "FATAL", 2},
        {" [annoyance]", true, "ANNOYANCE", 4},
        {" [is now declined]", false, "DECLINED", 14},
        {" [is now completed]", false, "COMPLETED", 9},
        {" [is now started]", false, "STARTED", 5},
        {" [updated]", false, "UPDATED", 3871},
        {" [is now planned]", false, "PLANNED", 3},
        {" [is now under review]", false, "UNDER REVIEW", 11},
    };
    NewsStatus status;
    status.title = title;
    for (const Marker &marker : markers) {
        const QString text = QString::fromLatin1(marker.text);
        const bool found = marker.anywhere ? title.contains(text) : title.endsWith(text);
        if (!found)
            continue;
        status.badge = QString::fromLatin1(marker.badge);
        status.gradient = marker.gradient;
        if (marker.anywhere)
            status.title.remove(text);
        else
            status.title.chop(text.size());
        break;
    }
    return status;
}

void Dashboard::newsFeedsUpdated()
{
    DashboardPane *pane = m_newsPane;
    QWidget *body = pane->body();
    pane->clear();
    const QList<Bookmark> news = m_sources.news ? m_sources.news->items(12, 9999) : QList<Bookmark>();
    QString heading;
    bool gap = false;
    QFont badgeFont = font();
    badgeFont.setPointSizeF(badgeFont.pointSizeF() * 0.7);
    for (int n = 1; n <= std::min<int>(10, news.size()); ++n) {
        const Bookmark &link = news.at(n - 1);
        const NewsStatus status = newsStatus(link.text);
        LinkButton *button = pageLink(body, status.title, link.location);
        button->setObjectName(QStringLiteral("news-item"));
        if (!status.badge.isEmpty()) {
            // The status leads the row, so a reader sees it before the title.
            button->setPixmap(
                KestLinearGradient::textPixmap(KestLinearGradient(status.gradient), status.badge, badgeFont, 5, 0));
            button->setProperty("badge", status.badge);
        }
        connect(button, &QAbstractButton::clicked, this, qOverload<>(&Dashboard::linkClicked));
        const QString label = shortDateLabel(link.published.date(), true);
        if (label != heading) {
            if (!heading.isEmpty())
                pane->addSpacing(10);
            heading = label;
            auto *title = new TitleLabel(heading, body, 1.1);
            title->setObjectName(QStringLiteral("news-date"));
            title->setTextColor(groupTitleColour);
            pane->addItem(title);
            pane->addSpacing(2);
            title->show();
        }
        if (gap) {
            pane->addSpacing(8);
            gap = false;
        }
        pane->addItem(button);
        button->show();
        if (n <= 3 && !link.content.isEmpty() && link.content != QLatin1String("<p></p>")) {
            // The feed's markup, in a document that fetches nothing it names.
            auto *description = new TextBlock(24, link.content, body);
            description->setObjectName(QStringLiteral("news-description"));
            description->setBackgroundRole(QPalette::Base);
            pane->addItem(description);
            description->show();
            gap = true;
        }
        pane->addSpacing(2);
    }
    pane->addSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *checked = new TextBlock(QStringLiteral("Last checked ") + QTime::currentTime().toString(QStringLiteral("h:mmap")),
                                  body);
    checked->setObjectName(QStringLiteral("news-checked"));
    row->addWidget(checked, 100);
    auto *check = new KestToolButton(33, 14, QStringLiteral("Check Now"), body);
    connect(check, &QAbstractButton::clicked, this, [this] { call(m_sources.updateFeeds); });
    row->addWidget(check);
    pane->addItem(row);
    PlainLinkButton *manage = new PlainLinkButton(body, QStringLiteral("Manage feeds"), QString());
    connect(manage, &QAbstractButton::clicked, this, &Dashboard::manageFeeds);
    pane->addItem(manage);
    manage->show();
    checked->show();
    check->show();
    pane->itemsChanged();
}
