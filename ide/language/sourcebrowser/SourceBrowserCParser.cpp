// The parse loop and the scopes: file scope, namespaces, class and struct bodies, typedef'd
// structs and enumerations, specifier keywords, and the token level under them.
#include "ide/language/sourcebrowser/SourceBrowserCParser.h"

#include "ide/language/sourcebrowser/SourceBrowserEventInterface.h"
#include "ide/search/LineSource.h"

struct SourceBrowserCParser::DepthGuard {
    explicit DepthGuard(int &depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    int &depth_;
};

SourceBrowserCParser::SourceBrowserCParser(SourceBrowserDatabase *database,
                                           SourceBrowserEventInterface *sink)
    : database_(database), sink_(sink)
{
    if (!sink_) {
        ownSink_ = std::make_unique<SourceBrowserEventInterface>();
        sink_ = ownSink_.get();
    }
    reset();
}

SourceBrowserCParser::~SourceBrowserCParser() = default;

void SourceBrowserCParser::reset()
{
    token_ = -1;
    access_ = 0;
    static_ = false;
    declarationLine_ = -1;
    counters_ = SourceBrowserFileStats();
    if (lexer_)
        lexer_->resetComments();
}

bool SourceBrowserCParser::parse(const QString &fileName, const QStringList &markerWords)
{
    fileName_ = fileName;
    database_->removeFile(fileName);
    QString shortName = fileName;
    shortName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    status(QStringLiteral("Parsing ") + shortName.mid(shortName.lastIndexOf(QLatin1Char('/')) + 1));
    reset();
    stack_.clear();
    depth_ = 0;
    lexer_ = std::make_unique<SourceBrowserLexer>(*this, *sink_, database_, counters_, markerWords);
    parseTopLevel();
    overview_ = lexer_->documentation();
    lexer_.reset();
    finished();
    database_->setFileStats(fileName, counters_);
    return true;
}

// ---- token level

void SourceBrowserCParser::nextToken()
{
    token_ = lexer_->nextToken();
    while (token_ == TokIdentifier) {
        const QString &w = lexer_->word();
        if (w == QLatin1String("__interrupt") || w == QLatin1String("__ctl_interrupt") ||
            w == QLatin1String("__attribute__") || w == QLatin1String("asm") ||
            w == QLatin1String("__asm")) {
            token_ = lexer_->nextToken();
            if (token_ == '(' || token_ == '[' || token_ == '{') {
                skipGroup();
                token_ = lexer_->nextToken();
            }
            continue;
        }
        if (w == QLatin1String("__monitor") || w == QLatin1String("__toplevel") ||
            w == QLatin1String("__packed")) {
            token_ = lexer_->nextToken();
            continue;
        }
        break;
    }
}

bool SourceBrowserCParser::skipGroup()
{
    const int open = token_;
    int close;
    switch (open) {
    case '{': close = '}'; break;
    case '[': close = ']'; break;
    case '(': close = ')'; break;
    default: return false;
    }
    lexer_->setRawWords(true);
    int depth = 1;
    while (depth > 0) {
        token_ = lexer_->nextToken();
        if (token_ == 0)
            break;
        if (token_ == open)
            ++depth;
        else if (token_ == close)
            --depth;
    }
    lexer_->setRawWords(false);
    return true;
}

void SourceBrowserCParser::skipToCloseParen()
{
    while (token_ != ')' && token_ != 0)
        nextToken();
}

bool SourceBrowserCParser::isSpecifierToken() const
{
    switch (token_) {
    case TokExtern: case TokRegister: case TokStatic: case TokEnum: case TokTypedef:
    case TokTemplate: case TokThrow:
        return true;
    default:
        return false;
    }
}

bool SourceBrowserCParser::isDeclaratorEnd() const
{
    return token_ == 0 || token_ == ')' || token_ == ',' || token_ == ';';
}

const QString &SourceBrowserCParser::wordText() const { return lexer_->word(); }

int SourceBrowserCParser::tokenLine() const { return lexer_->tokenLine(); }

bool SourceBrowserCParser::commentPrecedesDeclaration(const SourceBrowserObject *symbol) const
{
    const int end = lexer_->commentEndLine();
    const int gap = symbol->declarationLine - end;
    return end >= 0 && (gap == 0 || gap == 1);
}

bool SourceBrowserCParser::commentPrecedesDefinition(const SourceBrowserObject *symbol) const
{
    const int end = lexer_->commentEndLine();
    const int gap = symbol->definitionLine - end;
    return end >= 0 && (gap == 0 || gap == 1);
}

void SourceBrowserCParser::attachComment(SourceBrowserObject *symbol) const
{
    if (commentPrecedesDeclaration(symbol))
        symbol->comment = lexer_->commentText();
}

void SourceBrowserCParser::pushToken(int code, const QString &text)
{
    stack_.push(code, text);
}

SourceBrowserToken SourceBrowserCParser::popToken()
{
    return stack_.pop();
}

const SourceBrowserToken *SourceBrowserCParser::lastToken() const
{
    return stack_.top();
}

QString SourceBrowserCParser::tokenText(const SourceBrowserToken &token) const
{
    return SourceBrowserTokenStack::tokenText(token);
}

// ---- scopes

void SourceBrowserCParser::parseTopLevel()
{
    token_ = -1;
    nextToken();
    while (token_ != 0) {
        while (token_ == TokUsing) {
            while (token_ != ';' && token_ != 0)
                nextToken();
            nextToken();
        }
        declarationLine_ = tokenLine() - 1;
        if (isSpecifierToken())
            parseSpecifier(database_);
        else if (parseScopeItem(database_))
            static_ = false;
        nextToken();
        if (token_ == TokString) {
            nextToken();
            if (token_ == '{')
                nextToken();
        }
    }
}

bool SourceBrowserCParser::parseScopeItem(SourceBrowserContainer *scope)
{
    switch (token_) {
    case '{':
        skipGroup();
        return false;
    case TokClass:
    case TokStruct:
        parseClassDefinition(scope);
        return false;
    case TokNamespace:
        parseNamespace(scope);
        return false;
    case TokIdentifier:
        parseDeclaration(scope);
        return true;
    default:
        return false;
    }
}

void SourceBrowserCParser::parseClassDefinition(SourceBrowserContainer *scope)
{
    std::unique_ptr<SourceBrowserContainer> head = parseClassHead();
    if (!head)
        return;
    sink_->beginItem(1, head->name, head->name, QString(), head->declarationLine);
    head->scope = scope->fullName();
    SourceBrowserContainer *cls;
    if (SourceBrowserContainer *existing = database_->hasClass(head->fullName())
                                               ? database_->findClass(head->fullName())
                                               : nullptr) {
        existing->declarationLine = head->declarationLine;
        existing->declarationFile = head->declarationFile;
        cls = existing;
    } else {
        cls = head.release();
        database_->add(cls);
    }
    cls->scope.clear();
    if (scope != database_) {
        cls->scope = scope->fullName();
        scope->add(cls);
    }
    if (token_ == ':')
        parseBaseList(cls);
    parseClassBody(cls);
    sink_->endItem();
}

std::unique_ptr<SourceBrowserContainer> SourceBrowserCParser::parseClassHead()
{
    const int kind = token_ == TokClass ? SourceBrowserObject::Class : SourceBrowserObject::Struct;
    nextToken();
    auto c = std::make_unique<SourceBrowserContainer>(kind);
    c->region = lexer_->region();
    c->declarationLine = tokenLine() - 1;
    c->declarationFile = fileName_;
    c->definitionFile = fileName_;
    while (token_ == TokIdentifier || token_ == TokScope) {
        pushToken(token_, wordText());
        nextToken();
    }
    c->name = stack_.isEmpty() ? QStringLiteral("(Anonymous)") : popToken().text;
    if (token_ != ':' && token_ != '{')
        return nullptr;
    return c;
}

void SourceBrowserCParser::parseBaseList(SourceBrowserContainer *cls)
{
    int access = -1;
    while (token_ != '{' && token_ != 0) {
        nextToken();
        if (token_ == TokPublic || token_ == TokProtected || token_ == TokPrivate) {
            access = token_;
            nextToken();
        } else if (token_ == TokIdentifier) {
            access = TokPrivate;
        }
        QString text;
        while (token_ != ',' && token_ != '{' && token_ != 0) {
            if (token_ == '<')
                text += parseTemplateArguments();
            else
                text += tokenText({wordText(), token_});
            nextToken();
        }
        if (access >= 0)
            cls->addBaseClass({text, access});
    }
}

QString SourceBrowserCParser::parseTemplateArguments()
{
    QString text = tokenText({wordText(), token_});
    int depth = token_ == '<' ? 1 : 0;
    nextToken();
    while (token_ != 0) {
        text += tokenText({wordText(), token_});
        if (token_ == ',')
            text += QLatin1Char(' ');
        else if (token_ == '<')
            ++depth;
        else if (token_ == '>')
            --depth;
        if (depth <= 0)
            break;
        nextToken();
    }
    return text;
}

void SourceBrowserCParser::parseClassBody(SourceBrowserContainer *cls)
{
    const int savedAccess = access_;
    attachComment(cls);
    access_ = 4;
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) {
        skipGroup();
        access_ = savedAccess;
        return;
    }
    for (;;) {
        nextToken();
        declarationLine_ = tokenLine() - 1;
        if (token_ == TokIdentifier &&
            (wordText() == QLatin1String("Q_PROPERTY") || wordText() == QLatin1String("Q_ENUM") ||
             wordText() == QLatin1String("Q_OVERRIDE"))) {
            while (token_ != ')' && token_ != 0)
                nextToken();
        } else if (isSpecifierToken()) {
            parseSpecifier(cls);
        } else if (parseMember(cls)) {
            break;
        }
    }
    access_ = savedAccess;
}

bool SourceBrowserCParser::parseMember(SourceBrowserContainer *cls)
{
    switch (token_) {
    case '}':
        cls->declarationEndLine = tokenLine() - 1;
        return true;
    case 0:
        return true;
    case TokClass:
    case TokStruct: {
        std::unique_ptr<SourceBrowserContainer> nested = parseClassHead();
        if (!nested)
            return false;
        nested->scope = cls->fullName();
        sink_->beginItem(1, nested->name, nested->name, QString(), nested->declarationLine);
        SourceBrowserContainer *result;
        if (database_->hasClass(nested->fullName())) {
            result = database_->findClass(nested->fullName());
            result->declarationLine = nested->declarationLine;
            result->declarationFile = nested->declarationFile;
            result->scope = nested->scope;
        } else {
            result = nested.release();
            database_->add(result);
        }
        cls->add(result);
        if (token_ == ':')
            parseBaseList(result);
        parseClassBody(result);
        sink_->endItem();
        return false;
    }
    case TokPublic:
    case TokProtected:
    case TokPrivate:
        access_ = token_ == TokPublic ? 1 : token_ == TokProtected ? 2 : 4;
        sink_->accessLabel(access_, tokenLine() - 1);
        return false;
    case TokConst:
    case TokIdentifier:
        if (access_ != 0)
            parseDeclaration(cls);
        static_ = false;
        return false;
    case TokVirtual: {
        nextToken();
        std::unique_ptr<SourceBrowserMethod> m = parseVirtualMethod();
        if (m) {
            if (SourceBrowserMethod *old = cls->findSameMethod(m.get())) {
                m->definitionFile = old->definitionFile;
                m->definitionLine = old->definitionLine;
                m->definitionEndLine = old->definitionEndLine;
                cls->removeMethod(old);
            }
            m->isVirtual = true;
            cls->add(m.release());
        }
        return false;
    }
    default:
        return false;
    }
}

std::unique_ptr<SourceBrowserMethod> SourceBrowserCParser::parseVirtualMethod()
{
    auto m = std::make_unique<SourceBrowserMethod>();
    m->region = lexer_->region();
    bool isOperator = false;
    while (token_ != '(' && token_ != ';' && token_ != 0) {
        if (token_ == TokOperator)
            isOperator = true;
        pushToken(token_, wordText());
        nextToken();
    }
    if (token_ != '(') {
        stack_.clear();
        return nullptr;
    }
    parseFunction(m.get(), isOperator, QString());
    return m;
}

void SourceBrowserCParser::parseNamespace(SourceBrowserContainer *scope)
{
    auto ns = std::make_unique<SourceBrowserContainer>(SourceBrowserObject::Namespace);
    ns->region = lexer_->region();
    ns->declarationLine = declarationLine_;
    ns->declarationFile = fileName_;
    ns->definitionFile = fileName_;
    attachComment(ns.get());
    nextToken();
    if (token_ == '{') {
        QString base = fileName_;
        ns->name = QLatin1Char('(') + base.mid(base.lastIndexOf(QLatin1Char('/')) + 1) + QLatin1Char(')');
    } else {
        ns->name = wordText();
        nextToken();
        while (token_ != '{' && token_ != 0) {
            error(fileName_, declarationLine_ + 1, QStringLiteral("Bad namespace identifier"));
            nextToken();
        }
    }
    nextToken();
    SourceBrowserContainer *target = scope->findNamespace(ns->name);
    if (!target) {
        target = ns.release();
        scope->add(target);
    }
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) {
        // Too deep to read: skip to the brace that closes this namespace.
        lexer_->setRawWords(true);
        for (int depth = 1; token_ != 0;) {
            if (token_ == '{')
                ++depth;
            else if (token_ == '}' && --depth == 0)
                break;
            token_ = lexer_->nextToken();
        }
        lexer_->setRawWords(false);
    }
    while (token_ != '}' && token_ != 0) {
        declarationLine_ = tokenLine() - 1;
        if (isSpecifierToken())
            parseSpecifier(target);
        else if (parseScopeItem(target))
            static_ = false;
        nextToken();
    }
    if (token_ == '}')
        target->declarationEndLine = tokenLine() - 1;
}

void SourceBrowserCParser::parseSpecifier(SourceBrowserContainer *scope)
{
    switch (token_) {
    case TokStatic:
    case TokRegister:
        static_ = true;
        return;
    case TokEnum:
        parseEnum();
        return;
    case TokTemplate:
        parseTemplateArguments();
        return;
    case TokTypedef:
        break;
    default:
        return;
    }
    nextToken();
    if (token_ == TokConst || token_ == TokVolatile || token_ == TokIdentifier) {
        static_ = false;
        std::unique_ptr<SourceBrowserVariable> t = parseVariable(false, SourceBrowserObject::Typedef);
        if (t && !t->name.isEmpty())
            scope->add(t.release());
    } else if (token_ == TokStruct || token_ == TokUnion) {
        parseTypedefStruct(scope);
        while (token_ != ';' && token_ != 0)
            nextToken();
    } else if (token_ == TokEnum) {
        std::unique_ptr<SourceBrowserEnum> e = parseEnum();
        if (token_ == TokIdentifier) {
            e->name = wordText();
            scope->add(e.release());
        }
        while (token_ != ';') {
            if (token_ == 0) {
                stack_.clear();
                return;
            }
            nextToken();
        }
    }
    stack_.clear();
}

SourceBrowserContainer *SourceBrowserCParser::parseTypedefStruct(SourceBrowserContainer *scope)
{
    declarationLine_ = tokenLine() - 1;
    while (token_ != '{' && token_ != ';' && token_ != 0) {
        pushToken(token_, wordText());
        nextToken();
    }
    if (token_ == '{')
        return parseStructBody(scope);
    auto v = std::make_unique<SourceBrowserVariable>(SourceBrowserObject::Variable);
    parseDeclarator(v.get());
    v->setType(takeTypePrefix());
    const QString name = v->name;
    scope->add(v.release());
    sink_->item(3, name, QString(), declarationLine_);
    stack_.clear();
    return nullptr;
}

SourceBrowserContainer *SourceBrowserCParser::parseStructBody(SourceBrowserContainer *scope)
{
    auto c = std::make_unique<SourceBrowserContainer>(SourceBrowserObject::Struct);
    c->region = lexer_->region();
    c->parent = scope;
    c->declarationLine = declarationLine_;
    c->declarationFile = fileName_;
    c->definitionFile = fileName_;
    if (!scope->fullName().isEmpty())
        c->scope = scope->fullName();
    sink_->beginItem(5, QString(), QStringLiteral("struct"), QString(), tokenLine() - 1);
    if (lastToken() && lastToken()->code == TokIdentifier)
        c->name = popToken().text;
    stack_.clear();
    {
        DepthGuard guard(depth_);
        if (depth_ > kMaxDepth) {
            skipGroup();
        } else {
            nextToken();
            parseStructMembers(c.get());
        }
    }
    nextToken();
    c->declarationEndLine = tokenLine() - 1;
    sink_->endItem();
    if (token_ == TokIdentifier) {
        c->name = wordText();
        sink_->item(5, c->name, QString(), tokenLine() - 1);
    }
    attachComment(c.get());
    if (c->name.isEmpty())
        return nullptr;
    SourceBrowserContainer *result = c.release();
    scope->add(result);
    return result;
}

void SourceBrowserCParser::parseStructMembers(SourceBrowserContainer *container)
{
    const int savedAccess = access_;
    access_ = 1;
    while (token_ != '}' && token_ != 0) {
        declarationLine_ = tokenLine() - 1;
        if (token_ == TokConst || token_ == TokVolatile || token_ == TokIdentifier)
            parseDeclaration(container);
        else if (token_ == TokStruct || token_ == TokUnion)
            parseTypedefStruct(container);
        else if (token_ == TokEnum)
            parseEnum();
        else
            error(fileName_, declarationLine_ + 1, QStringLiteral("Bad struct declaration"));
        if (token_ != '}')
            nextToken();
    }
    access_ = savedAccess;
}

std::unique_ptr<SourceBrowserEnum> SourceBrowserCParser::parseEnum()
{
    auto e = std::make_unique<SourceBrowserEnum>();
    e->region = lexer_->region();
    e->declarationLine = tokenLine() - 1;
    e->definitionLine = e->declarationLine;
    e->declarationFile = fileName_;
    e->definitionFile = fileName_;
    attachComment(e.get());
    nextToken();
    if (token_ == TokIdentifier)
        nextToken();
    if (token_ == '{') {
        nextToken();
        while (token_ != '}' && token_ != 0) {
            if (token_ == TokIdentifier) {
                e->enumerators << wordText();
                while (token_ != ',' && token_ != '}' && token_ != 0)
                    nextToken();
                if (token_ == 0)
                    return e;
            } else {
                nextToken();
            }
        }
    }
    if (token_ != 0)
        nextToken();
    return e;
}

// ---- the parser over a LineSource

DocGenSourceBrowserCParser::DocGenSourceBrowserCParser(LineSource &lines,
                                                       SourceBrowserDatabase *database,
                                                       SourceBrowserEventInterface *sink)
    : SourceBrowserCParser(database, sink), lines_(lines)
{
}

bool DocGenSourceBrowserCParser::readLine(QString &line) { return lines_.nextLine(line); }
