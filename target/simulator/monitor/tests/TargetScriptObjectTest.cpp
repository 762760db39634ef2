// The target's script object on the simulator: every method defined with its help text, memory
// read and written through it, CRC-32 against the BZIP2 check value, files in and out, logging
// and errors.
#include "SimulatorHost.h"

#include "core/HException.h"
#include "script/engine/ESContext.h"
#include "target/simulator/MSP430DeviceLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ScriptContext : public ESContext {
public:
    ScriptContext() { createESContext(this); }
};

class TargetScriptObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        host.byName[QStringLiteral("Target")] = QStringLiteral("MSP430F149");
        host.byName[QStringLiteral("build_output")] = QStringLiteral("app.kxx");
        monitor = std::make_unique<MSP430Monitor>(&host);
        monitor->connect(QString(), false);
        static_cast<TargetInterface *>(monitor.get())->install(&context);
        context.putProperty(context.globalObject(), 0, internAtom(QStringLiteral("DIR")),
                            context.newString(directory.path()));
    }
    void TearDown() override
    {
        if (monitor && monitor->isConnected())
            monitor->disconnect();
        MSP430DeviceLibrary::release();
    }
    // The completion value as text; a script error as "throws <message>".
    QString run(const char *text)
    {
        try {
            const ESEvalResult result = context.evaluate(QString(), QString::fromUtf8(text));
            if (result.kind == ESEvalResult::Exception) {
                ESObject *error = result.value.objectOrNull();
                return QStringLiteral("throws ") +
                       (error ? context.toString(context.getProperty(error, esAtoms().message))
                              : context.toString(result.value));
            }
            return context.toString(result.value);
        } catch (const HException &e) {
            return QStringLiteral("HException ") + QString::fromStdString(e.message());
        }
    }

    QTemporaryDir directory;
    SimulatorHost host;
    std::unique_ptr<MSP430Monitor> monitor;
    ScriptContext context;
};

struct Case {
    const char *script;
    const char *result;
};

void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.script;
}

class TargetScriptCases : public TargetScriptObject, public ::testing::WithParamInterface<Case> {};

TEST_P(TargetScriptCases, Script)
{
    EXPECT_EQ(run(GetParam().script), QString::fromUtf8(GetParam().result));
}

// RAM of the MSP430F149 runs from 0x200 to 0x9FF.
const Case targetScriptCases[] = {
    {"TargetInterface.pokeWord(0x200, -1); TargetInterface.peekWord(0x200)", "65535"},
    {"TargetInterface.pokeWord(0x200, 0x12345); TargetInterface.peekWord(0x200)", "9029"},
    {"TargetInterface.pokeUint32(0x200, -2); TargetInterface.peekUint32(0x200)", "4294967294"},
    {"TargetInterface.pokeByte(0x201, 0x1A5); TargetInterface.peekByte(0x201)", "165"},
    {"TargetInterface.pokeUint16(0x202, 0xBEEF); TargetInterface.peekUint16(0x202) + ' ' + "
     "TargetInterface.peekBytes(0x202, 2).join()", "48879 239,190"},
    {"TargetInterface.pokeBytes(0x300, [49, 50, 51, 52, 53, 54, 55, 56, 57]); TargetInterface.crc32(0x300, 9)",
     "4236843288"},
    {"TargetInterface.pokeMultUint16(0x300, [1, 0xFFFF, 3]); TargetInterface.peekMultUint16(0x300, 3).join()",
     "1,65535,3"},
    {"TargetInterface.pokeMultUint32(0x300, [1, 0xFFFFFFFF]); TargetInterface.peekMultUint32(0x300, 2).join()",
     "1,4294967295"},
    {"TargetInterface.peekBytes(0x300, 0).length", "0"},
    {"TargetInterface.pokeBytes(0x300, 5)", "throws array argument expected"},
    {"TargetInterface.stop(); TargetInterface.isStopped()", "true"},
    {"TargetInterface.getProjectProperty('build_output')", "app.kxx"},
    {"TargetInterface.getProjectProperty('no_such_property') === undefined", "true"},
    {"TargetInterface.getTargetProperty('no_such_property') === undefined", "true"},
    {"TargetInterface.setTargetProperty('no_such_property', 'x'); TargetInterface.getTargetProperty('no_such_property') === undefined", "true"},
    {"TargetInterface.setDeviceTypeProperty('Custom board'); TargetInterface.getTargetProperty('')", "Custom board"},
    {"TargetInterface.readBinary(DIR + '/missing') === undefined", "true"},
    {"TargetInterface.writeBinary(DIR + '/out.bin', [1, 2, 255]); TargetInterface.readBinary(DIR + '/out.bin').join()",
     "1,2,255"},
    {"TargetInterface.pokeBytes(0x400, [9, 8, 7, 6]); TargetInterface.peekBinary(0x400, 4, DIR + '/m.bin');"
     " TargetInterface.pokeBinary(0x500, DIR + '/m.bin'); TargetInterface.peekBytes(0x500, 4).join()", "9,8,7,6"},
    {"TargetInterface.pokeBinary(0x500, DIR + '/missing') === undefined", "true"},
    {"TargetInterface.error('flash locked'); 1", "HException flash locked"},
    {"TargetInterface.peekWord.help", "<b>TargetInterface.peekWord(address)</b> reads a word as an unsigned integer "
                                      "from target memory from address and returns it."},
    {"TargetInterface.writeBinary.help", "<b>TargetInterface.writeBinary(array, filename)</b> write the bytes in "
                                         "array to filename."},
    {"TargetInterface.pokeBytes.length + ' ' + TargetInterface.peekBinary.length + ' ' + TargetInterface.reset.length",
     "3 3 0"},
    {"TargetInterface.setRegister('R5', 0x1234); TargetInterface.getRegister('R5')", "4660"},
    {"TargetInterface.getRegister('R99')", "HException unknown register R99"},
};
INSTANTIATE_TEST_SUITE_P(Simulator, TargetScriptCases, ::testing::ValuesIn(targetScriptCases));

TEST_F(TargetScriptObject, EveryMethodIsDefinedInOrderWithItsHelp)
{
    const char *const methods[] = {
        "reset", "isStopped", "go", "stop", "peekByte", "pokeByte", "peekWord", "pokeWord", "peekUint16",
        "pokeUint16", "pokeUint32", "peekUint32", "peekBytes", "pokeBytes", "peekMultUint16", "pokeMultUint16",
        "peekMultUint32", "pokeMultUint32", "eraseBytes", "delay", "message", "error", "readBinary", "writeBinary",
        "setDeviceTypeProperty", "getProjectProperty", "peekBinary", "pokeBinary", "getTargetProperty",
        "setTargetProperty", "crc32", "expandMacro"};
    for (const char *method : methods) {
        SCOPED_TRACE(method);
        const QString script = QStringLiteral("TargetInterface.%1.help.indexOf('<b>TargetInterface.%1(') == 0")
                                   .arg(QLatin1String(method));
        EXPECT_EQ(run(script.toUtf8().constData()), QStringLiteral("true"));
    }
}

TEST_F(TargetScriptObject, MessagesAndErrorsGoToTheTargetLog)
{
    host.log.clear();
    run("TargetInterface.message('hello')");
    run("TargetInterface.error('bad')");
    EXPECT_EQ(host.log, (QStringList{QStringLiteral("msg hello"), QStringLiteral("msg error: bad")}));
}

TEST_F(TargetScriptObject, AnUnknownMethodIdLeavesTheResult)
{
    ESObject *function = context.newPlainObject();
    function->nativeMethodId = 42;
    ESValue arguments[2] = {ESValue::fromNumber(7), ESValue()};
    monitor->TargetInterface::call(&context, function, nullptr, 1, arguments);
    EXPECT_EQ(arguments[0].number, 7);
}

} // namespace
