#include "kit/KestToolBar.h"

#include "kit/KitHost.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QHoverEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolBar>

KestToolBar::KestToolBar(QMainWindow *mainWindow, const QString &name) : QToolBar(mainWindow)
{
    setObjectName(name);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    connect(this, &QToolBar::visibilityChanged, this, &KestToolBar::toolbarVisibilityChanged);
    if (QLayout *box = layout()) {
        box->setContentsMargins(1, 1, 1, 1);
        box->setSpacing(0);
    }
}

KestToolBar::~KestToolBar() = default;

bool KestToolBar::event(QEvent *event)
{
    const bool result = QToolBar::event(event);
    QPoint at(-1, -1);
    if (event->type() == QEvent::HoverMove)
        at = static_cast<QHoverEvent *>(event)->position().toPoint();
    else if (event->type() == QEvent::MouseMove)
        at = static_cast<QMouseEvent *>(event)->position().toPoint();
    else if (event->type() != QEvent::HoverLeave && event->type() != QEvent::Leave)
        return result;
    QStyleOptionToolBar option;
    initStyleOption(&option);
    if (isMovable() && style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this).contains(at))
        setCursor(Qt::SizeAllCursor);
    else if (testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::SizeAllCursor)
        unsetCursor();
    return result;
}

EnvironmentPropertyValue *KestToolBar::perspectiveVisibilityProperty(const QString &perspective, bool defaultValue)
{
    QPointer<EnvironmentPropertyValue> &slot = m_visibility[perspective];
    if (slot)
        return slot;
    const QString caption = windowTitle();
    auto owned = std::make_unique<PropertyClass>(
        QStringLiteral("Environment/%1 Toolbar/Perspectives/%2/Show").arg(caption, perspective),
        // Grouped by perspective: the page lists each toolbar once per perspective, and the
        // rows of one toolbar would otherwise read the same.
        QStringLiteral("Perspective Settings"), perspective + QStringLiteral(" Perspective"),
        QStringLiteral("Show ") + caption + QStringLiteral(" Toolbar"),
        QStringLiteral("Show or hide the %1 toolbar in the %2 perspective").arg(caption, perspective), defaultValue);
    EnvironmentSettings *settings = environmentSettings();
    PropertyClass *propertyClass = owned.get();
    if (settings)
        settings->adoptClass(owned.release());
    else
        m_ownClasses.push_back(std::move(owned));
    auto *value = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
    if (!settings)
        m_ownValues.emplace_back(value);
    slot = value;
    return value;
}

void KestToolBar::setPerspectives(const QString &perspectives)
{
    m_perspectives.clear();
    for (const QString &name : perspectives.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        m_perspectives << name.trimmed();
        perspectiveVisibilityProperty(m_perspectives.last(), true);
    }
}

void KestToolBar::addDecoration()
{
    auto *decoration = new ToolBarDecoration(this);
    decoration->setBackgroundRole(backgroundRole());
    addWidget(decoration);
}

ToolBarDecoration::ToolBarDecoration(QWidget *parent) : QWidget(parent)
{
    setFixedWidth(3);
}

bool KestToolBar::shownInPerspective(const QString &perspective)
{
    return perspectiveVisibilityProperty(perspective, m_perspectives.contains(perspective))->toBool();
}

void KestToolBar::toolbarVisibilityChanged(bool visible)
{
    if (perspectiveRecordingSuspended(this))
        return;
    const QString perspective = kitCurrentPerspective(this);
    if (perspective.isEmpty())
        return;
    perspectiveVisibilityProperty(perspective, false)->setValue(visible);
}
