// The generic target: one object per target connection (simulator, probe, adapter). It holds
// what every target shares (name, capabilities, properties, the erased ranges of the running
// operation) and runs the programming operations; subclasses do the device work.
#pragma once

#include "core/TextFileCache.h"
#include "objfile/LoadFile.h"
#include "properties/PropertyClass.h"
#include "properties/PropertyValue.h"
#include "script/engine/ESClass.h"
#include "target/TargetAddressRanges.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class PropertyValueList;
class QDomElement;
class TargetInterface;
class TargetInterfaceHelperFunctions;
class TargetMemoryInterface;
class TargetRegisterInterface;

using LoadSectionList = std::vector<std::unique_ptr<LoadFileSectionInterface>>;

// The value a target keeps for its own Device Type and Connection properties.
class TargetInterfacePropertyValue : public PropertyValue {
public:
    explicit TargetInterfacePropertyValue(PropertyClass *propertyClass) : PropertyValue(propertyClass) {}
    using PropertyValue::setValue;
    // Never copied.
    PropertyValue *clone() const override { return nullptr; }
    bool isDefault() const override { return true; }
    void setValue(const QString &text) override { m_text = text; }
    // The stored text, or the class default while it is empty.
    QString value() const override;

private:
    QString m_text;
};

// The "Connection" property of a target: its choices are the target's connection choices.
class ConnectionPropertyClass : public PropertyClass {
public:
    ConnectionPropertyClass(TargetInterface *target, const QString &page);
    QString description() const override;
    QStringList enumerates() const override;

private:
    TargetInterface *m_target;
};

class TargetInterface : public ESClass {
public:
    // Capability bits that the generic commands test.
    enum Capability : unsigned {
        CanVerifyAfterDownload = 0x8,
        CanReset = 0x10,
        HasInterrupts = 0x80,
        CanEraseRange = 0x100,
        HasCycleCounter = 0x200,
        CanEraseAll = 0x800,
        HasCycleCounterAlt = 0x1000,
        CanLockRange = 0x2000,
        CanLockAll = 0x4000,
        CanUnlockRange = 0x8000,
        CanUnlockAll = 0x10000,
        CanBlankCheck = 0x80000,
    };

    TargetInterface(unsigned capabilityBits, const QString &name, TargetInterfaceHelperFunctions *helpers);
    ~TargetInterface() override;

    // ---- Persistence and connection choice.
    virtual void saveProperties(QDomElement &element);
    virtual bool loadProperties(const QDomElement &element);
    virtual bool hasConnectionChoices() { return false; }
    virtual QString connectionDescription() { return QString(); }
    virtual QStringList connectionChoices() { return QStringList(); }
    virtual void setConnection(const QString &text);
    virtual QString connection();

    // ---- Device work: what a subclass supplies.
    virtual void connect(const QString &connection, bool identify) = 0;
    virtual void connectTo(const QString &connection) { connect(connection, false); }
    virtual void disconnect() = 0;
    virtual bool isConnected() = 0;
    virtual int presentCount() { return 0; }
    virtual bool isStopped() = 0;
    // The processor has stopped for good: it sleeps with nothing left that could wake it (a
    // program that has ended). Only a target that can tell answers true.
    virtual bool hasHalted() { return false; }
    virtual bool beginDebugSession();
    virtual bool endDebugSession();
    virtual bool needsDisconnectionPolling() { return false; }
    // A target that still answers may know that its connection went all the same (a cable
    // pulled and plugged back in, which leaves the device in another state).
    virtual bool hasLostConnection() { return false; }
    // A target that is busy where a connection check would disturb it asks to be passed over.
    virtual bool skipConnectionCheck() { return false; }
    virtual TargetMemoryInterface *codeMemoryInterface() = 0;
    // The memory that scripts and the debugger read and write.
    virtual TargetMemoryInterface *memoryInterface() = 0;
    virtual TargetMemoryInterface *eepromMemoryInterface() { return nullptr; }
    virtual QStringList memoryRegionNames() { return QStringList(); }
    // The empty name selects the default region.
    virtual void selectMemoryRegion(const QString &) {}
    virtual TargetMemoryInterface *currentMemoryInterface() { return codeMemoryInterface(); }
    // Called once after the sections of a download or programming command were written.
    virtual void programmingDone() {}
    virtual TargetRegisterInterface *registerInterface() { return nullptr; }
    virtual uint64_t cycleCount() { return 0; }
    virtual bool isProcessorCompatible(const QString &) { return true; }
    virtual unsigned capabilities() { return m_capabilityBits; }
    virtual void setCapability(unsigned mask, bool on);
    virtual void reset(bool halt, bool forDownload) = 0;
    virtual void go() = 0;
    // Sets the program counter first when setPC is true, then runs.
    virtual void goFrom(bool setPC, uint32_t address) = 0;
    virtual bool attach();
    virtual void singleStep() = 0;
    virtual void stop() = 0;
    virtual void clearBreakpoints(bool all) = 0;
    // Open and close device access around the outermost operation.
    virtual void operationStarted() {}
    virtual void operationFinished() {}

    // ---- Programming operations; each runs in its own log group and operation frame.
    virtual void eraseAll(TargetMemoryInterface *memory, const QString &memoryName);
    virtual void eraseAll();
    virtual void eraseRange(TargetMemoryInterface *memory, TargetAddressRanges &erasedRanges, uint32_t start,
                            uint32_t size);
    virtual bool blankCheck();
    virtual void lockAll(TargetMemoryInterface *memory, const QString &memoryName);
    virtual void lockAll();
    virtual void lockRange(TargetMemoryInterface *memory, uint32_t start, uint32_t size);
    virtual void unlockAll(TargetMemoryInterface *memory, const QString &memoryName);
    virtual void unlockAll();
    virtual void unlockRange(TargetMemoryInterface *memory, uint32_t start, uint32_t size);
    virtual void eraseLoadFile(LoadFileInterface *loadFile, const QString &fileName, bool useModified,
                               bool differential);
    virtual void downloadLoadFile(LoadFileInterface *loadFile, const QString &fileName, bool useModified,
                                  bool differential);
    // Reads back the memory the load file's sections cover into out.
    virtual void uploadLoadFile(LoadFileInterface *loadFile, const QString &fileName, LoadFileSections &out);
    // Throws HException for the first section outside the memory description.
    virtual void checkLoadFile(LoadFileInterface *loadFile);
    // True when every compared byte matched; a mismatch is no exception.
    virtual bool verifyLoadFile(LoadFileInterface *loadFile, const QString &fileName, bool useModified,
                                bool rangesOnly);

    virtual bool eraseAllBeforeDownload() = 0;
    virtual bool connectionState() { return isConnected(); }

    // ---- Event scripts: each answers true when its script is empty.
    virtual bool runResetScript(bool forDownload);
    virtual bool hasDebugInterfaceResetScript();
    virtual bool runDebugInterfaceResetScript();
    virtual bool runAttachScript();
    virtual bool runRunScript();
    virtual bool runStopScript();
    virtual bool runDebugBeginScript();
    virtual bool runDebugEndScript();
    virtual bool runConnectScript();
    virtual bool runDisconnectScript();

    // Appends the Device Type value while connected and the Connection value when the
    // target has choices, each once.
    virtual void propertyValues(PropertyValueList &list);
    virtual void savedPropertyValues(PropertyValueList &list) { propertyValues(list); }
    virtual int interruptCount() { return 0; }
    virtual void interruptDescription(int, QString &, QString &) {}
    virtual QStringList menuEntries();
    virtual void executeMenuEntry(const QString &name);
    virtual QString formatAddress(uint32_t address);
    // The host has bound or cleared the project of the helpers.
    virtual void projectChanged() {}
    virtual void triggerInterrupt(int) {}
    virtual void setConnected(bool) {}
    // True when the section name is one of the ';'-separated "No Load Sections" (exact case).
    virtual bool isNoLoadSection(const QString &sectionName);
    virtual bool keepsProgramOnReset() { return true; }

    // ---- Operation frame: only the outermost begin and end reach the device.
    void beginOperation();
    // The new depth; an unbalanced call at depth 0 stays at 0.
    int endOperation();
    int operationDepth() const { return m_operationDepth; }
    TargetAddressRanges &erasedCodeRanges() { return m_erasedCodeRanges; }
    TargetAddressRanges &erasedEepromRanges() { return m_erasedEepromRanges; }

    // ---- Workers that run inside a caller's frame and open no log group.
    void checkSectionsFit(TargetMemoryInterface *memory, const LoadSectionList &sections);
    void programSections(TargetMemoryInterface *memory, TargetAddressRanges &erasedRanges,
                         const LoadSectionList &sections, uint32_t totalBytes, bool useModified, bool differential);
    void eraseSections(TargetMemoryInterface *memory, TargetAddressRanges &erasedRanges,
                       const LoadSectionList &sections, uint32_t totalBytes, bool useModified, bool differential,
                       bool checkRequiresErase);
    void lockSections(TargetMemoryInterface *memory, const LoadSectionList &sections, uint32_t totalBytes);
    void unlockSections(TargetMemoryInterface *memory, const LoadSectionList &sections, uint32_t totalBytes);
    bool verifySections(TargetMemoryInterface *memory, const TargetAddressRanges &ranges,
                        const LoadSectionList &sections, uint32_t totalBytes, bool useModified, bool rangesOnly);
    void uploadSections(TargetMemoryInterface *memory, const LoadSectionList &sections, uint32_t totalBytes,
                        LoadSectionList &out);

    // ---- Scripts.
    // The object "TargetInterface" on the global object with the target's script methods.
    ESObject *install(ESContext *context) override;
    // Defines the methods (ids 10 to 41) on the object; subclasses add theirs after them.
    void defineScriptMethods(ESContext *context, ESObject *object);
    // Ids 10 to 41; any other id leaves the result as it was. Memory errors pass unchanged.
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    bool runTargetScript(const QString &description, const QString &script);
    QStringList evaluateTargetScript(const QString &description, const QString &script);
    // The target script file's text (empty without one); path receives the file used.
    QString loadTargetScriptFile(QString &path);
    QString projectPropertyValue(const PropertyClass *property, bool expand, const QString &configuration = QString());

    // ---- Plain accessors.
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    TargetInterfaceHelperFunctions *helpers() const { return m_helpers; }
    bool inDebugSession() const { return m_inDebugSession; }
    QString deviceType() const { return m_deviceTypeValue->value(); }
    void setDeviceType(const QString &text) { m_deviceTypeValue->setValue(text); }
    PropertyClass *deviceTypeProperty() const { return m_deviceTypeProperty.get(); }
    TargetInterfacePropertyValue *deviceTypeValue() const { return m_deviceTypeValue.get(); }
    ConnectionPropertyClass *connectionProperty() const { return m_connectionProperty.get(); }
    TargetInterfacePropertyValue *connectionValue() const { return m_connectionValue.get(); }
    // The registered property classes, in creation order; null for an unknown save name.
    const std::vector<PropertyClass *> &registeredProperties() const { return m_registered; }
    PropertyClass *registeredProperty(const QString &saveName) const;
    const QStringList &extraEntries() const { return m_extraEntries; }

    // The last path component after '/', else after ':', else the whole text.
    static QString fileNamePart(const QString &path);

    // Success, cancel and failure texts of an operation frame.
    struct OperationTexts;

private:
    // outcome, when given, is read after the body: false closes with the failure text.
    template <typename Body>
    void runOperation(const OperationTexts &texts, const QString &title, Body body, const bool *outcome = nullptr);
    void wholeMemoryStep(TargetMemoryInterface *memory, const QString &text, void (TargetMemoryInterface::*call)());
    void rangeOperation(TargetMemoryInterface *memory, uint32_t start, uint32_t size, const QString &message,
                        const QString &caption, uint32_t (TargetMemoryInterface::*limit)(),
                        void (TargetMemoryInterface::*call)(uint32_t, uint32_t));
    // Lock or unlock over the sections in chunks; verb is "Locking" or "Unlocking".
    void sectionsOperation(TargetMemoryInterface *memory, const LoadSectionList &sections, uint32_t totalBytes,
                           const QString &verb, uint32_t (TargetMemoryInterface::*limit)(),
                           void (TargetMemoryInterface::*call)(uint32_t, uint32_t));
    QString sectionMessage(const QString &named, const QString &unnamed, const LoadFileSectionInterface &section);
    void progressStart(uint64_t total, const QString &caption);
    void progressAt(uint64_t done);
    void checkCancel();
    bool runEventScript(const char *saveName, const QString &description);
    QString eventScript(const char *saveName);

    QString m_name;
    unsigned m_capabilityBits;
    std::unique_ptr<PropertyClass> m_deviceTypeProperty;
    std::unique_ptr<TargetInterfacePropertyValue> m_deviceTypeValue;
    std::unique_ptr<ConnectionPropertyClass> m_connectionProperty;
    std::unique_ptr<TargetInterfacePropertyValue> m_connectionValue;
    TargetInterfaceHelperFunctions *m_helpers;
    int m_operationDepth = 0;
    TargetAddressRanges m_erasedCodeRanges;
    TargetAddressRanges m_erasedEepromRanges;
    bool m_inDebugSession = false;
    QStringList m_extraEntries;
    // Every scripted operation prepends the target script file: read again only once it changed.
    TextFileCache m_scriptFile;
    // Registered with the host's catalogue, which keeps using them after this target is gone.
    std::vector<PropertyClass *> m_registered;
};

// Creates targets by class name; the subclass fills the table of classes it knows.
class TargetInterfaceFactory {
public:
    struct Entry {
        QString className;
        QString shortName;
        QString displayName;
        // False for a class whose name is known but which this build cannot create yet.
        bool available = true;
    };

    explicit TargetInterfaceFactory(TargetInterfaceHelperFunctions *helpers) : m_helpers(helpers) {}
    virtual ~TargetInterfaceFactory() = default;

    // A new target, or null for a class name the factory does not know.
    virtual TargetInterface *createTarget(const QString &className) = 0;
    const std::vector<Entry> &entries() const { return m_entries; }
    TargetInterfaceHelperFunctions *helpers() const { return m_helpers; }

protected:
    std::vector<Entry> m_entries;
    TargetInterfaceHelperFunctions *m_helpers;
};
