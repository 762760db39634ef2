// The "Groups" popup of the registers window: one slider per register group, the CPU groups
// first, then the peripheral groups sorted by name stem and number and cut into sections of
// related names, laid out in columns of at most 24.
#pragma once

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QScrollArea>
#include <QWidget>

class CheckSlider;
class QScrollArea;
class QVBoxLayout;

// The name without its trailing decimal digits.
QString groupNameStem(const QString &name);
// By stem, and within a stem by trailing number (PORT1, PORT2, PORT10).
void sortGroupNames(QStringList &names);
// Runs of related names of a sorted list.
QList<QStringList> sectionGroupNames(const QStringList &sorted);

class RegisterGroupChooser : public QObject {
    Q_OBJECT
public:
    static constexpr int columnLimit = 24;

    explicit RegisterGroupChooser(QObject *parent = nullptr) : QObject(parent) {}

    // Builds the popup's content (owned by `parent`) from the two families of groups.
    QWidget *rebuild(QWidget *parent, const QStringList &cpuGroups, const QStringList &peripheralGroups);
    // The scroll view's minimum size follows its content, cut to the screen.
    void size();

    CheckSlider *slider(const QString &group) const { return sliders.value(group); }
    const QMap<QString, CheckSlider *> &sliderMap() const { return sliders; }
    QScrollArea *scrollView() const { return scroll; }
    // The widgets of the row in order: columns and vertical separators, for tests.
    QList<QWidget *> rowWidgets() const;
    // The group names of each column, in order.
    QList<QStringList> columns() const;

signals:
    void sliderClicked(const QString &group);

private:
    QMap<QString, CheckSlider *> sliders;
    QPointer<QScrollArea> scroll;
    QPointer<QWidget> content;
};
