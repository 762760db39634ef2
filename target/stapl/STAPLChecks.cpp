// The name checks after a successful parse: every procedure gets a scope of its own with the
// data blocks and procedures it USES, its labels and its variables wherever they stand; every
// reference to an unknown name is reported once and declared as the message says.
#include "target/stapl/STAPLPlayer.h"

using namespace stapl;

STAPLTree *STAPLPlayer::findTopLevel(int kind, const QString &name) const
{
    if (!m_script)
        return nullptr;
    for (STAPLTree *node : m_script->children)
        if (node && node->kind == kind && node->name == name)
            return node;
    return nullptr;
}

void STAPLPlayer::declare(STAPLScope &scope, STAPLTree *node)
{
    std::map<QString, STAPLTree *> *map = nullptr;
    const char *what = nullptr;
    switch (node->kind) {
    case Label: map = &scope.labels; what = "label"; break;
    case Boolean: case Integer: map = &scope.variables; what = "variable"; break;
    case Data: map = &scope.dataBlocks; what = "data block"; break;
    case Procedure: map = &scope.procedures; what = "procedure"; break;
    default: return;
    }
    if (!map->emplace(node->name, node).second)
        reportError(QStringLiteral("%1 '%2' already defined").arg(QLatin1String(what), node->name));
}

void STAPLPlayer::collectDeclarations(STAPLTree *tree, STAPLScope &scope)
{
    if (!tree)
        return;
    if (tree->kind == Label || tree->kind == Boolean || tree->kind == Integer) {
        declare(scope, tree);
        return;
    }
    for (STAPLTree *child : tree->children)
        collectDeclarations(child, scope);
}

void STAPLPlayer::checkUses(STAPLTree *chain, STAPLScope &scope)
{
    for (STAPLTree *entry = chain; entry && entry->kind == Uses; entry = entry->child(0)) {
        if (STAPLTree *block = findTopLevel(Data, entry->name)) {
            declare(scope, block);
            for (STAPLTree *child : block->children)
                if (child)
                    declare(scope, child);
        } else if (STAPLTree *procedure = findTopLevel(Procedure, entry->name)) {
            declare(scope, procedure);
        } else {
            reportError(QStringLiteral("using undeclared procedure or data block '%1'").arg(entry->name));
        }
    }
}

void STAPLPlayer::checkStatements(STAPLTree *tree, STAPLScope &scope)
{
    if (!tree)
        return;
    switch (tree->kind) {
    case Identifier:
        if (!scope.variables.count(tree->name)) {
            reportError(QStringLiteral("undeclared variable '%1', assuming 'BOOLEAN %2;'").arg(tree->name, tree->name));
            STAPLTree *placeholder = make(Boolean, tree->name);
            placeholder->children = {nullptr};
            scope.variables[tree->name] = placeholder;
        }
        return;
    case Call:
        // A called procedure must come in through USES.
        if (!scope.procedures.count(tree->name)) {
            reportError(QStringLiteral("undeclared procedure '%1', assuming 'PROCEDURE %2;'").arg(tree->name, tree->name));
            scope.procedures[tree->name] = make<STAPLProcedure>(tree->name);
        }
        return;
    case Goto:
        if (!scope.labels.count(tree->name)) {
            reportError(QStringLiteral("undeclared label '%1', assuming '%2:'").arg(tree->name, tree->name));
            scope.labels[tree->name] = make(Label, tree->name);
        }
        return;
    default:
        for (STAPLTree *child : tree->children)
            checkStatements(child, scope);
    }
}
