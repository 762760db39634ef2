// One list of flag colour names, so the catalogue and the painters can never disagree on
// the spelling or the order.
#include "properties/FlagColors.h"

QStringList flagColorNames()
{
    static const QStringList names{
        QStringLiteral("Red"),         QStringLiteral("Orange"),      QStringLiteral("Peach"),
        QStringLiteral("Yellow"),      QStringLiteral("Green"),       QStringLiteral("Teal"),
        QStringLiteral("Olive"),       QStringLiteral("Blue"),        QStringLiteral("Purple"),
        QStringLiteral("Maroon"),      QStringLiteral("Steel"),       QStringLiteral("Dark Steel"),
        QStringLiteral("Gray"),        QStringLiteral("Dark Gray"),   QStringLiteral("Charcoal"),
        QStringLiteral("Dark Red"),    QStringLiteral("Dark Orange"), QStringLiteral("Dark Peach"),
        QStringLiteral("Dark Yellow"), QStringLiteral("Dark Green"),  QStringLiteral("Dark Teal"),
        QStringLiteral("Dark Olive"),  QStringLiteral("Dark Blue"),   QStringLiteral("Dark Purple"),
        QStringLiteral("Dark Maroon"),
    };
    return names;
}
