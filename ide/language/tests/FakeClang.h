// A ClangInterface with canned answers for the codec and command tests: it records what the
// commands hand it and gives back as many records as a test asks for.
#pragma once

#include "ide/language/ClangInterface.h"

#include <vector>

class FakeClang : public ClangInterface {
public:
    // What the last calls received.
    uint32_t lastUnit = 0;
    QStringList lastArguments;
    std::vector<QByteArray> lastUnsavedNames, lastUnsavedContents;
    bool lastDetailed = false, lastSkip = false;
    QString lastFile, lastPrefix, lastUsr;
    int lastLine = 0, lastColumn = 0;
    bool lastAcceptAll = false, lastMacros = false;
    int calls = 0;

    // How many records each collect operation yields, and how long their texts are.
    int recordCount = 2;
    int textLength = 3;

    bool isBusy() override { return false; }
    uint32_t parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *unsaved, int count, const QStringList &args,
                                  bool detailed, bool skip) override
    {
        ++calls;
        lastUnit = unit;
        lastArguments = args;
        lastUnsavedNames.clear();
        lastUnsavedContents.clear();
        for (int i = 0; i < count; ++i) {
            lastUnsavedNames.emplace_back(unsaved[i].Filename);
            lastUnsavedContents.emplace_back(unsaved[i].Contents, qsizetype(unsaved[i].Length));
        }
        lastDetailed = detailed;
        lastSkip = skip;
        return unit ? unit : 77;
    }
    int collectDiagnostics(uint32_t unit) override
    {
        ++calls;
        lastUnit = unit;
        m_position = 0;
        return recordCount;
    }
    const DiagnosticRecord *nextDiagnostic() override
    {
        if (m_position >= recordCount)
            return nullptr;
        m_diagnostic = {text('d'), m_position + 1, 2, text('m'), 3};
        ++m_position;
        return &m_diagnostic;
    }
    void disposeTranslationUnit(uint32_t unit) override
    {
        ++calls;
        lastUnit = unit;
    }
    ClangCursor cursorAt(uint32_t unit, const QString &file, int line, int column) override
    {
        ++calls;
        lastUnit = unit;
        lastFile = file;
        lastLine = line;
        lastColumn = column;
        return cursor(static_cast<uint32_t>(line));
    }
    QString cursorLocation(const ClangCursor &c, int &line, int &column) override
    {
        ++calls;
        line = static_cast<int>(c.words[2]);
        column = 9;
        return text('l');
    }
    void startCodeCompletion(uint32_t unit, const QString &file, int line, int column, const ClangUnsavedFile *,
                             int, const QString &prefix, bool acceptAll, bool macros) override
    {
        ++calls;
        lastUnit = unit;
        lastFile = file;
        lastLine = line;
        lastColumn = column;
        lastPrefix = prefix;
        lastAcceptAll = acceptAll;
        lastMacros = macros;
        m_position = 0;
    }
    bool completionPending() override { return false; }
    bool hasCompletions() override
    {
        m_position = 0;
        return recordCount > 0;
    }
    bool nextCompletion(QString &typed, QString &insert, QStringList &chunks, int &parameter, int &kind) override
    {
        if (m_position >= recordCount)
            return false;
        typed = text('t');
        insert = text('i');
        chunks = QStringList{text('a'), text('b')};
        parameter = -1;
        kind = 8;
        ++m_position;
        return true;
    }
    int findFunctionDefinition(uint32_t unit, ClangCursor &c) override
    {
        ++calls;
        lastUnit = unit;
        c.words[4] = 99;
        return 1;
    }
    void collectReferences(uint32_t unit, const QString &usr) override
    {
        ++calls;
        lastUnit = unit;
        lastUsr = usr;
        m_position = 0;
    }
    void collectInclusions(uint32_t unit) override
    {
        ++calls;
        lastUnit = unit;
        m_position = 0;
    }
    const LocationRecord *nextLocation() override
    {
        if (m_position >= recordCount)
            return nullptr;
        m_location = {text('f'), m_position + 1, 4};
        ++m_position;
        return &m_location;
    }
    void collectDeclarations(uint32_t unit, bool) override
    {
        ++calls;
        lastUnit = unit;
        m_position = 0;
    }
    const DeclarationRecord *nextDeclaration() override
    {
        if (m_position >= recordCount)
            return nullptr;
        m_declaration = {text('u'), text('n'), text('f'), m_position + 1, 5, 1, 8};
        ++m_position;
        return &m_declaration;
    }
    void collectSkippedRanges(uint32_t unit, const QString &file) override
    {
        ++calls;
        lastUnit = unit;
        lastFile = file;
        m_position = 0;
    }
    bool nextSkippedRange(int &first, int &last) override
    {
        if (m_position >= recordCount)
            return false;
        first = m_position * 10;
        last = first + 2;
        ++m_position;
        return true;
    }
    QString cursorDescription(uint32_t unit, const ClangCursor &) override
    {
        ++calls;
        lastUnit = unit;
        return text('x');
    }
    ClangCursor cursorReferenced(const ClangCursor &c) override { return cursor(c.words[2] + 1); }
    QString cursorUSR(const ClangCursor &) override { return text('u'); }
    QString cursorSpelling(const ClangCursor &) override { return QString::fromUtf8("spélling"); }
    int isNullCursor(const ClangCursor &c) override { return c.words[2] == 0; }
    int equalCursors(const ClangCursor &a, const ClangCursor &b) override { return a == b; }
    ClangCursor cursorDefinition(const ClangCursor &c) override { return cursor(c.words[2] + 2); }

private:
    static ClangCursor cursor(uint32_t id)
    {
        ClangCursor c;
        c.words[0] = 8;
        c.words[2] = id;
        return c;
    }
    QString text(char fill) const { return QString(textLength, QLatin1Char(fill)); }

    int m_position = 0;
    DiagnosticRecord m_diagnostic;
    LocationRecord m_location;
    DeclarationRecord m_declaration;
};
