#include "ide/windows/PropertiesWindow.h"

#include "ide/commands/icons/CommandIcons.h"
#include "ide/shell/DockHost.h"
#include "kit/KestLineEdit.h"
#include "kit/KitHost.h"
#include "kit/SearchBox.h"
#include "kit/WidgetStrip.h"
#include "project/explorer/ConfigurationEditors.h"
#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"
#include "project/model/ProjectElement.h"
#include "project/model/ProjectPropertyValue.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QEvent>
#include <QHeaderView>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kShowDetails = "Environment/Properties Windows/Show Details";
const char *const kDisplayFormat = "Environment/Properties Windows/Property Display Format";
const char *const kFavoritesGrouped = "Environment/Properties Windows/Favorites Grouped";
const QString kProjectSettings = QStringLiteral("project-settings");
const QString kRule = QStringLiteral("<hr height=\"1\" color=\"#9EB6CE\"/>");

QToolButton *stripButton(WidgetStrip *strip, const QString &text, const QString &tip, const char *icon, bool toggle)
{
    auto *button = new QToolButton(strip);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCheckable(toggle);
    button->setIcon(QIcon(commandIcon(QString::fromLatin1(icon))));
    strip->addWidget(button);
    return button;
}

} // namespace

PropertiesWindow::PropertiesWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
                                   const QString &name, ShellContext context)
    : KestDockWindow(title, icon, commandId, parent, name), m_context(std::move(context))
{
    WidgetStrip *strip = toolStrip();
    strip->setSizePolicy(QSizePolicy::Ignored, strip->sizePolicy().verticalPolicy());
    m_categorized = stripButton(strip, QStringLiteral("Categorized View"),
                                QStringLiteral("Displays properties organized by category."), "structure-view", true);
    m_alphabetic = stripButton(strip, QStringLiteral("Alphabetic View"),
                               QStringLiteral("Displays properties alphabetically."), "sort-ascending", true);
    m_favorites = stripButton(strip, QStringLiteral("Favorites Group"),
                              QStringLiteral("Toggles the display of Favorite properties in their own group."),
                              "favourite", true);
    m_details = stripButton(strip, QStringLiteral("Property Description"),
                            QStringLiteral("Toggles the display of property descriptions on or off."), "help",
                            true);
    strip->addSpacing(4);
    m_search = new SearchBox(strip, QStringLiteral("symbol-browser-filter:flat"), SearchBox::ClearButton);
    m_search->setHintText(QStringLiteral("Search Properties"));
    strip->addWidget(m_search, 100);

    m_combo = new ConfigurationComboBox(this, QStringLiteral("properties-window-configuration-combo:flat"),
                                        m_context.projectSystem());
    m_combo->hide();
    contentsLayout()->addWidget(m_combo);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_list = new PropertyListView(splitter, QStringLiteral("properties-window-property-view"), 1);
    m_list->setShowGroups(false);
    m_list->viewport()->installEventFilter(this);
    m_list->setSettings(m_context.environment());
    m_list->setMacroSystem(m_context.macroSystem());
    m_description = new QTextBrowser(splitter);
    m_description->setObjectName(QStringLiteral("properties-window-description"));
    m_description->setMinimumHeight(2 * fontMetrics().height() + 16);
    m_description->setOpenLinks(false);
    splitter->addWidget(m_list);
    splitter->addWidget(m_description);
    contentsLayout()->addWidget(splitter, 1);
    setFocusProxy(m_list);

    connect(m_categorized, &QToolButton::clicked, this, &PropertiesWindow::sortGrouped);
    connect(m_alphabetic, &QToolButton::clicked, this, &PropertiesWindow::sortAlphabetic);
    connect(m_favorites, &QToolButton::toggled, this, &PropertiesWindow::enableFavoritesGroup);
    connect(m_details, &QToolButton::toggled, this, &PropertiesWindow::showDetails);
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &PropertiesWindow::searchTextChanged);
    connect(m_combo, qOverload<int>(&QComboBox::activated), this, &PropertiesWindow::configurationChanged);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &PropertiesWindow::headerClicked);
    connect(m_list, &PropertyListView::selectionChanged, this, &PropertiesWindow::propertySelected);
    connect(m_list, &PropertyListView::openFileRequested, this,
            [this](const QString &path) { dockHostOf(this)->openTextFile(path, nullptr); });
    if (EnvironmentSettings *settings = m_context.environment())
        connect(settings, &EnvironmentSettings::settingChanged, this, &PropertiesWindow::environmentSettingChanged);

    showDetails(m_context.settingOn(QString::fromLatin1(kShowDetails), true));
    m_favorites->setChecked(m_context.settingOn(QString::fromLatin1(kFavoritesGrouped), false));
    m_description->setHtml(QStringLiteral("<p>(No Property)</p>"));
    splitter->setSizes({1000, 1});
    splitter->setStretchFactor(0, 1);
    redisplay();
}

PropertiesWindow::~PropertiesWindow()
{
    m_list->clear();
    releaseValues();
}

QString PropertiesWindow::defaultDockSite(const QString &perspective) const
{
    if (perspective == QLatin1String("Standard"))
        return QStringLiteral("*DockRightBottom");
    if (perspective == QLatin1String("Properties"))
        return QStringLiteral("*DockEditLeft");
    return QStringLiteral("DockRightBottom");
}

bool PropertiesWindow::alphabetic() const
{
    PropertyValue *format = m_context.setting(QString::fromLatin1(kDisplayFormat));
    return format && format->value() == QLatin1String("Alphabetically");
}

void PropertiesWindow::releaseValues()
{
    if (m_values && m_values->deleteWhenDone())
        delete m_values;
    m_values = nullptr;
}

void PropertiesWindow::redisplay()
{
    if (alphabetic()) {
        m_list->sortByColumn(1);
        m_list->populateFlat(m_values, this, m_search->lineEdit()->text());
    } else {
        m_list->sortByColumn(0);
        m_list->populate(m_values, this, QString(), m_search->lineEdit()->text(), false, QString(), false);
    }
    m_categorized->setChecked(!alphabetic());
    m_alphabetic->setChecked(alphabetic());
    fitNameColumn();
}

QString PropertiesWindow::shownTitle() const { return m_list->headerItem()->text(0); }

QString PropertiesWindow::valueText() const
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        if (auto *row = dynamic_cast<PropertyListViewItem *>(*it); row && row->propertyValue())
            rows << row->propertyValue()->propertyClass()->shortText() + u'=' + row->propertyValue()->value();
    return rows.join(u'|');
}

void PropertiesWindow::showProperties(const QString &name, const QString &title, PropertyValueList *values, bool focus,
                                      void *owner, PropertyOperations *ownerOperations)
{
    if (name == kProjectSettings) {
        m_combo->show();
    } else {
        m_combo->hide();
        m_node = nullptr;
        m_configuration.clear();
    }
    PropertyListViewItem *row = m_list->currentRow();
    const QString remembered = row && row->propertyValue() ? row->propertyValue()->propertyClass()->name() : QString();
    if (name != m_name) {
        const QSignalBlocker blocker(m_search->lineEdit());
        m_search->lineEdit()->clear();
    }
    clearProperties(m_name);
    m_name = name;
    m_values = values;
    m_owner = owner;
    m_ownerOperations = ownerOperations;
    if (focus)
        m_list->setFocus();
    m_list->headerItem()->setText(0, title);
    if (m_categorized->isChecked())
        m_list->populate(m_values, this, QString(), m_search->lineEdit()->text(), false, QString(), false);
    else
        m_list->populateFlat(m_values, this, m_search->lineEdit()->text());
    fitNameColumn();
    selectProperty(remembered);
}

void PropertiesWindow::fitNameColumn()
{
    m_list->fitNameColumn();
}

bool PropertiesWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitNameColumn();
    return KestDockWindow::eventFilter(watched, event);
}

void PropertiesWindow::showProjectSettings(ProjectElement *node, const QString &configuration,
                                           const QString &selected, void *owner, bool force)
{
    ProjectSystem *projects = m_context.projectSystem();
    m_combo->setProjectSystem(projects);
    QString chosen = configuration;
    const QString active = dockHostOf(this)->buildConfiguration();
    if (chosen.isEmpty() && projects && node) {
        const QString candidate = m_combo->currentIndex() >= 0 ? m_combo->configuration() : active;
        if (projects->configurationNames(node, ProjectSystem::WithCommon | ProjectSystem::WithHidden
                                                   | ProjectSystem::WithVisible)
                .contains(candidate))
            chosen = candidate;
    }
    if (chosen.isEmpty())
        chosen = commonConfigurationName();
    if (force || node != m_node || chosen != m_configuration) {
        PropertyValueList *values = projects && node ? projects->propertyValues(node, chosen) : nullptr;
        if (values && m_extraValues)
            m_extraValues(node, *values);
        if (values && !values->isEmpty()) {
            m_combo->fill(node, chosen, active);
            showProperties(kProjectSettings, node->displayName() + QStringLiteral(" Properties"), values, false, owner);
        } else {
            delete values;
            clearProperties(m_name);
            m_combo->clear();
            m_combo->hide();
        }
        m_node = node;
        m_configuration = chosen;
    }
    if (!selected.isEmpty())
        selectProperty(selected);
}

void PropertiesWindow::configurationsEdited()
{
    ProjectSystem *projects = m_context.projectSystem();
    if (!m_node || !projects || m_name != kProjectSettings)
        return;
    const QStringList names = projects->configurationNames(
        m_node, ProjectSystem::WithCommon | ProjectSystem::WithHidden | ProjectSystem::WithVisible);
    QString configuration = m_configuration;
    if (!names.contains(configuration)) {
        const QString active = dockHostOf(this)->buildConfiguration();
        configuration = names.contains(active) ? active : commonConfigurationName();
    }
    showProjectSettings(m_node, configuration, QString(), m_owner, true);
}

void PropertiesWindow::clearProperties(const QString &name)
{
    if (name != m_name)
        return;
    if (alphabetic())
        m_list->populateFlat(nullptr, this, m_search->lineEdit()->text());
    else
        m_list->populate(nullptr, this, QString(), m_search->lineEdit()->text(), false, QString(), false);
    releaseValues();
    m_owner = nullptr;
    m_ownerOperations = nullptr;
    m_name.clear();
    m_description->setHtml(QStringLiteral("<p>(No Property)</p>"));
}

void PropertiesWindow::hideProjectSettings()
{
    clearProperties(kProjectSettings);
    m_combo->clear();
    m_combo->hide();
    m_node = nullptr;
    m_configuration.clear();
}

void PropertiesWindow::selectProperty(const QString &name)
{
    if (name.isEmpty())
        return;
    for (QTreeWidgetItemIterator it(m_list); *it; ++it)
        if (auto *row = dynamic_cast<PropertyListViewItem *>(*it);
            row && row->propertyValue() && row->propertyValue()->propertyClass()->name() == name) {
            m_list->setCurrentItem(row);
            return;
        }
}

void PropertiesWindow::valueChanged(PropertyValue *value)
{
    redrawProperties();
    if (m_ownerOperations)
        m_ownerOperations->valueChanged(value);
    if (!m_node || !m_settingsWritten || m_writePending)
        return;
    m_writePending = true;
    QTimer::singleShot(0, this, [this] {
        m_writePending = false;
        if (m_node && m_settingsWritten)
            m_settingsWritten();
    });
}

void PropertiesWindow::listChanged(PropertyValue *) { redisplay(); }

void PropertiesWindow::find() { m_search->setFocus(); }

void PropertiesWindow::redrawProperties() { m_list->viewport()->update(); }

void PropertiesWindow::redrawPropertyListProperties(PropertyValueList *values)
{
    if (values == m_values)
        redrawProperties();
}

void PropertiesWindow::propertySelected(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<PropertyListViewItem *>(item);
    PropertyValue *value = row ? row->propertyValue() : nullptr;
    if (!value) {
        m_description->setHtml(QStringLiteral("<p>(No Property)</p>"));
        return;
    }
    // Descriptions are rich text (a setting's name in bold, lists of its choices).
    QString text = QStringLiteral("<p>") + value->describe();
    if (auto *project = dynamic_cast<ProjectPropertyValue *>(value)) {
        for (const PropertyValueOrigin &origin : project->valueSources()) {
            if (!origin.node || (origin.node == project->node() && origin.configuration == project->configuration()))
                continue;
            text += kRule + QStringLiteral("Inherited from <b>") + origin.node->displayName().toHtmlEscaped()
                    + QStringLiteral("</b> in configuration <b>") + origin.configuration.toHtmlEscaped()
                    + QStringLiteral("</b>.");
            break;
        }
    }
    const QString key = value->propertyClass()->name();
    if (!key.isEmpty())
        text += kRule + QStringLiteral("Property saved as <b>") + key.toHtmlEscaped() + QStringLiteral("</b>.</p>");
    m_description->setHtml(text);
}

void PropertiesWindow::headerClicked(int section)
{
    if (section == 0)
        sortGrouped();
    else if (section == 1)
        sortAlphabetic();
}

void PropertiesWindow::searchTextChanged()
{
    redisplay();
    m_search->setFocus();
}

void PropertiesWindow::environmentSettingChanged(const QString &key)
{
    if (key == QLatin1String(kDisplayFormat)) {
        redisplay();
    } else if (key == QLatin1String(kFavoritesGrouped)) {
        const QSignalBlocker blocker(m_favorites);
        m_favorites->setChecked(m_context.settingOn(key, false));
        redisplay();
    }
}

void PropertiesWindow::sortAlphabetic()
{
    if (PropertyValue *format = m_context.setting(QString::fromLatin1(kDisplayFormat)))
        format->setValue(QStringLiteral("Alphabetically"));
    redisplay();
}

void PropertiesWindow::sortGrouped()
{
    if (PropertyValue *format = m_context.setting(QString::fromLatin1(kDisplayFormat)))
        format->setValue(QStringLiteral("Categorically"));
    redisplay();
}

void PropertiesWindow::enableFavoritesGroup(bool on)
{
    if (PropertyValue *grouped = m_context.setting(QString::fromLatin1(kFavoritesGrouped)))
        grouped->setValue(on ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void PropertiesWindow::showDetails(bool on)
{
    if (PropertyValue *details = m_context.setting(QString::fromLatin1(kShowDetails)))
        details->setValue(on);
    const QSignalBlocker blocker(m_details);
    m_details->setChecked(on);
    m_description->setVisible(on);
}

void PropertiesWindow::configurationChanged()
{
    if (m_node)
        showProjectSettings(m_node, m_combo->configuration(), QString(), m_owner, false);
}
