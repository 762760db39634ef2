// A strip of swatch buttons offering the kit's named gradient fills; reports the chosen fill by
// number and by name, "Clear" as fill 0.
#pragma once

#include "kit/KestLinearGradient.h"
#include "kit/WidgetStrip.h"

#include <QStringList>

class QToolButton;

// The 25 named fills in fill-number order (1 to 25), and the 20 of them without the greys.
const QStringList &paletteFillNames();
const QStringList &paletteFillNamesNoGrays();
// The fill number of a name; 0 for an unknown name.
int colorIdForName(const QString &name);

class PaletteStrip : public WidgetStrip {
    Q_OBJECT
public:
    // Kind 1 offers the fills without the greys, 10 per row; any other kind all 25, 5 per row.
    PaletteStrip(QWidget *parent, const QString &name, int kind, bool withClearButton);

    QToolButton *button(const QString &label) const;

signals:
    void selected(KestLinearGradient::Fill fill);
    void selected(const QString &name);

protected slots:
    void clicked();
};
