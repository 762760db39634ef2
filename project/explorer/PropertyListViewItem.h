// One property row of the property grid: the class's short name and the value in the form its
// type shows ("12,345 bytes", "Courier New, 10pt, Bold Italic", "None" in italics), a badge
// that says whether a project value is set here ("modified") or found elsewhere ("inherits"),
// the in-place editors the type gets, and the writing of a new value with the question asked
// before a public configuration is changed.
#pragma once

#include "kit/AdornedListViewItem.h"

#include <QString>

class PropertyListView;
class PropertyValue;

class PropertyListViewItem : public AdornedListViewItem {
    Q_OBJECT
public:
    PropertyListViewItem(QTreeWidgetItem *parent, PropertyValue *value);
    ~PropertyListViewItem() override;

    PropertyValue *propertyValue() const { return m_value; }
    PropertyListView *propertyView() const;
    QString confirmedConfiguration() const { return m_confirmedConfiguration; }

    // The text of column 1 as the type shows it; empty for an empty value.
    QString valueText() const;
    static QString valueText(const PropertyValue *value);
    // "modified", "inherits", "modified;inherits" or empty.
    QString statusText() const;
    // One line per place the value is inherited from, for the description pane.
    QString inheritanceText() const;
    // Whether a project value is stored anywhere along its chain (other values: false).
    bool isSetSomewhere() const;

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;
    int width(const QFontMetrics &metrics, const QTreeWidget *view, int column) const override;
    int compare(const QTreeWidgetItem *other, int column, bool ascending) const override;
    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;
    QPixmap decorationPixmap(int column, int index) const override;
    void addAdornments() override;

    void notifyValueChanged();

public slots:
    void editProperty() override;
    void editPropertyUsingDialog();
    void setValue() override;
    void setValue(const QString &text);
    // Writes the text into the value, asking first when that would create settings in a public
    // configuration; false when the user declined.
    bool setValue(PropertyValue *value, const QString &text);

private:
    PropertyValue *m_value;
    QString m_confirmedConfiguration;
};
