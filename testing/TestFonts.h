// The fixed-pitch face the widget tests measure with, whatever face the machine's fontconfig
// prefers for "Monospace" (the editors' first family that resolves): a preferred face without
// fixed-pitch metrics or with fractional advances would move every computed click position.
// The face is the one the suite's own packages install (fonts-dejavu-core). Call it once the
// application exists, before the first widget.
#pragma once

#include <QFont>
#include <QString>

inline void chooseTestFonts()
{
    QFont::insertSubstitution(QStringLiteral("Monospace"), QStringLiteral("DejaVu Sans Mono"));
}
