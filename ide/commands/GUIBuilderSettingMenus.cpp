// Settings placed straight into popup menus (check items, choices and sliders that follow the
// setting both ways) and the code templates of the description, which insert their text into
// the active code editor. Menus die long before the builder: every entry is guarded, so a
// setting changed after its menu went updates nothing and touches nothing.

#include "ide/commands/GUIBuilder.h"

#include "kit/KestPopupMenu.h"
#include "kit/KestScrollBar.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace {

void appendWidgetItem(QMenu *menu, QWidget *widget)
{
    auto *item = new QWidgetAction(menu);
    item->setDefaultWidget(widget);
    menu->addAction(item);
}

MenuTitle *makeMenuTitle(QMenu *menu, const QString &title)
{
    auto *label = new MenuTitle(title, menu);
    label->setBackgroundRole(QPalette::Base);
    appendWidgetItem(menu, label);
    return label;
}

// "\n" as written in the description.
QString withLineBreaks(QString text)
{
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

} // namespace

void GUIBuilder::followSettings()
{
    EnvironmentSettings *settings = environmentSettings();
    if (!settings || m_followedSettings == settings)
        return;
    connect(settings, &EnvironmentSettings::settingChanged, this, &GUIBuilder::environmentSettingChanged);
    m_followedSettings = settings;
}

void GUIBuilder::addPropertyMenu(QWidget *target, const QDomElement &element)
{
    EnvironmentSettings *settings = environmentSettings();
    if (PropertyValue *value = settings ? settings->findSetting(element.attribute(QStringLiteral("key"))) : nullptr)
        addPropertyMenu(target, value, element.attribute(QStringLiteral("title")));
}

void GUIBuilder::addPropertyMenu(QWidget *target, PropertyValue *value, const QString &title)
{
    const PropertyClass *type = value ? value->propertyClass() : nullptr;
    if (!type)
        return;
    auto *menu = qobject_cast<QMenu *>(target);
    const int kind = type->type();
    if (kind == PropertyClass::Boolean && title.isEmpty()) {
        if (!menu)
            return;
        QAction *item = menu->addAction(type->shortText());
        item->setCheckable(true);
        item->setChecked(value->toBool());
        auto *object = dynamic_cast<QObject *>(value);
        m_propertyItems.push_back({item, menu, value, object, object != nullptr});
        connect(menu, &QObject::destroyed, this, &GUIBuilder::menuDestroyed, Qt::UniqueConnection);
        connect(item, &QAction::triggered, this, &GUIBuilder::booleanPropertyToggled);
        connect(menu, &QMenu::hovered, this, &GUIBuilder::menuStatusText, Qt::UniqueConnection);
        followSettings();
    } else if (kind == PropertyClass::Enumeration || kind == PropertyClass::Boolean) {
        QActionGroup *choices = value->actionGroup();
        if (!choices)
            return;
        if (!title.isEmpty())
            addMenuTitle(target, title);
        target->addActions(choices->actions());
    } else if (kind == PropertyClass::IntegerRange) {
        if (!menu)
            return;
        MenuTitle *label = title.isEmpty() ? nullptr : makeMenuTitle(menu, title);
        auto *strip = new KestSlider(menu);
        strip->setMargin(2);
        QSlider *slider = strip->slider();
        slider->setMinimumSize(100, 20);
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(type->minimum(), type->maximum());
        slider->setPageStep(5);
        {
            const QSignalBlocker blocker(slider);
            slider->setValue(value->toInt());
        }
        strip->increaseButton()->setToolTip(QStringLiteral("More threads (better performance)"));
        strip->decreaseButton()->setToolTip(QStringLiteral("Fewer threads (better response)"));
        connect(slider, &QSlider::valueChanged, this, &GUIBuilder::sliderValueChanged);
        appendWidgetItem(menu, strip);
        auto *object = dynamic_cast<QObject *>(value);
        m_sliders.push_back({slider, label, value, object, object != nullptr});
        if (label)
            label->setValueText(QString::number(value->toInt()));
        followSettings();
    }
}

void GUIBuilder::addMenuTitle(QWidget *target, const QString &title)
{
    if (auto *menu = qobject_cast<QMenu *>(target); menu && !title.isEmpty())
        makeMenuTitle(menu, title);
}

void GUIBuilder::addTemplate(QWidget *target, const QDomElement &element)
{
    auto *menu = qobject_cast<KestPopupMenu *>(target);
    QString name = element.attribute(QStringLiteral("name"));
    QString expansion;
    QString key;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString data = child.firstChild().toCharacterData().data();
        if (child.tagName() == QLatin1String("expansion"))
            expansion = data;
        else if (child.tagName() == QLatin1String("key"))
            key = data.simplified();
    }
    if (name.isEmpty())
        name = QString(expansion).replace(QLatin1String("\\n"), QLatin1String(" ")).replace(u'|', QChar(0x2026)).simplified();
    if (menu) {
        QString text = QString(name).replace(u'&', QLatin1String("&&"));
        if (!key.isEmpty())
            text += QChar(0x21E5) + key;
        QAction *item = menu->addAction(text);
        item->setData(withLineBreaks(expansion));
        connect(item, &QAction::triggered, this, &GUIBuilder::templateSelected);
    }
    m_templates.append({key, name, withLineBreaks(expansion)});
}

void GUIBuilder::booleanPropertyToggled()
{
    auto *item = qobject_cast<QAction *>(sender());
    for (const PropertyItem &entry : m_propertyItems) {
        if (entry.item == item && entry.alive()) {
            // The settings report the change, which sets every item of the setting.
            entry.value->setValue(!entry.value->toBool());
            return;
        }
    }
}

void GUIBuilder::environmentSettingChanged(const QString &key)
{
    std::erase_if(m_propertyItems, [](const PropertyItem &entry) { return !entry.alive(); });
    for (const PropertyItem &entry : m_propertyItems)
        if (entry.value->propertyClass()->name() == key)
            entry.item->setChecked(entry.value->toBool());
    std::erase_if(m_sliders, [](const SliderItem &entry) { return !entry.alive(); });
    // Copied: setting a slider's value may change settings, which comes back here.
    const std::vector<SliderItem> sliders = m_sliders;
    for (const SliderItem &entry : sliders)
        setSliderValue(entry.slider, entry.value->toInt());
}

void GUIBuilder::menuDestroyed(QObject *)
{
    // The menu is no QMenu any more while it signals its end, so it is not compared (that would
    // take its guard's pointer as one); its guard clears once the signal is over.
    auto dropEnded = [this] {
        std::erase_if(m_propertyItems, [](const PropertyItem &entry) { return entry.menu.isNull(); });
    };
    dropEnded();
    QTimer::singleShot(0, this, dropEnded);
}

void GUIBuilder::sliderValueChanged(int value)
{
    setSliderValue(qobject_cast<QSlider *>(sender()), value);
}

void GUIBuilder::setSliderValue(QSlider *slider, int value)
{
    if (!slider)
        return;
    for (const SliderItem &entry : m_sliders) {
        if (entry.slider != slider)
            continue;
        {
            const QSignalBlocker blocker(slider);
            slider->setValue(value);
        }
        // Stored only when it differs, so the change signal does not come round again.
        if (entry.alive() && entry.value->toInt() != slider->value())
            entry.value->setValue(slider->value());
        if (entry.title)
            entry.title->setValueText(QString::number(slider->value()));
        return;
    }
}

void GUIBuilder::menuStatusText(QAction *item)
{
    for (const PropertyItem &entry : m_propertyItems) {
        if (entry.item != item || !entry.alive() || !m_mainWindow)
            continue;
        if (auto *bar = m_mainWindow->findChild<QStatusBar *>())
            bar->showMessage(entry.value->propertyClass()->description());
        return;
    }
}

void GUIBuilder::templateSelected()
{
    auto *item = qobject_cast<QAction *>(sender());
    if (item && templateInserter())
        templateInserter()(item->data().toString());
}
