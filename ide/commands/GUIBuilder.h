// The one reader of the user-interface description (kest.xml): the preprocessed document, the
// texts and keys of its message and key schemes, its "Office 2007" colour scheme, and the
// process-wide name dictionary through which the description reaches commands and widgets.
// The same object turns definitions into menus, toolbars, strips and ribbon panels.
#pragma once

#include "kit/KitColorScheme.h"
#include "properties/XmlPP.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FluentRibbon;
class KestAction;
class GUIStringProvider;
class InternalToolHost;
class MenuTitle;
class PropertyValue;
class QAction;
class QMenu;
class QSlider;
class WebSearchTool;

// A code template of the description: the text typed to call it, its menu text and what it
// inserts (real line breaks; its first "|" marks where the caret goes).
struct TemplateItem {
    QString key;
    QString name;
    QString text;
};

class GUIBuilder : public QObject, public KitColorScheme {
    Q_OBJECT
public:
    // The first builder made becomes the global one, the string provider of the property
    // classes and the kit's colour scheme; it gives all three up when destroyed.
    GUIBuilder();
    ~GUIBuilder() override;

    // Reads the description; false when it cannot be opened or is not well-formed XML
    // (the parser's message is not passed on).
    bool load(const QString &path);

    // The text stored under "name.field"; a null string for a key the schemes lack.
    QString text(const QString &key) const;
    bool hasText(const QString &key) const { return m_texts.contains(key); }
    // Adds or replaces a text (the search providers add theirs after loading).
    void setText(const QString &key, const QString &text) { m_texts.insert(key, text); }
    const QHash<QString, QString> &texts() const { return m_texts; }

    // The description; a caller given it to change forgets the index of the definitions.
    QDomDocument &document()
    {
        m_definitions.reset();
        return m_preprocessor.document();
    }
    const QDomDocument &document() const { return m_preprocessor.document(); }
    // The first element in document order (depth first) whose tag begins with "define" and
    // whose name is `name`, searched from `start` and its following siblings; null when none.
    QDomElement findDefinition(const QDomNode &start, const QString &name) const;
    QDomElement findDefinition(const QString &name) const;
    // The names of every element with the tag, in document order (empty names left out).
    QStringList definitionNames(const QString &tag) const;
    QStringList toolbarNames() const { return definitionNames(QStringLiteral("definetoolbar")); }
    // The `item` of a command inside a definemenu, menu or definemenubar; a null node when none.
    QDomNode findMenuItem(const QDomNode &parent, const QString &name) const;
    // One web-search command per provider `item` of every `searchproviders` element, appended
    // to `tools`; each item's texts are stored first, so the command finds them by its name.
    void loadSearchProviders(InternalToolHost *host, QObject *parent,
                             std::vector<std::unique_ptr<WebSearchTool>> &tools);

    // KitColorScheme: the colour map and the class and element entries of the scheme.
    QColor color(const QString &name) const override;
    QDomElement classEntry(const QString &className) const override;
    QDomElement elementEntry(const QString &objectName) const override;

    // The name dictionary. An object is entered under its object name up to the first ':'.
    // The entry made last under a name is the one found; entries of destroyed objects drop out.
    static void registerObject(QObject *object);
    static void registerObjectAs(QObject *object, const QString &name);
    static QObject *findObject(const QString &name);
    // The command entered under the name; null when there is none or the entry is no command.
    static KestAction *findCommand(const QString &name);
    // Removes every entry (tests start from an empty dictionary).
    static void clearDictionary();

    // Building (the main window supplies the ribbon and the owner of multi-commands).
    void setRibbon(FluentRibbon *ribbon);
    FluentRibbon *ribbon() const { return m_ribbonGuard ? m_ribbon : nullptr; }
    void setMainWindow(QWidget *window) { m_mainWindow = window; }
    QWidget *mainWindow() const { return m_mainWindow; }
    // Fills the target from the definition; true when the definition exists. Remembers whether
    // the target is a menu bar (the menu-parent map is filled only then).
    bool build(QWidget *target, const QString &name);
    bool populate(QWidget *target, const QString &name);
    void iterateAndPopulate(QWidget *target, const QDomNode &first);
    // Where each submenu and command of the menu bar was put; the last entry wins.
    QObject *menuParent(QObject *object) const;

    // Setting menus and code templates (GUIBuilderSettingMenus.cpp). A setting in a popup menu:
    // a check item for a switch without a title, the setting's choices for an enumeration or a
    // titled switch, a slider (with an optional title) for a number range; anything else adds
    // nothing. The items follow the setting for as long as their menu lives.
    void addPropertyMenu(QWidget *menu, PropertyValue *value, const QString &title);
    void addMenuTitle(QWidget *menu, const QString &title);
    // Every template the description holds, in its order; the editor's completion reads them.
    const QList<TemplateItem> &templates() const { return m_templates; }
    // How a chosen template reaches the active code editor (the main window installs it);
    // without one, or without an editor, choosing a template does nothing.
    using TemplateInserter = std::function<void(const QString &expansion)>;
    static void setTemplateInserter(TemplateInserter inserter);
    static const TemplateInserter &templateInserter();

protected:
    // The `property` and `template` elements of a definition.
    virtual void addPropertyMenu(QWidget *target, const QDomElement &element);
    virtual void addTemplate(QWidget *target, const QDomElement &element);

private slots:
    void booleanPropertyToggled();
    void environmentSettingChanged(const QString &key);
    void menuDestroyed(QObject *menu);
    void sliderValueChanged(int value);
    void menuStatusText(QAction *item);
    void templateSelected();

private:
    void buildMenu(QWidget *target, const QDomElement &element);
    void buildDropdown(QWidget *target, const QDomElement &element);
    void buildItem(QWidget *target, const QDomElement &element);
    void recordMenuParent(QObject *object, QWidget *target);
    void setSliderValue(QSlider *slider, int value);
    void followSettings();

    // The setting items of menus. Items, menus, sliders and titles die with their menus; the
    // guards let the entries drop out instead of pointing at them.
    struct PropertyItem {
        QPointer<QAction> item;
        QPointer<QMenu> menu;
        PropertyValue *value = nullptr;
        QPointer<QObject> valueGuard;  // the value itself when it is an object
        bool guarded = false;
        bool alive() const { return !item.isNull() && !menu.isNull() && (!guarded || !valueGuard.isNull()); }
    };
    struct SliderItem {
        QPointer<QSlider> slider;
        QPointer<MenuTitle> title;
        PropertyValue *value = nullptr;
        QPointer<QObject> valueGuard;
        bool guarded = false;
        bool alive() const { return !slider.isNull() && (!guarded || !valueGuard.isNull()); }
    };
    std::vector<PropertyItem> m_propertyItems;
    std::vector<SliderItem> m_sliders;
    QList<TemplateItem> m_templates;
    // The settings object whose changes the items follow.
    QPointer<QObject> m_followedSettings;

    mutable XmlPP m_preprocessor;
    DomColorScheme m_scheme;
    QHash<QString, QString> m_texts;
    // The first definition of each name in the whole document, made by the first look-up after
    // a load: a build looks up hundreds of names, each a walk of the document without it.
    mutable std::unique_ptr<QHash<QString, QDomElement>> m_definitions;
    std::unique_ptr<GUIStringProvider> m_stringProvider;
    FluentRibbon *m_ribbon = nullptr;
    QPointer<QWidget> m_ribbonGuard;
    QPointer<QWidget> m_mainWindow;
    bool m_menuBarBuild = false;
    QHash<QObject *, QPointer<QObject>> m_menuParents;
};

// The builder made at start-up, or null.
GUIBuilder *guiBuilder();
// A builder's text, or a null string when there is no builder.
QString guiText(const QString &key);

// The menu path of a command: every menu caption (ampersands removed), " > ", then the
// command's text. A null string, with a debug message, when it cannot be worked out.
QString actionMenuPath(const QString &name);

// Sends the toolkit's warnings and debug messages, the only report of faults in the
// description, to "kest-ui.log" in the user directory, or to standard error when
// TARVEX_UI_DEBUG is set. Returns the log file's path (empty for standard error).
QString installUserInterfaceMessageLog();
