// One declaration: its tokens are stacked up to the token that decides what it is, then the
// stack is taken apart from its end into the name, the text around the name (pointers, array
// brackets, function-pointer parameter lists) and the type in front of it.
#include "ide/language/sourcebrowser/SourceBrowserCParser.h"

#include "ide/language/sourcebrowser/SourceBrowserEventInterface.h"

void SourceBrowserCParser::parseDeclaration(SourceBrowserContainer *scope)
{
    bool isOperator = false;
    bool qualified = false;
    bool several = false;
    for (;;) {
        if (token_ == '<' && !isOperator) {
            parseTemplateArguments();
        } else {
            if (token_ == TokOperator)
                isOperator = true;
            else if (token_ == TokScope)
                qualified = true;
            else if (token_ == ',')
                several = true;
            pushToken(token_, wordText());
        }
        nextToken();
        if (!isOperator) {
            if (token_ == '(' || token_ == ';' || token_ == '=' || token_ == 0)
                break;
        } else {
            if (token_ == 0)
                break;
            if (token_ == '(' && !(lastToken() && lastToken()->code == TokOperator))
                break;
        }
    }

    if (token_ == '(' && qualified) {
        parseQualifiedDefinition(isOperator, scope);
        return;
    }
    if (token_ == '(') {
        const QString parenText = wordText();
        nextToken();
        if (token_ == '*') {
            // A function-pointer variable: read the declarator again from its parenthesis.
            lexer_->pushBack('*', wordText());
            lexer_->pushBack('(', parenText);
            nextToken();
            std::unique_ptr<SourceBrowserVariable> v = parseVariable(false, SourceBrowserObject::Variable);
            if (v)
                scope->add(v.release());
            return;
        }
        lexer_->pushBack(token_, wordText());
        lexer_->pushBack('(', parenText);
        nextToken();
        auto m = std::make_unique<SourceBrowserMethod>();
        m->region = lexer_->region();
        parseFunction(m.get(), isOperator, QString());
        if (m->name.isEmpty())
            return;
        if (SourceBrowserMethod *old = scope->findSameMethod(m.get())) {
            if (m->definitionLine < 0 && old->definitionLine >= 0) {
                m->definitionFile = old->definitionFile;
                m->definitionLine = old->definitionLine;
                m->definitionEndLine = old->definitionEndLine;
            }
            if (m->declarationLine < 0 && old->declarationLine >= 0) {
                m->declarationFile = old->declarationFile;
                m->declarationLine = old->declarationLine;
                m->declarationEndLine = old->declarationEndLine;
            }
            if (m->comment.isEmpty())
                m->comment = old->comment;
            scope->removeMethod(old);
        }
        scope->add(m.release());
        return;
    }
    if (token_ == '{' || token_ == 0 || qualified) {
        stack_.clear();
        return;
    }
    if (several) {
        parseVariableList(scope);
        return;
    }
    auto v = std::make_unique<SourceBrowserVariable>(SourceBrowserObject::Variable);
    v->region = lexer_->region();
    finishVariable(v.get(), false);
    if (!v->name.isEmpty())
        scope->add(v.release());
}

std::unique_ptr<SourceBrowserVariable> SourceBrowserCParser::parseVariable(bool parameter, int kind)
{
    bool initializer = false;
    while (!isDeclaratorEnd()) {
        if (token_ == '=') {
            initializer = true;
        } else if (!initializer && token_ == '(') {
            nextToken();
            if (token_ == '*') {
                pushToken('(', QStringLiteral("("));
                pushToken(token_, wordText());
                nextToken();
                if (token_ == TokIdentifier) {
                    pushToken(token_, wordText());
                    nextToken();
                }
                while (token_ != ')' && token_ != ';' && token_ != 0) {
                    pushToken(token_, wordText());
                    nextToken();
                }
                pushToken(token_, wordText());
                if (token_ == ')') {
                    nextToken();
                    if (token_ == '(') {
                        int depth = 1;
                        while (depth >= 1 && token_ != ';' && token_ != 0) {
                            pushToken(token_, wordText());
                            const bool closing = token_ == ')';
                            nextToken();
                            if (closing)
                                --depth;
                            if (token_ == '(')
                                ++depth;
                        }
                    }
                }
            }
        } else if (!initializer) {
            pushToken(token_, wordText());
        }
        if (!isDeclaratorEnd())
            nextToken();
    }
    if (stack_.isEmpty())
        return nullptr;
    auto v = std::make_unique<SourceBrowserVariable>(kind);
    v->region = lexer_->region();
    finishVariable(v.get(), parameter);
    v->declarationEndLine = tokenLine() - 1;
    return v;
}

void SourceBrowserCParser::finishVariable(SourceBrowserVariable *variable, bool parameter)
{
    parseDeclarator(variable);
    const QString prefix = takeTypePrefix();
    if (!prefix.isEmpty())
        variable->setType(prefix + variable->type());
    variable->namePosition = static_cast<int>(prefix.size());
    if (!parameter)
        sink_->item(variable->kind, variable->name, QString(), declarationLine_);
    if (token_ == '=')
        while (token_ != ';' && token_ != 0)
            nextToken();
    if (token_ != 0)
        variable->declarationEndLine = tokenLine() - 1;
    else
        variable->name.clear();
    attachComment(variable);
}

void SourceBrowserCParser::parseDeclarator(SourceBrowserVariable *variable)
{
    const SourceBrowserDeclarator d = stack_.parseDeclarator();
    variable->name = d.name;
    variable->setType(variable->type() + d.type);
    variable->declarationFile = fileName_;
    variable->declarationLine = tokenLine() - 1;
    variable->access = access_;
}

QString SourceBrowserCParser::takeTypePrefix()
{
    return stack_.joinPendingTokens();
}

// Each named declarator becomes a variable of the scope, the rightmost first; no name
// position, event or comment for these.
void SourceBrowserCParser::parseVariableList(SourceBrowserContainer *scope)
{
    for (const SourceBrowserDeclarator &d : stack_.parseDeclaratorList()) {
        if (d.name.isEmpty())
            continue;
        auto v = std::make_unique<SourceBrowserVariable>(SourceBrowserObject::Variable);
        v->region = lexer_->region();
        v->name = d.name;
        v->setType(d.type);
        v->declarationFile = fileName_;
        v->declarationLine = tokenLine() - 1;
        v->declarationEndLine = tokenLine() - 1;
        v->access = access_;
        scope->add(v.release());
    }
}

QString SourceBrowserCParser::popFunctionName(bool isOperator)
{
    if (!isOperator)
        return stack_.isEmpty() ? QString() : tokenText(popToken());
    QString name;
    while (!stack_.isEmpty() && lastToken()->code != TokOperator)
        name.prepend(tokenText(popToken()));
    if (!stack_.isEmpty())
        popToken();
    return name;
}

void SourceBrowserCParser::parseFunction(SourceBrowserMethod *method, bool isOperator,
                                         const QString &owner)
{
    method->name = popFunctionName(isOperator);
    const QString type = takeTypePrefix();
    if (!type.isEmpty())
        method->setType(type);
    nextToken();
    if (token_ != ')' && token_ != ';')
        parseParameters(method);
    sink_->beginItem(2, method->name, method->text(0), owner, declarationLine_);
    method->access = access_;
    method->isStatic = static_;
    nextToken();
    if (token_ == TokConst) {
        method->isConst = true;
        nextToken();
    }
    if (token_ == ':')
        while (token_ != '{' && token_ != 0)
            nextToken();
    if (token_ == TokThrow) {
        skipToCloseParen();
        nextToken();
    }
    if (token_ == '{') {
        skipGroup();
        method->definitionLine = declarationLine_;
        method->definitionFile = fileName_;
        method->definitionEndLine = tokenLine() - 1;
        if (commentPrecedesDefinition(method))
            method->comment = lexer_->commentText();
    } else {
        method->declarationFile = fileName_;
        method->declarationLine = declarationLine_;
        method->declarationEndLine = tokenLine() - 1;
        attachComment(method);
    }
    sink_->endItem();
}

void SourceBrowserCParser::parseParameters(SourceBrowserMethod *method)
{
    for (;;) {
        std::unique_ptr<SourceBrowserVariable> v = parseVariable(true, SourceBrowserObject::Variable);
        if (v) {
            SourceBrowserArgument a;
            a.name = v->name;
            a.type = v->type();
            a.namePosition = v->namePosition;
            if (a.type != QLatin1String("void"))
                method->addArgument(a);
        }
        if (token_ != ',')
            break;
        nextToken();
    }
}

void SourceBrowserCParser::parseQualifiedDefinition(bool isOperator, SourceBrowserContainer *scope)
{
    const int definitionLine = tokenLine() - 1;
    const QString name = popFunctionName(isOperator);
    while (!stack_.isEmpty() && lastToken()->code != TokScope)
        popToken();
    QString path;
    if (!stack_.isEmpty()) {
        popToken();
        if (!stack_.isEmpty())
            path = tokenText(popToken());
        while (!stack_.isEmpty() && lastToken()->code == TokScope) {
            popToken();
            const QString outer = stack_.isEmpty() ? QString() : tokenText(popToken());
            path = outer + QLatin1Char('.') + path;
        }
    }
    pushToken(TokIdentifier, name);
    SourceBrowserMethod temporary;
    parseFunction(&temporary, false, path);
    if (token_ == ';')
        return;
    SourceBrowserContainer *cls = database_->findClass(path);
    const QString scopeName = scope->fullName();
    if (!cls && !scopeName.isEmpty())
        cls = database_->findClass(scopeName + QLatin1Char('.') + path);
    if (cls) {
        if (SourceBrowserMethod *m = cls->findSameMethod(&temporary)) {
            m->definitionFile = fileName_;
            m->definitionLine = definitionLine;
            m->definitionEndLine = tokenLine() - 1;
            cls->definitionFile = fileName_;
        } else {
            error(fileName_, definitionLine + 1,
                  QStringLiteral("Method ") + name + QStringLiteral(" not found in class ") + path);
        }
    } else {
        error(fileName_, definitionLine + 1,
              QStringLiteral("Class ") + (scopeName.isEmpty() ? QString() : scopeName + QLatin1Char('.')) +
                  path + QStringLiteral(" not found"));
    }
}
