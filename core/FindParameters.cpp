#include "core/FindParameters.h"

#include "core/SearchPattern.h"

SearchRegExp FindParameters::toRegExp() const
{
    return makeSearchRegExp(findText, *this);
}

QString FindParameters::describe() const
{
    static const struct {
        quint32 bit;
        const char *text;
    } parts[] = {{MatchCase, ", match case"}, {WholeWord, ", whole word"}, {Regexp, ", regexp"},
                 {Dependencies, ", dependencies"}};
    QString text;
    for (const auto &part : parts)
        if (flags & part.bit)
            text += QLatin1String(part.text);
    return text.mid(2);
}
