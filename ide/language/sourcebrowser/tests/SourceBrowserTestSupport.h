// Parses text held in memory and records the events, for the source-browser tests.
#pragma once

#include "ide/language/sourcebrowser/SourceBrowserCParser.h"
#include "ide/language/sourcebrowser/SourceBrowserEventInterface.h"

#include <QStringList>

class RecordingSink : public SourceBrowserEventInterface {
public:
    void directive(const QString &text, int line) override
    {
        events << QStringLiteral("directive(%1,%2)").arg(text).arg(line);
    }
    void commentMarker(const QString &word, int line) override
    {
        events << QStringLiteral("marker(%1,%2)").arg(word).arg(line);
    }
    void beginItem(int kind, const QString &name, const QString &text, const QString &owner,
                   int line) override
    {
        events << QStringLiteral("begin(%1,%2,%3,%4,%5)").arg(kind).arg(name, text, owner).arg(line);
    }
    void endItem() override { events << QStringLiteral("end"); }
    void item(int kind, const QString &name, const QString &text, int line) override
    {
        events << QStringLiteral("item(%1,%2,%3,%4)").arg(kind).arg(name, text).arg(line);
    }
    bool accessLabel(int access, int line) override
    {
        events << QStringLiteral("access(%1,%2)").arg(access).arg(line);
        return false;
    }
    QStringList events;
};

class TextParser : public SourceBrowserCParser {
public:
    TextParser(SourceBrowserDatabase *database, SourceBrowserEventInterface *sink)
        : SourceBrowserCParser(database, sink)
    {
    }
    bool parseText(const QString &text, const QString &fileName = QStringLiteral("src/main.c"),
                   const QStringList &markers = {})
    {
        lines_ = text.split(QLatin1Char('\n'));
        if (text.endsWith(QLatin1Char('\n')))
            lines_.removeLast();
        next_ = 0;
        return parse(fileName, markers);
    }
    bool readLine(QString &line) override
    {
        if (next_ >= lines_.size())
            return false;
        line = lines_.at(next_++);
        return true;
    }
    QStringList errors;
    QString lastStatus;

protected:
    void error(const QString &file, int line, const QString &message) override
    {
        errors << QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
    }
    void status(const QString &text) override { lastStatus = text; }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};
