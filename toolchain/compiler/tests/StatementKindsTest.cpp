#include "toolchain/compiler/CStatements.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Every statement class answers stmtCast exactly as the run-time type does, for each class
// asked of it (the three loops are loops too), const or not.
TEST(StatementKinds, CastByKindAgreesWithTheRunTimeType)
{
    const SourcePosition at{};
    std::vector<std::unique_ptr<Stmt>> statements;
    statements.emplace_back(new CompoundStmt(at));
    statements.emplace_back(new ExprStmt(at, nullptr));
    statements.emplace_back(new IfStmt(at, nullptr, nullptr, nullptr));
    statements.emplace_back(new SwitchStmt(at, 4));
    statements.emplace_back(new LabeledStmt(at, 5, nullptr));
    statements.emplace_back(new GotoStmt(at, 6));
    statements.emplace_back(new ForStmt(at, 7));
    statements.emplace_back(new DoStmt(at, 8));
    statements.emplace_back(new WhileStmt(at, 9));
    statements.emplace_back(new ReturnStmt(at, nullptr));

    struct Question {
        const char *name;
        std::function<bool(Stmt *)> agrees;
    };
    auto ask = [](auto *tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return [](Stmt *s) {
            const Stmt *c = s;
            return stmtCast<T>(s) == dynamic_cast<T *>(s) && stmtCast<const T>(c) == dynamic_cast<const T *>(c) &&
                   stmtCast<const T>(s) == dynamic_cast<const T *>(s);
        };
    };
    const Question questions[] = {
        {"CompoundStmt", ask((CompoundStmt *)nullptr)}, {"ExprStmt", ask((ExprStmt *)nullptr)},
        {"IfStmt", ask((IfStmt *)nullptr)},             {"SwitchStmt", ask((SwitchStmt *)nullptr)},
        {"LabeledStmt", ask((LabeledStmt *)nullptr)},   {"GotoStmt", ask((GotoStmt *)nullptr)},
        {"LoopStmt", ask((LoopStmt *)nullptr)},         {"ForStmt", ask((ForStmt *)nullptr)},
        {"DoStmt", ask((DoStmt *)nullptr)},             {"WhileStmt", ask((WhileStmt *)nullptr)},
        {"ReturnStmt", ask((ReturnStmt *)nullptr)},
    };
    for (const auto &statement : statements)
        for (const Question &question : questions)
            EXPECT_TRUE(question.agrees(statement.get())) << question.name << " of kind " << int(statement->kind);
    int loops = 0;
    for (const auto &statement : statements)
        loops += stmtCast<LoopStmt>(statement.get()) != nullptr;
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(stmtCast<CompoundStmt>(static_cast<Stmt *>(nullptr)), nullptr);
    EXPECT_EQ(stmtCast<const LoopStmt>(static_cast<const Stmt *>(nullptr)), nullptr);
}

} // namespace
