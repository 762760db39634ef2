// The symbol tree the declaration parser fills: variables, typedefs, functions with their
// arguments, enumerations, macros, and the containers (file scope, classes, structs,
// namespaces) that hold them, with the texts by which the documentation preview shows them.
#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class SourceBrowserContainer;
class SymbolPool;

class SourceBrowserObject {
public:
    enum Kind {
        Database = 0, Class = 1, Method = 2, Variable = 3, Typedef = 4, Struct = 5, Enum = 6,
        Namespace = 7, Macro = 8,
    };

    SourceBrowserObject() = default;
    SourceBrowserObject(const SourceBrowserObject &) = delete;
    SourceBrowserObject &operator=(const SourceBrowserObject &) = delete;
    virtual ~SourceBrowserObject();
    virtual QString text(int flags) const;
    virtual bool sameAs(const SourceBrowserObject *other) const;
    QString fullName() const;

    int kind = 0;
    QString name;
    QString scope;
    int access = 0;
    int declarationLine = -1;
    int declarationEndLine = -1;
    int definitionLine = -1;
    int definitionEndLine = -1;
    QString declarationFile;
    QString definitionFile;
    QString comment;
    QString region;
    SourceBrowserContainer *parent = nullptr;

private:
    friend class SourceBrowserContainer;
    friend class SymbolPool;
    // Set once something took ownership: the database's pool or a container not yet in one.
    bool owned_ = false;
};

struct SourceBrowserArgument {
    QString name;
    QString type;
    int namePosition = -1;
    QString text(int flags) const;
};

struct SourceBrowserBaseClass {
    QString name;
    int access = 260;
};

class SourceBrowserVariable : public SourceBrowserObject {
public:
    explicit SourceBrowserVariable(int kind = Variable);
    QString text(int flags) const override;
    bool sameAs(const SourceBrowserObject *other) const override;
    void setType(const QString &type) { type_ = type.trimmed(); }
    const QString &type() const { return type_; }

    bool isStatic = false;
    bool isConst = false;
    int namePosition = -1;

private:
    QString type_;
};

class SourceBrowserMethod : public SourceBrowserVariable {
public:
    SourceBrowserMethod();
    QString text(int flags) const override;
    bool sameAs(const SourceBrowserObject *other) const override;
    void addArgument(const SourceBrowserArgument &argument) { arguments.append(argument); }

    QList<SourceBrowserArgument> arguments;
    bool isVirtual = false;
};

class SourceBrowserMacro : public SourceBrowserObject {
public:
    SourceBrowserMacro();
    QString text(int flags) const override;

    QString value;
};

class SourceBrowserEnum : public SourceBrowserVariable {
public:
    SourceBrowserEnum();
    QString text(int flags) const override;

    QStringList enumerators;
};

// A name-keyed collection that iterates in insertion order; a second insertion under one key
// shadows the first until it is removed, as the parser's class lookups expect.
template <typename T>
class OrderedSymbolDict {
public:
    void insert(const QString &key, T *value)
    {
        index_[key].push_back(entries_.size());
        entries_.push_back({key, value});
        ++count_;
    }
    T *find(const QString &key) const
    {
        const auto it = index_.constFind(key);
        return it == index_.cend() || it->empty() ? nullptr : entries_[it->back()].value;
    }
    // Removes the latest entry under the key; returns it.
    T *remove(const QString &key)
    {
        const auto it = index_.find(key);
        if (it == index_.end() || it->empty())
            return nullptr;
        const std::size_t at = it->back();
        it->pop_back();
        if (it->empty())
            index_.erase(it);
        T *value = entries_[at].value;
        entries_[at].value = nullptr;
        --count_;
        return value;
    }
    // The live values in insertion order.
    std::vector<T *> values() const
    {
        std::vector<T *> out;
        out.reserve(count_);
        for (const Entry &e : entries_)
            if (e.value)
                out.push_back(e.value);
        return out;
    }
    std::size_t size() const { return count_; }
    void clear()
    {
        entries_.clear();
        index_.clear();
        count_ = 0;
    }

private:
    struct Entry {
        QString key;
        T *value;
    };
    std::vector<Entry> entries_;
    QHash<QString, std::vector<std::size_t>> index_;
    std::size_t count_ = 0;
};

// Owns every symbol a database holds, so that a class entered in two containers is released
// exactly once, with the database.
class SymbolPool {
public:
    void adopt(SourceBrowserObject *symbol);

private:
    std::vector<std::unique_ptr<SourceBrowserObject>> symbols_;
};

class SourceBrowserContainer : public SourceBrowserObject {
public:
    explicit SourceBrowserContainer(int kind = Class);
    ~SourceBrowserContainer() override;
    QString text(int flags) const override;

    // Enters the child and takes ownership of it (through the pool once there is one).
    void add(SourceBrowserObject *child);
    void add(std::unique_ptr<SourceBrowserObject> child) { add(child.release()); }
    void addBaseClass(const SourceBrowserBaseClass &entry) { baseClasses.append(entry); }

    SourceBrowserContainer *findClass(const QString &name) const { return classes.find(name); }
    SourceBrowserContainer *findNamespace(const QString &name) const { return namespaces.find(name); }
    SourceBrowserMacro *findMacro(const QString &name) const { return macros.find(name); }
    SourceBrowserVariable *findTypedef(const QString &name) const { return typedefs.find(name); }
    bool hasClass(const QString &name) const { return classes.find(name) != nullptr; }
    void removeClass(const QString &name) { classes.remove(name); }
    SourceBrowserMethod *findMethodByText(const QString &text) const { return methodsByText.find(text); }
    SourceBrowserVariable *findVariable(const QString &name) const;
    QList<SourceBrowserMethod *> methodsNamed(const QString &name) const;
    SourceBrowserMethod *findSameMethod(const SourceBrowserMethod *method) const;
    void removeMethod(SourceBrowserMethod *method);
    void removeVariable(const QString &name);
    void clearDeclaration();
    void purgeFile(const QString &fileName);

    OrderedSymbolDict<SourceBrowserMacro> macros;
    QList<SourceBrowserVariable *> variables;
    OrderedSymbolDict<SourceBrowserVariable> typedefs;
    QList<SourceBrowserMethod *> methods;
    OrderedSymbolDict<SourceBrowserMethod> methodsByText;
    OrderedSymbolDict<SourceBrowserContainer> structs;
    OrderedSymbolDict<SourceBrowserContainer> classes;
    OrderedSymbolDict<SourceBrowserContainer> namespaces;
    QList<SourceBrowserBaseClass> baseClasses;

protected:
    SymbolPool *pool_ = nullptr;

private:
    friend class SymbolPool;
    void takeOwnership(SourceBrowserObject *child);
    // Symbols entered before this container reached a pool; handed over when it does.
    std::vector<std::unique_ptr<SourceBrowserObject>> owned_;
    QHash<QString, int> variableNames_;
    QHash<QString, int> methodNames_;
};

struct SourceBrowserFileStats {
    int linesRead = 0;
    int blankLines = 0;
    int commentLines = 0;
    int directiveLines = 0;
};

class SourceBrowserDatabase : public SourceBrowserContainer {
public:
    SourceBrowserDatabase();
    ~SourceBrowserDatabase() override;

    void removeFile(const QString &fileName);
    void setFileStats(const QString &fileName, const SourceBrowserFileStats &stats);
    const QMap<QString, SourceBrowserFileStats> &fileStats() const { return fileStats_; }

private:
    // Every symbol entered anywhere below the database; the collections only point into it.
    std::unique_ptr<SymbolPool> ownPool_;
    QMap<QString, SourceBrowserFileStats> fileStats_;
};
