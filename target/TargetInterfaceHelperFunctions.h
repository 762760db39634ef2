// Everything a target needs of its host (logs, progress, cancel, questions, project values,
// macros, scripts, the debugger, the terminal) behind one interface, so targets stay window-free.
#pragma once

#include "properties/MacroSystem.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

class MemoryMap;
class PropertyClass;
class TargetAddressRanges;

class TargetInterfaceHelperFunctions {
public:
    TargetInterfaceHelperFunctions() = default;
    TargetInterfaceHelperFunctions(const TargetInterfaceHelperFunctions &) = delete;
    TargetInterfaceHelperFunctions &operator=(const TargetInterfaceHelperFunctions &) = delete;
    virtual ~TargetInterfaceHelperFunctions();

    // A total of -1 keeps the total and only moves done.
    virtual void progress(int64_t done, int64_t total, const QString &caption, const QString &unit, bool flag) = 0;
    virtual void addBuildLogMessage(const QString &text, bool error, bool marked) = 0;
    virtual void addLogMessage(const QString &text) = 0;
    virtual void addLogError(const QString &text) = 0;
    virtual bool askYesNo(const QString &text) = 0;
    virtual void hostNotification(int) {}
    // Groups do not nest: a new group replaces the current one.
    virtual void beginLogGroup(const QString &text, bool selectable, bool timeStamped, bool third) = 0;
    virtual void endLogGroup(const QString &text) = 0;
    virtual bool isCancelRequested() = 0;
    virtual bool differentialDownloadEnabled() = 0;
    // 0 when the text does not evaluate; never throws.
    virtual uint64_t evaluateExpression(const QString &text) = 0;
    // The first bytes of the program image at an address.
    virtual bool constantValue(uint32_t address, bool narrow, uint64_t &value) = 0;
    virtual void processEvents() = 0;
    virtual bool runScript(const QString &program, const QString &fileName) = 0;
    virtual QStringList evaluateScript(const QString &program, const QString &fileName) = 0;

    virtual QString propertyValueByName(const QString &name, bool expand, const QString &configuration) = 0;
    virtual QString propertyValue(const PropertyClass *property, bool expand, const QString &configuration) = 0;
    virtual QString groupedPropertyValue(const PropertyClass *property, bool expand, const QString &configuration) = 0;
    virtual QString expandGlobalMacros(const QString &text) = 0;
    virtual QString expandSystemMacros(const QString &text) = 0;
    virtual QString expandWithMacros(const QString &macros, const QString &text) = 0;
    virtual QString expandProjectMacros(const QString &text) = 0;
    virtual QString projectTargetScriptFile() = 0;
    virtual void projectMemorySegments(TargetAddressRanges &list) = 0;
    virtual MemoryMap *projectMemoryMap() = 0;
    virtual int spareQuery(int, int) { return 0; }
    virtual void spareNotification(int) {}
    virtual void registerPropertyClass(PropertyClass *property) = 0;
    virtual void unregisterPropertyClass(PropertyClass *property) = 0;
    virtual QString formatAddress(uint32_t address) = 0;
    virtual QString formatByteSize(uint64_t bytes) = 0;
    // The chosen item, or empty when the user cancels.
    virtual QString chooseItem(const QString &caption, const QString &label, const QStringList &items,
                               const QString &current) = 0;
    // A line of text the user types, or empty when the user cancels. A host that cannot ask
    // (a console run) answers the initial text, as it answers the current item of a choice.
    virtual QString askText(const QString &caption, const QString &label, const QString &initial)
    {
        (void)caption;
        (void)label;
        return initial;
    }
    virtual QString projectName() = 0;
    // Forwards to the current debugger; without one they do nothing and answer 0.
    virtual void debuggerForward1(int64_t, int64_t, int64_t) {}
    virtual void debuggerForward2(int64_t, int64_t, int64_t) {}
    virtual void debuggerForward3(int64_t, int64_t, int64_t) {}
    virtual int64_t debuggerQuery(int64_t) { return 0; }
    // Shows the NUL-terminated text of the buffer on the terminal and replaces it with the
    // terminal's input (never more than bufferSize - 1 characters); answers the end of the text.
    virtual char *terminalText(char *buffer, std::size_t bufferSize) = 0;

    // The log item flags of a group: 0x100 selectable, 0x4000 time stamp, 0x8000 the third.
    static unsigned logGroupFlags(bool selectable, bool timeStamped, bool third);
};
