// What the variable window tests share: a debugger whose variables are a table of values
// (numbers, structures, arrays, pointers) that it reports through the builder the way the real
// engine does, and a main window that hands it out with a state and a selected frame.
#pragma once

#include "core/ExpressionValue.h"
#include "core/ParserException.h"
#include "debugger/VariableListBuilder.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/editor/kest/KestEditorWindows.h"
#include "ide/shell/ShellContext.h"
#include "ide/shell/testing/TestKestWindow.h"
#include "kit/tests/KitSettings.h"
#include "kit/tests/KitTestApp.h"
#include "properties/PropertyValue.h"
#include "testing/FakeDebugger.h"

#include <QComboBox>
#include <QLayout>
#include <QMap>
#include <QMenu>
#include <QStringList>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

struct FakeVariable {
    enum Kind { Number, Structure, Array, Pointer, Text };
    Kind kind = Number;
    QString type = QStringLiteral("int");
    ExpressionValue value = ExpressionValue::fromSigned(0, 2);
    QString address;
    QStringList members;     // a structure's member names, each a variable "name.member"
    int count = 0;           // an array's elements "name[i]"
    QString pointedType;     // a pointer's target type; its target is "(*name)"
    QString string;          // what a char pointer points at
};

class VariableDebugger : public FakeDebugger {
public:
    QMap<QString, FakeVariable> variables;
    QStringList evaluated;                      // texts handed to evaluate
    QList<QPair<QString, QString>> assigned;     // (expression, value) handed to assign
    QStringList locals;                          // names frameLocals lists
    QStringList globals;
    QStringList parameters;
    int evaluations = 0;
    bool refuseAssign = false;                   // assign throws, as for a value the target cannot take

    void setNumber(const QString &name, qint64 number, int size = 2, const QString &address = QString())
    {
        FakeVariable v;
        v.value = ExpressionValue::fromSigned(number, size);
        v.address = address.isEmpty() ? QStringLiteral("0x%1").arg(0x200 + variables.size() * 2, 4, 16, QLatin1Char('0'))
                                      : address;
        v.type = size == 1 ? QStringLiteral("char") : size == 4 ? QStringLiteral("long") : QStringLiteral("int");
        variables[name] = v;
    }
    void setStructure(const QString &name, const QString &type, const QStringList &members)
    {
        FakeVariable v;
        v.kind = FakeVariable::Structure;
        v.type = type;
        v.value = ExpressionValue::fromString(QStringLiteral("<struct>"), 4);
        v.address = QStringLiteral("0x0300");
        v.members = members;
        variables[name] = v;
    }
    void setArray(const QString &name, int count)
    {
        FakeVariable v;
        v.kind = FakeVariable::Array;
        v.type = QStringLiteral("int[%1]").arg(count);
        v.value = ExpressionValue::fromString(QStringLiteral("<array>"), count * 2);
        v.address = QStringLiteral("0x0400");
        v.count = count;
        variables[name] = v;
        for (int i = 0; i < count; ++i)
            setNumber(name + QStringLiteral("[%1]").arg(i), i, 2, QStringLiteral("0x%1").arg(0x400 + 2 * i, 4, 16, QLatin1Char('0')));
    }
    void setPointer(const QString &name, const QString &pointedType, const QString &string = QString())
    {
        FakeVariable v;
        v.kind = FakeVariable::Pointer;
        v.type = pointedType + QStringLiteral(" *");
        v.value = ExpressionValue::fromUnsigned(0x214, 2);
        v.address = QStringLiteral("0x0500");
        v.pointedType = pointedType;
        v.string = string;
        variables[name] = v;
    }

    void describe(const QString &label, const QString &expression, VariableListBuilder *builder)
    {
        if (!variables.contains(expression))
            throw ParserException(QStringLiteral("unknown name '%1'").arg(expression));
        const FakeVariable v = variables.value(expression);
        switch (v.kind) {
        case FakeVariable::Number:
            builder->addItem(label, expression, v.value, v.type, v.address);
            break;
        case FakeVariable::Text:
            builder->addItem(label, expression, v.value, v.type, v.address);
            break;
        case FakeVariable::Structure: {
            VariableViewItem *previous = builder->beginChildren(label, expression, v.value, v.type, v.address, 4);
            for (const QString &member : v.members)
                describe(member, expression + u'.' + member, builder);
            builder->setCurrentParent(previous);
            break;
        }
        case FakeVariable::Array: {
            int count = v.count;
            if (builder->arrayDisplayMode(expression, v.type, &count) == VariableListBuilder::Plain) {
                builder->addItem(label, expression, v.value, v.type, v.address);
                break;
            }
            VariableViewItem *previous =
                builder->beginArrayChildren(label, expression, v.value, v.type, v.address, 2 * count);
            for (int i = 0; i < count && i < v.count; ++i)
                describe(QStringLiteral("[%1]").arg(i), expression + QStringLiteral("[%1]").arg(i), builder);
            builder->endArrayChildren(previous);
            break;
        }
        case FakeVariable::Pointer: {
            int count = 0;
            const int mode = builder->pointerDisplayMode(expression, v.pointedType, v.value, &count);
            if (mode == VariableListBuilder::AsString) {
                builder->addItem(label, expression, ExpressionValue::fromString(QLatin1Char('"') + v.string + QLatin1Char('"')),
                                 QStringLiteral("char *"), v.address);
            } else if (mode == VariableListBuilder::PointedTo) {
                VariableViewItem *previous = builder->beginChildren(label, expression, v.value, v.type, v.address, 2);
                const QString target = QStringLiteral("(*") + expression + u')';
                if (variables.contains(target))
                    describe(QStringLiteral("*"), target, builder);
                builder->setCurrentParent(previous);
            } else {
                builder->addItem(label, expression, v.value, v.type, v.address);
            }
            break;
        }
        }
    }

    bool evaluateToText(const EvaluationContext &context, const QString &name, const QString &expression,
                        VariableListBuilder *builder) override
    {
        ++evaluations;
        builder->setContext(context);
        describe(name, expression, builder);
        return true;
    }
    bool evaluate(const EvaluationContext &, const QString &expression, ExpressionValue &value) override
    {
        evaluated << expression;
        value = ExpressionValue::fromSigned(0, 2);
        return true;
    }
    void assign(const EvaluationContext &, const QString &expression, const QString &value) override
    {
        assigned.append({expression, value});
        if (refuseAssign)
            throw ParserException(QStringLiteral("cannot assign '%1'").arg(value));
        if (variables.contains(expression))
            variables[expression].value = ExpressionValue::fromSigned(value.toLongLong(), variables[expression].value.size());
    }
    void frameLocals(Frame *, VariableListBuilder *builder) override
    {
        for (const QString &name : locals)
            describe(name, name, builder);
    }
    void frameGlobals(Frame *, VariableListBuilder *builder) override
    {
        for (const QString &name : globals)
            describe(name, name, builder);
    }
    void frameParameters(Frame *, VariableListBuilder *builder) override
    {
        for (const QString &name : parameters)
            describe(name, name, builder);
    }
};

// A menu's entries as their menu texts, "|" for a separator.
inline QStringList menuEntries(const QMenu &menu)
{
    QStringList entries;
    for (QAction *action : menu.actions())
        entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return entries;
}

// A tool strip's row left to right: buttons by the text they show, "|" for a separator, "~" for the
// stretch and "combo" for a combo box.
inline QStringList stripEntries(QWidget *strip)
{
    QStringList entries;
    QLayout *outer = strip->layout();
    for (int r = 0; outer && r < outer->count(); ++r) {
        QLayout *row = outer->itemAt(r)->layout();
        for (int i = 0; row && i < row->count(); ++i) {
            QLayoutItem *item = row->itemAt(i);
            if (item->spacerItem())
                entries << QStringLiteral("~");
            else if (auto *button = qobject_cast<QToolButton *>(item->widget()))
                entries << (button->defaultAction() ? button->defaultAction()->iconText() : button->text());
            else if (qobject_cast<QComboBox *>(item->widget()))
                entries << QStringLiteral("combo");
            else if (item->widget() && item->widget()->inherits("WidgetStripSeparator"))
                entries << QStringLiteral("|");
        }
    }
    return entries;
}

class VariableTestWindow : public TestKestWindow, public KestEditorWindowsHost {
public:
    KestEditorWindows windows;
    SymbolicDebuggerInterface *session = nullptr;
    int frameIndex = 0;
    int state = Stopped;
    bool connected = true;
    QStringList errors;
    QList<int> selectedFrames;

    KestEditorWindows editorWindows() const override { return windows; }
    SymbolicDebuggerInterface *currentDebugger() override { return session; }
    int selectedFrameIndex() const override { return frameIndex; }
    void selectFrame(int index) override
    {
        frameIndex = index;
        selectedFrames << index;
    }
    int ideState() const override { return state; }
    bool isTargetConnected() const override { return connected; }
    void showError(const QString &text) override { errors << text; }
    // The bytes of every new binary editor asked for.
    QList<QByteArray> binaryDocuments;
    Edit *openBinaryData(const QByteArray &bytes) override
    {
        binaryDocuments << bytes;
        return nullptr;
    }
};

class VariableWindowTest : public ::testing::Test {
protected:
    VariableWindowTest()
    {
        kitTestApp();
        GUIBuilder::clearDictionary();
        builder = std::make_unique<GUIBuilder>();
        builder->load(QStringLiteral(TARVEX_SOURCE_DIR "/ide/commands/data/kest.xml"));
        env = std::make_unique<KitSettings>();
        setting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
        window = std::make_unique<VariableTestWindow>();
        window->session = &debugger;
        debugger.frames.push_back(std::make_unique<Frame>());
    }
    ~VariableWindowTest() override
    {
        window.reset();
        env.reset();
        builder.reset();
        GUIBuilder::clearDictionary();
    }
    // What start-up hands the windows: the test's settings.
    ShellContext shell() const
    {
        ShellContext context;
        EnvironmentSettings *settings = env->settings.get();
        context.settings = [settings] { return settings; };
        return context;
    }
    void setting(const char *key, const QString &value)
    {
        if (PropertyValue *found = env->settings->findSetting(QLatin1String(key)))
            found->setValue(value);
    }

    VariableDebugger debugger;
    std::unique_ptr<GUIBuilder> builder;
    std::unique_ptr<KitSettings> env;
    std::unique_ptr<VariableTestWindow> window;
};
