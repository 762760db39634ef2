// Symbol texts, container operations (add, lookups, purge of one file's symbols) and the pool
// through which the database owns every symbol once.
#include "ide/language/sourcebrowser/SourceBrowserSymbols.h"

#include "core/FilePath.h"

namespace {

void replaceAll(QString &text, const char *from, const char *to)
{
    text.replace(QLatin1String(from), QLatin1String(to));
}

}  // namespace

SourceBrowserObject::~SourceBrowserObject() = default;

QString SourceBrowserObject::text(int) const { return name; }

bool SourceBrowserObject::sameAs(const SourceBrowserObject *) const { return false; }

QString SourceBrowserObject::fullName() const
{
    return scope.isEmpty() ? name : scope + QLatin1Char('.') + name;
}

QString SourceBrowserArgument::text(int flags) const
{
    QString t = (namePosition == -1 || namePosition > type.size())
                    ? type + QLatin1Char(' ')
                    : type.left(namePosition);
    if (t.endsWith(QLatin1String("* ")) || t.endsWith(QLatin1String("& ")))
        t.chop(1);
    if ((flags & 0x10) && name.startsWith(QLatin1String("__")))
        t += name.mid(2);
    else
        t += name;
    if (namePosition >= 0 && namePosition <= type.size())
        t += type.mid(namePosition);
    return t.simplified();
}

SourceBrowserVariable::SourceBrowserVariable(int k) { kind = k; }

QString SourceBrowserVariable::text(int) const
{
    const bool positioned = namePosition != -1 && namePosition < type_.size();
    QString t = positioned ? type_.left(namePosition) : type_ + QLatin1Char(' ');
    if (!name.isEmpty())
        t += name;
    if (positioned)
        t += type_.mid(namePosition);
    replaceAll(t, "( * ", "(*");
    replaceAll(t, "( *", "(*");
    replaceAll(t, "* )", "*)");
    replaceAll(t, " * ", " *");
    replaceAll(t, "()", "(void)");
    replaceAll(t, " )", ")");
    replaceAll(t, "( ", "(");
    while (t.contains(QLatin1String(" ,")))
        replaceAll(t, " ,", ",");
    if (kind == Typedef)
        t.prepend(QLatin1String("typedef "));
    return t;
}

bool SourceBrowserVariable::sameAs(const SourceBrowserObject *other) const
{
    return dynamic_cast<const SourceBrowserVariable *>(other) && other->name == name;
}

SourceBrowserMethod::SourceBrowserMethod() : SourceBrowserVariable(Method) {}

QString SourceBrowserMethod::text(int flags) const
{
    QString t;
    if (flags & 1) {
        t += type();
        if (flags & 8)
            t += QLatin1Char('\n');
        else if (!type().endsWith(QLatin1Char('*')))
            t += QLatin1Char(' ');
    }
    t += name;
    if (!(flags & 2))
        t += QChar(0x00A0);
    t += QLatin1Char('(');
    const qsizetype indent = t.size();
    bool first = true;
    for (const SourceBrowserArgument &a : arguments) {
        if (!first)
            t += (flags & 4) ? QStringLiteral(",\n") + QString(indent, QLatin1Char(' '))
                             : QStringLiteral(", ");
        first = false;
        t += a.text(flags);
    }
    t += QLatin1Char(')');
    replaceAll(t, "* ", "*");
    replaceAll(t, "& ", "&");
    replaceAll(t, " )", ")");
    replaceAll(t, "( ", "(");
    replaceAll(t, " ,", ",");
    t.replace(QChar(0x00A0), QLatin1Char(' '));
    replaceAll(t, "()", "(void)");
    return t;
}

bool SourceBrowserMethod::sameAs(const SourceBrowserObject *other) const
{
    const auto *m = dynamic_cast<const SourceBrowserMethod *>(other);
    if (!m || m->name != name || m->arguments.size() != arguments.size())
        return false;
    for (qsizetype i = 0; i < arguments.size(); ++i)
        if (arguments[i].type != m->arguments[i].type)
            return false;
    return true;
}

SourceBrowserMacro::SourceBrowserMacro()
{
    kind = Macro;
    access = 1;
}

QString SourceBrowserMacro::text(int) const { return value; }

SourceBrowserEnum::SourceBrowserEnum() : SourceBrowserVariable(Enum) {}

QString SourceBrowserEnum::text(int) const
{
    return QStringLiteral("typedef enum {\n  ") + enumerators.join(QStringLiteral(",\n  ")) +
           QStringLiteral("\n} ") + name;
}

void SymbolPool::adopt(SourceBrowserObject *symbol)
{
    if (!symbol)
        return;
    symbols_.emplace_back(symbol);
    symbol->owned_ = true;
    if (auto *container = dynamic_cast<SourceBrowserContainer *>(symbol)) {
        container->pool_ = this;
        for (auto &child : container->owned_) {
            SourceBrowserObject *c = child.release();
            c->owned_ = false;
            adopt(c);
        }
        container->owned_.clear();
    }
}

SourceBrowserContainer::SourceBrowserContainer(int k) { kind = k; }

SourceBrowserContainer::~SourceBrowserContainer() = default;

QString SourceBrowserContainer::text(int flags) const
{
    if (flags == 0)
        return name;
    QString t = QStringLiteral("typedef struct {\n");
    for (const SourceBrowserVariable *v : variables)
        t += QStringLiteral("  ") + v->text(flags) + QStringLiteral(";\n");
    return t + QStringLiteral("} ") + name;
}

void SourceBrowserContainer::takeOwnership(SourceBrowserObject *child)
{
    if (child->owned_ || child == this)
        return;
    if (pool_) {
        pool_->adopt(child);
    } else {
        child->owned_ = true;
        owned_.emplace_back(child);
    }
}

void SourceBrowserContainer::add(SourceBrowserObject *child)
{
    if (!child)
        return;
    const QString full = fullName();
    if (!full.isEmpty())
        child->scope = full;
    switch (child->kind) {
    case Macro:
        macros.remove(child->name);
        macros.insert(child->name, static_cast<SourceBrowserMacro *>(child));
        break;
    case Class:
        classes.insert(child->name, static_cast<SourceBrowserContainer *>(child));
        break;
    case Struct:
        structs.insert(child->name, static_cast<SourceBrowserContainer *>(child));
        break;
    case Method: {
        auto *m = static_cast<SourceBrowserMethod *>(child);
        methods.append(m);
        methodsByText.insert(m->text(0), m);
        ++methodNames_[m->name];
        break;
    }
    case Variable:
        removeVariable(child->name);
        variables.append(static_cast<SourceBrowserVariable *>(child));
        ++variableNames_[child->name];
        break;
    case Typedef:
    case Enum:
        typedefs.remove(child->name);
        typedefs.insert(child->name, static_cast<SourceBrowserVariable *>(child));
        break;
    case Namespace:
        namespaces.remove(child->name);
        namespaces.insert(child->name, static_cast<SourceBrowserContainer *>(child));
        break;
    default:
        break;
    }
    child->parent = this;
    takeOwnership(child);
}

SourceBrowserVariable *SourceBrowserContainer::findVariable(const QString &name) const
{
    if (!variableNames_.value(name))
        return nullptr;
    for (SourceBrowserVariable *v : variables)
        if (v->name == name)
            return v;
    return nullptr;
}

QList<SourceBrowserMethod *> SourceBrowserContainer::methodsNamed(const QString &name) const
{
    QList<SourceBrowserMethod *> list;
    if (!methodNames_.value(name))
        return list;
    for (SourceBrowserMethod *m : methods)
        if (m->name == name)
            list.append(m);
    return list;
}

SourceBrowserMethod *SourceBrowserContainer::findSameMethod(const SourceBrowserMethod *method) const
{
    if (!methodNames_.value(method->name))
        return nullptr;
    for (SourceBrowserMethod *m : methods)
        if (m->sameAs(method))
            return m;
    return nullptr;
}

void SourceBrowserContainer::removeMethod(SourceBrowserMethod *method)
{
    if (!method)
        return;
    SourceBrowserMethod *indexed = methodsByText.remove(method->text(0));
    if (indexed && methods.removeOne(indexed)) {
        auto it = methodNames_.find(indexed->name);
        if (it != methodNames_.end() && --*it <= 0)
            methodNames_.erase(it);
    }
}

void SourceBrowserContainer::removeVariable(const QString &name)
{
    auto it = variableNames_.find(name);
    if (it == variableNames_.end())
        return;
    for (qsizetype i = 0; i < variables.size(); ++i) {
        if (variables[i]->name == name) {
            variables.removeAt(i);
            break;
        }
    }
    if (--*it <= 0)
        variableNames_.erase(it);
}

void SourceBrowserContainer::clearDeclaration()
{
    variables.clear();
    variableNames_.clear();
    structs.clear();
    baseClasses.clear();
    declarationFile = QString();
    declarationLine = -1;
    declarationEndLine = -1;
}

void SourceBrowserContainer::purgeFile(const QString &fileName)
{
    // What happens to one symbol: removed, or its declaration or definition forgotten.
    auto decide = [&](SourceBrowserObject *s) -> bool {
        if (s->declarationFile == fileName) {
            if (s->definitionFile.isNull() || s->definitionFile == s->declarationFile)
                return true;
            s->declarationFile = QString();
            s->declarationLine = -1;
            s->declarationEndLine = -1;
        } else if (s->definitionFile == fileName) {
            if (s->declarationFile.isNull())
                return true;
            s->definitionFile = QString();
            s->definitionLine = -1;
            s->definitionEndLine = -1;
        }
        return false;
    };
    for (SourceBrowserMethod *m : QList<SourceBrowserMethod *>(methods))
        if (decide(m))
            removeMethod(m);
    for (SourceBrowserVariable *v : QList<SourceBrowserVariable *>(variables))
        if (decide(v))
            removeVariable(v->name);
    for (SourceBrowserContainer *s : structs.values())
        if (decide(s))
            structs.remove(s->name);
    for (SourceBrowserContainer *c : classes.values())
        if (decide(c))
            classes.remove(c->name);
    for (SourceBrowserContainer *n : namespaces.values())
        if (decide(n))
            namespaces.remove(n->name);
    if (declarationFile == fileName) {
        clearDeclaration();
    } else if (definitionFile == fileName) {
        definitionFile = QString();
        definitionLine = -1;
        definitionEndLine = -1;
    }
}

SourceBrowserDatabase::SourceBrowserDatabase()
    : SourceBrowserContainer(Database), ownPool_(std::make_unique<SymbolPool>())
{
    pool_ = ownPool_.get();
}

SourceBrowserDatabase::~SourceBrowserDatabase() = default;

void SourceBrowserDatabase::removeFile(const QString &fileName)
{
    for (SourceBrowserContainer *c : classes.values()) {
        if (c->declarationFile == fileName) {
            if (c->definitionFile.isEmpty() || c->definitionFile == c->declarationFile)
                removeClass(c->fullName());
            else
                c->purgeFile(fileName);
        } else if (c->definitionFile == fileName) {
            if (!c->declarationFile.isEmpty())
                c->purgeFile(fileName);
            else
                removeClass(c->fullName());
        }
    }
    purgeFile(fileName);
}

void SourceBrowserDatabase::setFileStats(const QString &fileName, const SourceBrowserFileStats &stats)
{
    fileStats_[FilePath(fileName).key()] = stats;
}
