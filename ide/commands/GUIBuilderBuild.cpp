// Turning definitions of the description into menus, the menu bar, toolbars, widget strips and
// ribbon panels. Every fault in the description is one warning and is skipped; building goes on.
#include "ide/commands/GUIBuilder.h"

#include "ide/commands/DropdownAction.h"
#include "ide/commands/KestAction.h"
#include "ide/commands/MultiAction.h"

#include "kit/KestLabel.h"
#include "kit/KestPopupMenu.h"
#include "kit/KestToolBar.h"
#include "kit/KestToolButton.h"
#include "kit/WidgetStrip.h"

#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QWidgetAction>

namespace {

void warn(const QString &text)
{
    qWarning().noquote() << text;
}

const QString warningPrefix = QStringLiteral("GUIBuilder::iterateAndPopulate(): ");

// The options button's picture: a bar above a downward triangle, 8 by 5.
QIcon optionsIcon()
{
    QPixmap pixmap(8, 5);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(0, 0, 8, 1);
    painter.drawPolygon(QPolygon({QPoint(1, 2), QPoint(7, 2), QPoint(4, 5)}));
    return QIcon(pixmap);
}

// The tip row's picture: a pale blue speech bubble with a small dark "i", 16 by 16.
QPixmap informationImage()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.5, 0.5, 15, 11), 3, 3);
    bubble.moveTo(3, 11.5);
    bubble.lineTo(3, 15.5);
    bubble.lineTo(7, 11.5);
    painter.setPen(QColor(0x6a, 0x9c, 0xd6));
    painter.setBrush(QColor(0xd6, 0xe8, 0xfb));
    painter.drawPath(bubble.simplified());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x3a, 0x66));
    painter.drawRect(7, 2, 2, 2);
    painter.drawRect(7, 5, 2, 5);
    return pixmap;
}

void insertWidgetItem(QWidget *target, QWidget *widget)
{
    auto *item = new QWidgetAction(target);
    item->setDefaultWidget(widget);
    target->addAction(item);
}

bool isMenuContainer(QWidget *target)
{
    return qobject_cast<QMenu *>(target) || qobject_cast<QMenuBar *>(target);
}

bool isYes(const QString &value)
{
    return value.toLower() == QLatin1String("yes");
}

// A popup menu's own entry for a command, with the text the menu's definition gives it
// ("menutext"): where the command's own menu text would give its key to two entries of that
// menu, or none. The command's key is shown beside it; the entry follows the command's state
// and triggers it.
void addMenuEntry(QMenu *menu, KestAction *command, const QString &text)
{
    auto *entry = new QAction(menu);
    const auto follow = [entry, command, text] {
        const QKeySequence key = command->shortcut();
        entry->setText(key.isEmpty() ? text : text + QLatin1Char('\t') + key.toString(QKeySequence::NativeText));
        entry->setIcon(command->icon());
        entry->setEnabled(command->isEnabled());
        entry->setVisible(command->isVisible());
        entry->setCheckable(command->isCheckable());
        entry->setChecked(command->isChecked());
        entry->setStatusTip(command->statusTip());
        entry->setToolTip(command->toolTip());
    };
    follow();
    QObject::connect(command, &QAction::changed, entry, follow);
    QObject::connect(command, &QAction::toggled, entry, follow);
    QObject::connect(entry, &QAction::triggered, command, [command] { command->trigger(); });
    menu->addAction(entry);
}

} // namespace

void GUIBuilder::setRibbon(FluentRibbon *ribbon)
{
    m_ribbon = ribbon;
    m_ribbonGuard = ribbon;
}

bool GUIBuilder::build(QWidget *target, const QString &name)
{
    m_menuBarBuild = qobject_cast<QMenuBar *>(target) != nullptr;
    return populate(target, name);
}

bool GUIBuilder::populate(QWidget *target, const QString &name)
{
    const QDomElement definition = findDefinition(name);
    auto *toolbar = qobject_cast<KestToolBar *>(target);
    if (definition.hasAttribute(QStringLiteral("caption"))) {
        const QString caption = definition.attribute(QStringLiteral("caption"));
        if (auto *menu = qobject_cast<QMenu *>(target))
            menu->setTitle(caption);
        else
            target->setWindowTitle(caption);
    }
    if (toolbar && definition.hasAttribute(QStringLiteral("perspectives")))
        toolbar->setPerspectives(definition.attribute(QStringLiteral("perspectives")));
    iterateAndPopulate(target, definition.firstChild());
    if (toolbar)
        toolbar->addDecoration();
    return !definition.isNull();
}

void GUIBuilder::recordMenuParent(QObject *object, QWidget *target)
{
    if (m_menuBarBuild && object && isMenuContainer(target))
        m_menuParents.insert(object, target);
}

void GUIBuilder::iterateAndPopulate(QWidget *target, const QDomNode &first)
{
    for (QDomNode node = first; !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement element = node.toElement();
        const QString tag = element.tagName();
        auto *strip = qobject_cast<WidgetStrip *>(target);
        auto *panel = dynamic_cast<FluentPanel *>(target);
        auto *popup = qobject_cast<KestPopupMenu *>(target);

        if (tag == QLatin1String("option")) {
            auto *menu = new KestPopupMenu(target);
            // Parented to its menu so it goes with the container rather than living on.
            auto *options = new DropdownAction(menu, menu, QString(), false, 1, 1);
            options->setText(QStringLiteral("Options"));
            options->setIcon(optionsIcon());
            options->addTo(target);
            iterateAndPopulate(menu, element.firstChild());
        } else if (tag == QLatin1String("property")) {
            addPropertyMenu(target, element);
        } else if (tag == QLatin1String("panel")) {
            if (FluentRibbon *currentRibbon = ribbon()) {
                auto *newPanel = new FluentPanel(element.attribute(QStringLiteral("caption")), currentRibbon);
                iterateAndPopulate(newPanel, element.firstChild());
            }
        } else if (tag == QLatin1String("menu")) {
            buildMenu(target, element);
        } else if (tag == QLatin1String("dropdown")) {
            buildDropdown(target, element);
        } else if (tag == QLatin1String("item")) {
            buildItem(target, element);
        } else if (tag == QLatin1String("stretch")) {
            if (strip)
                strip->addStretch(100);
            else
                warn(warningPrefix + QLatin1String("bad widget for stretch"));
        } else if (tag == QLatin1String("space")) {
            bool ok = false;
            const int width = element.attribute(QStringLiteral("width")).toInt(&ok);
            const bool valid = ok && width >= 1 && width <= 100;
            if (strip) {
                if (valid)
                    strip->addSpacing(width);
            } else if (auto *bar = qobject_cast<QMenuBar *>(target)) {
                if (valid) {
                    auto *space = new QLabel(bar);
                    space->setMargin(0);
                    space->setFixedWidth(width);
                    insertWidgetItem(bar, space);
                    space->show();
                }
            } else {
                warn(warningPrefix + QLatin1String("bad widget for space"));
            }
        } else if (tag == QLatin1String("split")) {
            if (strip)
                strip->split();
        } else if (tag == QLatin1String("strip")) {
            if (auto *menu = qobject_cast<QMenu *>(target)) {
                auto *newStrip = new WidgetStrip(menu);
                insertWidgetItem(menu, newStrip);
                iterateAndPopulate(newStrip, element.firstChild());
            }
        } else if (tag == QLatin1String("stack")) {
            if (panel) {
                panel->beginStack();
                iterateAndPopulate(panel, element.firstChild());
            }
        } else if (tag == QLatin1String("group")) {
            if (panel) {
                panel->beginGroup();
                iterateAndPopulate(panel, element.firstChild());
            }
        } else if (tag == QLatin1String("separator")) {
            if (panel)
                panel->beginGroup();
            else if (popup)
                popup->beginSection(QString());  // held back until a further item follows
            else if (auto *menu = qobject_cast<QMenu *>(target))
                menu->addSeparator();
            else if (auto *toolbar = qobject_cast<QToolBar *>(target))
                toolbar->addSeparator();
            else if (strip)
                strip->addSeparator();
            else if (auto *bar = qobject_cast<QMenuBar *>(target)) {
                if (!kitMacLook())
                    insertWidgetItem(bar, new WidgetStripSeparator(bar));
            } else {
                warn(warningPrefix + QLatin1String("bad widget for separator"));
            }
        } else if (tag == QLatin1String("tip")) {
            if (popup) {
                auto *label = new TextIconLabel(popup);
                label->setText(0, element.attribute(QStringLiteral("text")));
                label->setPixmap(0, informationImage());
                label->setBackgroundRole(QPalette::Base);
                label->setAutoFillBackground(true);
                insertWidgetItem(popup, label);
            }
        } else if (tag == QLatin1String("title")) {
            if (popup)
                popup->beginSection(element.attribute(QStringLiteral("text")));
        } else if (tag == QLatin1String("placeholder")) {
            if (popup)
                popup->addAction(element.attribute(QStringLiteral("caption")));
        } else if (tag == QLatin1String("template")) {
            addTemplate(target, element);
        } else if (!tag.startsWith(QLatin1Char('x'))) {
            // A tag switched off by an "x" prefix is silent; anything else unknown is a fault.
            warn(warningPrefix + QLatin1String("bad tag name <") + tag + QLatin1Char('>'));
        }
    }
}

void GUIBuilder::buildMenu(QWidget *target, const QDomElement &element)
{
    QMenu *menu = nullptr;
    bool made = false;
    if (element.hasAttribute(QStringLiteral("name"))) {
        const QString name = element.attribute(QStringLiteral("name"));
        QObject *found = findObject(name);
        if (found) {
            menu = qobject_cast<QMenu *>(found);
            if (!menu) {
                warn(warningPrefix + name + QLatin1String(" used in <menu>, but isn't a menu."));
                return;
            }
            iterateAndPopulate(menu, element.firstChild());
        } else {
            menu = new KestPopupMenu(target, name);
            made = true;
            populate(menu, name);
        }
    } else {
        menu = new KestPopupMenu(target);
        made = true;
        iterateAndPopulate(menu, element.firstChild());
    }
    if (made && menu->actions().isEmpty()) {
        delete menu;
        return;
    }
    const QString caption = element.hasAttribute(QStringLiteral("caption"))
                                ? element.attribute(QStringLiteral("caption"))
                                : menu->title();
    if (made)
        menu->setTitle(caption);
    if (caption.isEmpty()) {
        warn(QStringLiteral("Empty menu caption"));
        return;
    }
    if (auto *parentMenu = qobject_cast<QMenu *>(target)) {
        QAction *item = parentMenu->addMenu(menu);
        item->setText(caption);
    } else if (auto *bar = qobject_cast<QMenuBar *>(target)) {
        auto *item = new QAction(QLatin1Char(' ') + caption + QLatin1Char(' '), bar);
        item->setMenu(menu);
        bar->addAction(item);
    } else {
        warn(warningPrefix
             + QStringLiteral("adding a menu to widget '%1' which isn't a popup menu nor menu bar ")
                   .arg(target->objectName()));
        return;
    }
    recordMenuParent(menu, target);
}

void GUIBuilder::buildDropdown(QWidget *target, const QDomElement &element)
{
    if (!element.hasAttribute(QStringLiteral("action"))) {
        warn(warningPrefix + QLatin1String("dropdown without action name."));
        return;
    }
    if (!element.hasAttribute(QStringLiteral("menu"))) {
        warn(warningPrefix + QLatin1String("dropdown without menu name."));
        return;
    }
    if (!qobject_cast<QToolBar *>(target) && !qobject_cast<WidgetStrip *>(target)) {
        warn(warningPrefix + QLatin1String("dropdown not on toolbar or widget strip."));
        return;
    }
    const QString name = element.attribute(QStringLiteral("name"));
    auto *action = qobject_cast<QAction *>(findObject(element.attribute(QStringLiteral("action"))));
    if (!action) {
        warn(warningPrefix + QLatin1String("dropdown action ") + name
             + QLatin1String(" isn't an action or doesn't exist."));
        return;
    }
    const QString menuName = element.attribute(QStringLiteral("menu"));
    QObject *found = findObject(menuName);
    auto *popup = qobject_cast<QMenu *>(found);
    if (found && !popup) {
        warn(warningPrefix + QLatin1String("dropdown menu ") + menuName + QLatin1String(" isn't a menu."));
        return;
    }
    if (!popup) {
        popup = new KestPopupMenu(target);
        populate(popup, menuName);
    }
    auto *dropdown = new DropdownAction(element.attribute(QStringLiteral("text")), action->icon(),
                                        element.attribute(QStringLiteral("menutext")), QKeySequence(), target,
                                        popup, name, false, 0);
    if (element.hasAttribute(QStringLiteral("statustip")))
        dropdown->setStatusTip(element.attribute(QStringLiteral("statustip")));
    if (element.hasAttribute(QStringLiteral("whatsthis")))
        dropdown->setWhatsThis(element.attribute(QStringLiteral("whatsthis")));
    dropdown->addTo(target);
    if (auto *command = qobject_cast<KestAction *>(action))
        connect(dropdown, &KestAction::activated, command, &KestAction::activated);
    else
        connect(dropdown, &KestAction::activated, action, &QAction::trigger);
}

void GUIBuilder::buildItem(QWidget *target, const QDomElement &element)
{
    if (!element.hasAttribute(QStringLiteral("name")))
        warn(warningPrefix + QLatin1String("object without attribute name."));
    const QString name = element.attribute(QStringLiteral("name"));
    const QStringList parts = name.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QObject *object = nullptr;
    if (parts.size() < 2) {
        object = findObject(name);
    } else {
        auto *multi = new MultiAction(m_mainWindow ? static_cast<QObject *>(m_mainWindow.data()) : target, QString());
        for (const QString &written : parts) {
            const bool preferred = written.startsWith(QLatin1Char('*'));
            const QString part = preferred ? written.mid(1) : written;
            auto *member = qobject_cast<KestAction *>(findObject(part));
            if (member)
                multi->addAction(member);
            else
                warn(warningPrefix + QLatin1String("kest action ") + written
                     + QLatin1String(" isn't in the dictionary."));
            if (preferred)
                multi->setPreferred(member);
        }
        object = multi;
    }
    if (!object) {
        warn(warningPrefix + QLatin1String("object ") + name + QLatin1String(" isn't in the dictionary."));
        return;
    }

    if (auto *action = qobject_cast<QAction *>(object)) {
        auto *command = qobject_cast<KestAction *>(action);
        if (command && isYes(element.attribute(QStringLiteral("label")))) {
            QToolButton *button = command->createStripButton(target, isYes(element.attribute(QStringLiteral("big"))));
            auto *kestButton = qobject_cast<KestToolButton *>(button);
            if (kestButton && !element.firstChildElement().isNull()) {
                if (!kestButton->menu()) {
                    kestButton->setMenu(new KestPopupMenu(kestButton));
                    kestButton->update();
                }
                iterateAndPopulate(kestButton->menu(), element.firstChild());
                if (auto *menu = qobject_cast<KestPopupMenu *>(kestButton->menu()))
                    menu->setKeepAccelerators(false);
            }
        } else if (auto *menu = qobject_cast<QMenu *>(target); command && menu && element.hasAttribute(QStringLiteral("menutext"))) {
            addMenuEntry(menu, command, element.attribute(QStringLiteral("menutext")));
        } else if (command) {
            command->addTo(target);
        } else if (isMenuContainer(target) || qobject_cast<QToolBar *>(target)) {
            target->addAction(action);
        }
        recordMenuParent(action, target);
        return;
    }

    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return;
    if (auto *menu = qobject_cast<QMenu *>(target)) {
        insertWidgetItem(menu, widget);
    } else if (auto *bar = qobject_cast<QMenuBar *>(target)) {
        insertWidgetItem(bar, widget);
        widget->show();
    } else if (auto *toolbar = qobject_cast<QToolBar *>(target)) {
        const QString stretchable = element.attribute(QStringLiteral("stretchable"));
        // The toolbar's action takes the widget's hidden state, and the toolbar then keeps the
        // widget hidden whatever the widget is told: a widget made hidden until placed is shown here.
        toolbar->addWidget(widget)->setVisible(true);
        if (stretchable == QLatin1String("true") || stretchable == QLatin1String("yes"))
            widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
        widget->setBackgroundRole(toolbar->backgroundRole());
        widget->show();
    } else if (auto *strip = qobject_cast<WidgetStrip *>(target)) {
        widget->setParent(strip);
        widget->move(0, 0);
        widget->show();
        bool ok = false;
        int stretch = element.attribute(QStringLiteral("stretch")).toInt(&ok);
        if (!ok)
            stretch = 0;
        strip->addWidget(widget, stretch);
    } else {
        warn(warningPrefix
             + QLatin1String("adding a widget to an object which isn't a popup menu, menu bar, nor toolbar."));
    }
}
