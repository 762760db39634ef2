// What the kit needs from the main window that hosts it: the current perspective, whether a
// layout is being restored, the icon every dialog shares and the external browser. The shell
// window is the host of the widgets and dialogs it parents; a widget finds its host through its
// parent chain (or, for a dialog without a parent, among the top-level windows). Without a
// host the kit answers with neutral values.
#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FindInterface;
class PathField;
class PropertyValue;
class QDialog;
class QWidget;

class KitHost {
public:
    virtual ~KitHost() = default;
    // The name of the perspective being shown; empty when there is none.
    virtual QString currentPerspective() const = 0;
    virtual QIcon windowIcon() const = 0;
    // Shows the URL in the external web browser; false (after telling the user) when the
    // browser cannot be started.
    virtual bool externalBrowserShowURL(const QString &url) = 0;
    // Activates the main window's back (or forward) command, as its menu entry would; a
    // disabled command does nothing.
    virtual void activateNavigationCommand(bool forward) { (void)forward; }
    // Whether the Control key is down, as the window's application-wide key filter saw it, so
    // a command can tell its shortcut pressed with Control from its menu entry chosen.
    virtual bool controlKeyHeld() const { return false; }

    // Set while the main window restores a layout: tool bars and window groups then write none
    // of their perspective settings.
    bool perspectiveRecordingSuspended() const { return m_recordingSuspended; }
    void setPerspectiveRecordingSuspended(bool suspended) { m_recordingSuspended = suspended; }

    // The makers of editing widgets that live above the kit, which the IDE installs. The target
    // chooser a target row pops up: a popup with a signal selected(const QString &) and a slot
    // filterChoices(const QString &), made from a choice list and a category list; unset, a
    // target row offers none. The page a properties dialog edits a list of settings with;
    // unset, the dialog lists the settings with their values.
    using TargetChoiceFactory =
        std::function<QWidget *(const QStringList &choices, const QStringList &categories, QWidget *parent)>;
    using PropertiesPageFactory = std::function<QWidget *(const QList<PropertyValue *> &values, QWidget *parent)>;
    // The find dialog of the read-only text views (help pages, logs), made on the view's find
    // interface with the view as parent; unset, their find command does nothing.
    using FindDialogFactory = std::function<QDialog *(FindInterface *view, QWidget *parent)>;
    // The dialog that edits a value of a plain type (integers, strings, lists, enumerations,
    // scripts, serial ports); the editors live above the kit. Null for a type it has none for.
    using PropertyEditorFactory = std::function<QDialog *(PropertyValue *value, QWidget *parent)>;
    // The path entry field of a dialog below the tool windows (directory mode, parent, object
    // name); unset, such a dialog has a plain line edit (makePathField, PathField.h).
    using PathFieldFactory = std::function<std::unique_ptr<PathField>(bool, QWidget *, const QString &)>;
    const PathFieldFactory &pathFieldFactory() const { return m_pathFieldFactory; }
    void setPathFieldFactory(PathFieldFactory factory) { m_pathFieldFactory = std::move(factory); }
    const TargetChoiceFactory &targetChoiceFactory() const { return m_targetChoiceFactory; }
    void setTargetChoiceFactory(TargetChoiceFactory factory) { m_targetChoiceFactory = std::move(factory); }
    const PropertiesPageFactory &propertiesPageFactory() const { return m_propertiesPageFactory; }
    void setPropertiesPageFactory(PropertiesPageFactory factory) { m_propertiesPageFactory = std::move(factory); }
    const FindDialogFactory &findDialogFactory() const { return m_findDialogFactory; }
    void setFindDialogFactory(FindDialogFactory factory) { m_findDialogFactory = std::move(factory); }
    const PropertyEditorFactory &propertyEditorFactory() const { return m_propertyEditorFactory; }
    void setPropertyEditorFactory(PropertyEditorFactory factory) { m_propertyEditorFactory = std::move(factory); }

private:
    bool m_recordingSuspended = false;
    TargetChoiceFactory m_targetChoiceFactory;
    PropertiesPageFactory m_propertiesPageFactory;
    FindDialogFactory m_findDialogFactory;
    PropertyEditorFactory m_propertyEditorFactory;
    PathFieldFactory m_pathFieldFactory;
};

class QObject;

// The host of the window the object lives in: the nearest ancestor that is a host, else a
// top-level window that is one (a dialog made without a parent); null when there is none.
KitHost *kitHostOf(const QObject *object);

QString kitCurrentPerspective(const QObject *from);
// The host's back or forward command; nothing without a host.
void kitActivateNavigationCommand(const QObject *from, bool forward);
QIcon kitWindowIcon(const QObject *from);
// Runs the host's find dialog modally on the view's find interface and deletes it when it
// closes; false when the view has no host or the host no find dialog.
bool kitRunFindDialog(QWidget *view, FindInterface *finder);
// The host's flag (see KitHost); false without a host.
bool perspectiveRecordingSuspended(const QObject *from);
// The host's Control key state (see KitHost); false without a host.
bool kitControlKeyHeld(const QObject *from);

// Links in shown text may come from the network; only web and mail links may leave the
// program, since the desktop's opener would also run local files and launchers.
bool isExternalBrowserUrl(const QString &url);
// Hands a web or mail link to the host's browser (or the desktop when there is no host);
// anything else is refused. True when the link was handed on.
bool kitShowExternalUrl(const QObject *from, const QString &url);
