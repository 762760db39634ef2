// The IDE's own reader of C and C++ declarations: classes, structs and unions, namespaces,
// typedefs, enumerations, variables, functions and methods, with every body skipped by
// counting brackets. It fills a SourceBrowserDatabase and reports to an event sink; nothing
// in the input stops it.
#pragma once

#include "ide/language/sourcebrowser/SourceBrowserLexer.h"
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class LineSource;
class SourceBrowserEventInterface;

class SourceBrowserCParser : public SourceBrowserLineIterator {
public:
    // Bodies nested deeper than this are skipped whole instead of being read.
    static constexpr int kMaxDepth = 256;

    SourceBrowserCParser(SourceBrowserDatabase *database, SourceBrowserEventInterface *sink);
    ~SourceBrowserCParser() override;

    bool parse(const QString &fileName, const QStringList &markerWords = {});
    void reset();

    const QString &overview() const { return overview_; }
    const SourceBrowserFileStats &counters() const { return counters_; }

protected:
    virtual void status(const QString &text) { (void)text; }
    virtual void error(const QString &fileName, int line, const QString &message)
    {
        (void)fileName; (void)line; (void)message;
    }
    virtual void finished() {}

private:
    // Token level.
    void nextToken();
    bool skipGroup();
    void skipToCloseParen();
    bool isSpecifierToken() const;
    bool isDeclaratorEnd() const;
    const QString &wordText() const;
    int tokenLine() const;
    bool commentPrecedesDeclaration(const SourceBrowserObject *symbol) const;
    bool commentPrecedesDefinition(const SourceBrowserObject *symbol) const;
    void attachComment(SourceBrowserObject *symbol) const;
    void pushToken(int code, const QString &text);
    SourceBrowserToken popToken();
    const SourceBrowserToken *lastToken() const;
    QString tokenText(const SourceBrowserToken &token) const;

    // Scopes.
    void parseTopLevel();
    bool parseScopeItem(SourceBrowserContainer *scope);
    void parseClassDefinition(SourceBrowserContainer *scope);
    std::unique_ptr<SourceBrowserContainer> parseClassHead();
    void parseBaseList(SourceBrowserContainer *cls);
    QString parseTemplateArguments();
    void parseClassBody(SourceBrowserContainer *cls);
    bool parseMember(SourceBrowserContainer *cls);
    std::unique_ptr<SourceBrowserMethod> parseVirtualMethod();
    void parseNamespace(SourceBrowserContainer *scope);
    void parseSpecifier(SourceBrowserContainer *scope);
    SourceBrowserContainer *parseTypedefStruct(SourceBrowserContainer *scope);
    SourceBrowserContainer *parseStructBody(SourceBrowserContainer *scope);
    void parseStructMembers(SourceBrowserContainer *container);
    std::unique_ptr<SourceBrowserEnum> parseEnum();

    // Declarations.
    void parseDeclaration(SourceBrowserContainer *scope);
    std::unique_ptr<SourceBrowserVariable> parseVariable(bool parameter, int kind);
    void finishVariable(SourceBrowserVariable *variable, bool parameter);
    void parseDeclarator(SourceBrowserVariable *variable);
    QString takeTypePrefix();
    void parseVariableList(SourceBrowserContainer *scope);
    void parseFunction(SourceBrowserMethod *method, bool isOperator, const QString &owner);
    void parseParameters(SourceBrowserMethod *method);
    void parseQualifiedDefinition(bool isOperator, SourceBrowserContainer *scope);
    QString popFunctionName(bool isOperator);

    // Counts nesting of scopes being read; past kMaxDepth bodies are skipped as groups.
    struct DepthGuard;

    SourceBrowserDatabase *database_;
    std::unique_ptr<SourceBrowserLexer> lexer_;
    int token_ = -1;
    QString fileName_;
    int access_ = 0;
    SourceBrowserTokenStack stack_;
    bool static_ = false;
    int declarationLine_ = -1;
    SourceBrowserEventInterface *sink_;
    std::unique_ptr<SourceBrowserEventInterface> ownSink_;
    SourceBrowserFileStats counters_;
    QString overview_;
    int depth_ = 0;
};

// The parser over the lines of an open editor or a file on disk.
class DocGenSourceBrowserCParser : public SourceBrowserCParser {
public:
    DocGenSourceBrowserCParser(LineSource &lines, SourceBrowserDatabase *database,
                               SourceBrowserEventInterface *sink);
    bool readLine(QString &line) override;

private:
    LineSource &lines_;
};
