// A ClangInterface that answers from a script: completion results, a number of polls that the
// request stays pending, function definitions and skipped ranges, and what it was asked.
#pragma once

#include "ide/language/ClangInterface.h"

#include <QList>

#include <vector>

class ScriptedClang : public ClangInterface {
public:
    struct Result {
        QString typedText, insertText;
        QStringList chunks;
        int currentParameter = -1;
        int kind = 0;
    };

    std::vector<Result> results;
    std::vector<DeclarationRecord> definitions;
    std::vector<std::pair<int, int>> skipped;
    int pendingPolls = 0;
    bool busy = false;
    bool failParse = false;
    uint32_t nextUnit = 5;
    // What it was asked.
    int parses = 0, completionsStarted = 0, pendingAsked = 0;
    uint32_t lastReparsed = 0;
    QList<uint32_t> disposed;
    QStringList lastArguments;
    QString lastPrefix;
    int lastLine = 0, lastColumn = 0;
    bool lastAcceptAll = false, lastMacros = false;

    bool isBusy() override { return busy; }
    uint32_t parseTranslationUnit(uint32_t unit, const ClangUnsavedFile *, int, const QStringList &arguments, bool,
                                  bool) override
    {
        ++parses;
        lastReparsed = unit;
        lastArguments = arguments;
        if (failParse)
            return 0;
        return unit ? unit : nextUnit++;
    }
    int collectDiagnostics(uint32_t) override { return 0; }
    const DiagnosticRecord *nextDiagnostic() override { return nullptr; }
    void disposeTranslationUnit(uint32_t unit) override { disposed.append(unit); }
    ClangCursor cursorAt(uint32_t, const QString &, int, int) override { return {}; }
    QString cursorLocation(const ClangCursor &, int &line, int &column) override
    {
        line = column = 0;
        return QString();
    }
    void startCodeCompletion(uint32_t, const QString &, int line, int column, const ClangUnsavedFile *, int,
                             const QString &prefix, bool acceptAll, bool macros) override
    {
        ++completionsStarted;
        lastLine = line;
        lastColumn = column;
        lastPrefix = prefix;
        lastAcceptAll = acceptAll;
        lastMacros = macros;
        position_ = 0;
    }
    bool completionPending() override
    {
        ++pendingAsked;
        if (pendingPolls > 0) {
            --pendingPolls;
            return true;
        }
        return false;
    }
    bool hasCompletions() override
    {
        position_ = 0;
        return !results.empty();
    }
    bool nextCompletion(QString &typed, QString &insert, QStringList &chunks, int &current, int &kind) override
    {
        if (position_ >= results.size())
            return false;
        const Result &r = results[position_++];
        typed = r.typedText;
        insert = r.insertText;
        chunks = r.chunks;
        current = r.currentParameter;
        kind = r.kind;
        return true;
    }
    int findFunctionDefinition(uint32_t, ClangCursor &) override { return 0; }
    void collectReferences(uint32_t, const QString &) override {}
    void collectInclusions(uint32_t) override {}
    const LocationRecord *nextLocation() override { return nullptr; }
    void collectDeclarations(uint32_t, bool) override { declaration_ = 0; }
    const DeclarationRecord *nextDeclaration() override
    {
        return declaration_ < definitions.size() ? &definitions[declaration_++] : nullptr;
    }
    void collectSkippedRanges(uint32_t, const QString &) override { skip_ = 0; }
    bool nextSkippedRange(int &first, int &last) override
    {
        if (skip_ >= skipped.size())
            return false;
        first = skipped[skip_].first;
        last = skipped[skip_].second;
        ++skip_;
        return true;
    }
    QString cursorDescription(uint32_t, const ClangCursor &) override { return QString(); }
    ClangCursor cursorReferenced(const ClangCursor &c) override { return c; }
    QString cursorUSR(const ClangCursor &) override { return QString(); }
    QString cursorSpelling(const ClangCursor &) override { return QString(); }
    int isNullCursor(const ClangCursor &c) override { return c == ClangCursor{}; }
    int equalCursors(const ClangCursor &a, const ClangCursor &b) override { return a == b; }
    ClangCursor cursorDefinition(const ClangCursor &) override { return {}; }

private:
    size_t position_ = 0;
    size_t declaration_ = 0;
    size_t skip_ = 0;
};
