// A list row that carries live editors over its second column: a flat line edit, a small flat
// button, or both, and the popup choosers they open (a drop-down list of values, or a searchable
// target chooser). The view shows the editors of one row at a time (KestListView::
// updateAdornments); this base makes, places and removes the widgets and runs the popups, and a
// subclass decides which editors a row gets and what a chosen value means.
#pragma once

#include "kit/KestListViewItem.h"
#include "kit/KitHost.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class KestLineEdit;
class KestListBox;
class PropertyClass;
class QToolButton;

class AdornedListViewItem : public QObject, public KestListViewItem {
    Q_OBJECT
public:
    explicit AdornedListViewItem(QTreeWidgetItem *parent);
    AdornedListViewItem(QTreeWidgetItem *parent, QTreeWidgetItem *after);
    explicit AdornedListViewItem(QTreeWidget *parent);
    AdornedListViewItem(QTreeWidget *parent, QTreeWidgetItem *after);
    ~AdornedListViewItem() override;

    virtual void addAdornments();
    virtual void removeAdornments();
    virtual void focusEditor();
    virtual void showChoiceList(const QStringList &choices, int current);
    virtual void showTargetChoice(const PropertyClass *property, const QString &filter);
    virtual void addDropDownButton();
    virtual void addLineEdit();
    virtual void addEditButton();
    virtual void addLineEditWithButton();
    // Puts the editor and the button over column 1 of the row and shows them.
    virtual void placeAdornments();
    // After the view scrolled or changed its layout: the editor and the button go with the row,
    // and out of sight while the row is outside the view.
    void followRow();

    // Closes the drop-down list / the target chooser and releases the button.
    void removeEditor();
    void removeChoicePopup();

    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QToolButton *editButton() const;
    KestLineEdit *editor() const;
    KestListBox *choiceList() const;
    QWidget *choicePopup() const;
    // The value last taken from a popup; what setValue() reads.
    QString chosenValue() const { return m_chosenValue; }

    // The target chooser is a tool window's widget: the IDE installs its maker on the kit's
    // host of the view (KitHost::setTargetChoiceFactory).
    using TargetChoiceFactory = KitHost::TargetChoiceFactory;

protected slots:
    // Called when a popup delivers a value (chosenValue()); subclasses take it.
    virtual void setValue();
    // The edit button's action: subclasses open their editing dialog or a popup.
    virtual void editProperty();

private slots:
    void chooseValue(const QString &value);

private:
    QToolButton *makeEditButton(bool dropDown);
    KestLineEdit *makeEditor();
    // The popup's placement: below the row, over column 1.
    QRect popupGeometry(int height) const;
    bool filterPopupEvent(QWidget *popup, QEvent *event);
    void closePopups();

    bool m_entered = false;
    bool m_swallowNextPress = false;
    quint64 m_swallowTimestamp = 0;
    QPointer<QToolButton> m_editButton;
    QPointer<KestLineEdit> m_editor;
    QPointer<KestListBox> m_choiceList;
    QPointer<QWidget> m_choicePopup;
    QString m_chosenValue;
};
