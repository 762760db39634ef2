// The compiler's object for a unit depends on the unit and the options alone: compiled again in
// the same process, after other units have come and gone (their symbols, trees and arenas
// freed and taken again), it comes out byte for byte the same. The optimiser's trials compile
// a unit several times in one run and compare what they get, so a choice that followed the
// addresses of earlier allocations would make them judge code that no plain run would give.
// The units are random programs (csmith's, fitted to a 16-bit int; the run-time headers they
// share are preprocessed into one file beside them), whose many globals and locals of equal
// weight compete for registers.
#include "toolchain/compiler/tests/InProcessCompile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const QString kUnits = QStringLiteral(TARVEX_TEST_DATA "/random");

class RepeatableOutput : public ::testing::Test {
protected:
    // Compiles the unit in this process; answers the object's bytes, empty when it failed.
    QByteArray compile(const QString &unit, const std::vector<std::string> &options, const QString &object)
    {
        std::vector<std::string> args = {"mccomp", "-w"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back((kUnits + "/" + unit).toStdString());
        return compileInProcess(args, m_dir.filePath(QString::number(options.size()) + "-" + object));
    }

    QTemporaryDir m_dir;
};

const std::vector<std::vector<std::string>> kOptionSets = {{"-O"}, {"-O", "-mcpux"}};

// Where two objects first differ, -1 when they are the same (the bytes themselves say little).
qsizetype firstDifference(const QByteArray &a, const QByteArray &b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i])
            return i;
    return a.size() == b.size() ? -1 : common;
}

// The unit where a global's address went to a register or to the stack by where its symbols
// happened to lie in memory: compiled, then after another unit, then once more.
TEST_F(RepeatableOutput, SameUnitAfterAnotherCompilesTheSame)
{
    for (const auto &options : kOptionSets) {
        SCOPED_TRACE(optionText(options));
        const QByteArray first = compile("cs9181.c", options, "first.kxo");
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(compile("cs9000.c", options, "between.kxo").isEmpty());
        EXPECT_EQ(firstDifference(compile("cs9181.c", options, "second.kxo"), first), -1);
        EXPECT_EQ(firstDifference(compile("cs9181.c", options, "third.kxo"), first), -1);
    }
}

// Every unit of the set compiled going through the set one way and then the other: each meets
// a different history the second time (the units compiled before it, and how much of their
// memory is free again).
TEST_F(RepeatableOutput, UnitsCompileTheSameInEitherOrder)
{
    const QStringList units = QDir(kUnits).entryList({QStringLiteral("*.c")}, QDir::Files, QDir::Name);
    ASSERT_GE(units.size(), 4);
    for (const auto &options : kOptionSets) {
        SCOPED_TRACE(optionText(options));
        std::vector<QByteArray> forward;
        for (const QString &unit : units) {
            forward.push_back(compile(unit, options, unit + ".f.kxo"));
            EXPECT_FALSE(forward.back().isEmpty()) << unit.toStdString();
        }
        for (qsizetype i = units.size(); i-- > 0;)
            EXPECT_EQ(firstDifference(compile(units[i], options, units[i] + ".b.kxo"), forward[size_t(i)]), -1)
                << units[i].toStdString();
    }
}

} // namespace
