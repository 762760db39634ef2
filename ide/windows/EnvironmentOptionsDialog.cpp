#include "ide/windows/EnvironmentOptionsDialog.h"

#include "ide/editor/EditorColorSchemeOptions.h"
#include "ide/windows/EnvironmentPropertyOptionsWidget.h"
#include "kit/KestFrame.h"
#include "kit/KestLabel.h"
#include "kit/KestLineEdit.h"
#include "kit/SearchBox.h"
#include "project/explorer/PropertyListView.h"
#include "project/explorer/PropertyListViewItem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyValueList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

void collectItemEditors(QTreeWidgetItem *item, QList<PropertyAcceptorInterface *> &editors)
{
    for (int i = 0; i < item->childCount(); ++i)
        collectItemEditors(item->child(i), editors);
    if (auto *editor = dynamic_cast<PropertyAcceptorInterface *>(item))
        editors << editor;
}

} // namespace

EnvironmentOptionsDialog::EnvironmentOptionsDialog(QWidget *parent, bool showPages, EnvironmentSettings *settings,
                                                   MacroSystem *macros)
    : PageDialog(parent, QStringLiteral("$ide_environment_options_dialog"), 0, true, true,
                 QStringLiteral("Environment Options Dialog"), QSize(600, 500),
                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setCaption(QStringLiteral("Options"));

    auto *header = new QHBoxLayout(headerFrame());
    header->setContentsMargins(12, 12, 12, 0);
    header->setSpacing(10);
    header->addWidget(new KestLabel(QStringLiteral("Environment Options"), headerFrame()));
    header->addStretch(100);
    m_search = new SearchBox(headerFrame(), QStringLiteral("environment-options-search"), SearchBox::ClearButton);
    m_search->setHintText(QStringLiteral("Search Options"));
    m_search->setFixedWidth(150);
    header->addWidget(m_search);

    // The page dialog gives OK; the settings are live, so Cancel only closes.
    if (auto *buttons = qobject_cast<QBoxLayout *>(buttonFrame()->layout())) {
        auto *cancel = new QPushButton(buttonText(Cancel), buttonFrame());
        cancel->setObjectName(QStringLiteral("button2"));
        cancel->setAutoDefault(false);
        buttons->addWidget(cancel, 0);
        connect(cancel, &QPushButton::clicked, this, &EnvironmentOptionsDialog::reject);
    }

    if (!showPages || !settings)
        return;
    m_settings = settings;
    m_save = new QTimer(this);
    m_save->setSingleShot(true);
    m_save->setInterval(0);
    connect(m_save, &QTimer::timeout, settings, &EnvironmentSettings::saveSettings);
    connect(settings, &EnvironmentSettings::settingChanged, m_save, qOverload<>(&QTimer::start));
    for (const QString &name : settings->pageNames()) {
        auto *page = new EnvironmentPropertyOptionsWidget(stack(), name, settings->page(name), QString(), 5, settings,
                                                          macros);
        addPage(name, page);
        connect(m_search->lineEdit(), &QLineEdit::textChanged, page,
                &EnvironmentPropertyOptionsWidget::setPropertyFilter);
    }
    addPage(QStringLiteral("Color Schemes"),
            new EditorColorSchemeOptions(stack(), settings->setting(EnvironmentSettings::TextEditorColorSchemeV4)));
    // After the pages' own filters, which this reads.
    connect(m_search->lineEdit(), &QLineEdit::textChanged, this, &EnvironmentOptionsDialog::searchPages);
}

void EnvironmentOptionsDialog::searchPages(const QString &text)
{
    const bool searching = !text.trimmed().isEmpty();
    QString firstMatch;
    bool currentMatches = false;
    for (int i = 0; i < stack()->count(); ++i) {
        QWidget *widget = stack()->widget(i);
        bool matches = !searching;
        if (auto *page = qobject_cast<EnvironmentPropertyOptionsWidget *>(widget)) {
            for (QTreeWidgetItemIterator it(page->listView()); *it && !matches; ++it)
                matches = dynamic_cast<PropertyListViewItem *>(*it) != nullptr;
        }
        const QString name = pageName(widget);
        if (QToolButton *button = pageButton(name))
            button->setVisible(matches);
        if (matches && firstMatch.isEmpty())
            firstMatch = name;
        if (matches && widget == currentPageWidget())
            currentMatches = true;
    }
    if (!currentMatches && !firstMatch.isEmpty())
        showPage(firstMatch);
}

// The first size is a default, not the user's: where a page's names and values need more than
// its list has, the dialog opens wider, up to 800 pixels and as far as the screen allows (a
// longer value, a path, reads whole in its tip; a size the user gave the dialog is kept).
void EnvironmentOptionsDialog::showEvent(QShowEvent *event)
{
    PageDialog::showEvent(event);
    if (m_widened || !m_settings)
        return;
    m_widened = true;
    if (geometryValue() && !geometryValue()->toRect().isNull())
        return;
    int lacking = 0;
    for (const QString &name : m_settings->pageNames())
        if (EnvironmentPropertyOptionsWidget *page = settingsPage(name)) {
            const PropertyListView *list = page->listView();
            lacking = std::max(lacking, list->namesWidth() + list->valuesWidth() - list->viewport()->width());
        }
    const QScreen *screen = this->screen();
    constexpr int widestFirstWidth = 800;
    const int most = std::min(widestFirstWidth, screen ? screen->availableGeometry().width() * 9 / 10 : width());
    const int wider = std::min(width() + lacking, std::max(most, width()));
    if (wider <= width())
        return;
    const QRect frame = geometry();
    setGeometry(frame.x() - (wider - frame.width()) / 2, frame.y(), wider, frame.height());
    if (screen && geometry().left() < screen->availableGeometry().left())
        move(screen->availableGeometry().left(), y());
}

EnvironmentOptionsDialog::~EnvironmentOptionsDialog()
{
    m_editors.clear();
    // What the last turn of the loop changed is written before the dialog goes.
    if (m_save && m_save->isActive() && m_settings)
        m_settings->saveSettings();
}

EnvironmentPropertyOptionsWidget *EnvironmentOptionsDialog::settingsPage(const QString &name) const
{
    for (int i = 0; i < stack()->count(); ++i)
        if (auto *page = qobject_cast<EnvironmentPropertyOptionsWidget *>(stack()->widget(i)))
            if (page->objectName() == name)
                return page;
    return nullptr;
}

void EnvironmentOptionsDialog::accept()
{
    PageDialog::accept();
    update();
}

void EnvironmentOptionsDialog::reject() { PageDialog::reject(); }

void EnvironmentOptionsDialog::update()
{
    m_editors.clear();
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (auto *list = qobject_cast<QTreeWidget *>(widget))
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                collectItemEditors(list->topLevelItem(i), m_editors);
        if (auto *editor = dynamic_cast<PropertyAcceptorInterface *>(widget))
            m_editors << editor;
    }
    for (PropertyAcceptorInterface *editor : m_editors)
        editor->accept();
}
