// Restyles widgets from the colour scheme while a look polishes them: palette colours, fonts,
// frame colours, window opacity and background gradients by object name or by class, and the
// hover and pressed gradients the looks paint tool buttons with.
#pragma once

#include "kit/KestLinearGradient.h"

#include <QHash>
#include <QObject>
#include <QPalette>

class QDomElement;
class QWidget;

class StyleCustomizer : public QObject {
    Q_OBJECT
public:
    StyleCustomizer();

    // The entry of the widget's class or, failing that, of its nearest superclass that has one;
    // false when none has.
    bool applyByClass(QWidget *widget);
    // The `element` entry named exactly as the widget; false when there is none.
    bool applyByName(QWidget *widget);
    // A null entry changes nothing.
    void apply(QWidget *widget, const QDomElement &entry);

    // One colour attribute of an entry into one role of every colour group, resolved through
    // the installed scheme; `changed` is set only when a valid colour was stored.
    static void setColorFromAttribute(QPalette &palette, const QDomElement &entry, const QString &attribute,
                                      QPalette::ColorRole role, bool &changed);

    // The gradients an entry gave a widget, or null.
    const KestLinearGradient *backgroundGradient(const QWidget *widget) const;
    const KestLinearGradient *activeGradient(const QWidget *widget) const;
    const KestLinearGradient *pressedGradient(const QWidget *widget) const;
    const KestLinearGradient *onGradient(const QWidget *widget) const;

    // The scheme's name for a toolkit class where the two differ (a tree widget is the
    // description's "QListView"), else the class name itself.
    static QString schemeClassName(const char *className);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void remember(QHash<const QObject *, KestLinearGradient> &map, QWidget *widget,
                  const KestLinearGradient &gradient);
    void forget(QObject *object);
    // Paints the background gradient into a one-pixel column as tall as the widget, unless the
    // widget already has one of that height.
    void refreshBackground(QWidget *widget) const;

    QHash<const QObject *, KestLinearGradient> m_gradient, m_active, m_pressed, m_on;
};
