// What the variable views cost: refreshing a structure of 1,000 members in a watch (goal under
// 50 ms), expanding an array of 10,000 elements (goal under 200 ms) and refreshing 50 watches
// (goal under 20 ms), over a debugger that reports its values from a table as the engine does.
#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "debugger/gui/WatchWindow.h"
#include "ide/shell/DockHost.h"
#include "testing/FakeDebugger.h"

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

// "big" is a structure of 1,000 members m0..m999, "table" an array of 10,000 elements, "w<n>"
// plain numbers; every refresh sees new values so that the rows are really updated.
class TableDebugger : public FakeDebugger {
public:
    int generation = 0;
    bool evaluateToText(const EvaluationContext &context, const QString &name, const QString &expression,
                        VariableListBuilder *builder) override
    {
        builder->setContext(context);
        if (expression == QLatin1String("big")) {
            VariableViewItem *previous = builder->beginChildren(
                name, expression, ExpressionValue::fromString(QStringLiteral("<struct>"), 2000), QStringLiteral("struct big"),
                QStringLiteral("0x1000"), 2000);
            for (int i = 0; i < 1000; ++i) {
                const QString member = QStringLiteral("m%1").arg(i);
                builder->addItem(member, expression + u'.' + member, ExpressionValue::fromSigned(i + generation, 2),
                                 QStringLiteral("int"), QStringLiteral("0x%1").arg(0x1000 + 2 * i, 4, 16, QLatin1Char('0')));
            }
            builder->setCurrentParent(previous);
        } else if (expression == QLatin1String("table")) {
            int count = 10000;
            if (builder->arrayDisplayMode(expression, QStringLiteral("int"), &count) == VariableListBuilder::Plain) {
                builder->addItem(name, expression, ExpressionValue::fromString(QStringLiteral("<array>"), 20000),
                                 QStringLiteral("int[10000]"), QStringLiteral("0x2000"));
                return true;
            }
            VariableViewItem *previous = builder->beginArrayChildren(
                name, expression, ExpressionValue::fromString(QStringLiteral("<array>"), 20000), QStringLiteral("int[10000]"),
                QStringLiteral("0x2000"), 2 * count);
            for (int i = 0; i < count; ++i) {
                const QString index = QStringLiteral("[%1]").arg(i);
                builder->addItem(index, expression + index, ExpressionValue::fromSigned(i, 2), QStringLiteral("int"),
                                 QString());
            }
            builder->endArrayChildren(previous);
        } else {
            builder->addItem(name, expression, ExpressionValue::fromSigned(expression.size() + generation, 2),
                             QStringLiteral("int"), QStringLiteral("0x0200"));
        }
        return true;
    }
};

class Host : public QWidget, public DockHost {
public:
    SymbolicDebuggerInterface *session = nullptr;
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int ideState() const override { return Stopped; }
    int selectedFrameIndex() const override { return 0; }
};

double milliseconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TableDebugger d;
    d.frames.push_back(std::make_unique<Frame>());
    Host host;
    host.session = &d;
    host.resize(800, 600);

    double structure = 1e9;
    {
        WatchWindow watch(QStringLiteral("Watch &1"), QPixmap(), QStringLiteral("Watch1Window"), &host,
                          QStringLiteral("watch"), ShellContext());
        watch.addWatch(FilePath(), 0, QStringLiteral("big"));
        for (int round = 0; round < 10; ++round) {
            ++d.generation;
            watch.targetExecuting();
            const auto t0 = std::chrono::steady_clock::now();
            watch.watchView()->refresh(d.frame(0));
            structure = std::min(structure, milliseconds(t0));
        }
    }
    double expansion = 1e9;
    int elements = 0;
    for (int round = 0; round < 5; ++round) {
        WatchWindow watch(QStringLiteral("Watch &2"), QPixmap(), QStringLiteral("Watch2Window"), &host,
                          QStringLiteral("watch"), ShellContext());
        watch.addWatch(FilePath(), 0, QStringLiteral("table"));
        VariableViewItem *row = watch.variableView()->topRows().first();
        const auto t0 = std::chrono::steady_clock::now();
        // As a confirmed expansion does it: the whole array at once.
        watch.variableView()->setDisplayMode(row, VariableListBuilder::Elements, 10000, QString());
        expansion = std::min(expansion, milliseconds(t0));
        elements = row->childCount();
    }
    double fifty = 1e9;
    {
        WatchWindow watch(QStringLiteral("Watch &3"), QPixmap(), QStringLiteral("Watch3Window"), &host,
                          QStringLiteral("watch"), ShellContext());
        for (int i = 0; i < 50; ++i)
            watch.addWatch(FilePath(), 0, QStringLiteral("w%1").arg(i));
        for (int round = 0; round < 20; ++round) {
            ++d.generation;
            watch.targetExecuting();
            const auto t0 = std::chrono::steady_clock::now();
            watch.watchView()->refresh(d.frame(0));
            fifty = std::min(fifty, milliseconds(t0));
        }
    }
    std::printf("variable view, refresh of a 1,000-member structure: best %.2f ms (goal 50 ms)\n", structure);
    std::printf("variable view, expansion of %d elements: best %.2f ms (goal 200 ms)\n", elements, expansion);
    std::printf("variable view, refresh of 50 watches: best %.2f ms (goal 20 ms)\n", fifty);
    return 0;
}
