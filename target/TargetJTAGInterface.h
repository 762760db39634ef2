// The raw JTAG access a target may offer beside TargetInterface: scans over two bit buffers (in
// on TDI, captured from TDO; bit 0 is shifted first), the chain measurement and exploration
// built on them, and the JTAG device table lookup. The Targets window and the STAPL player
// reach it by a dynamic cast of the target.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class PropertyClass;

// One device of a scanned chain; device 0 is the one whose bits leave TDO first. "Before"
// counts the bits of the devices between TDI and the device, "after" those towards TDO.
struct JtagDeviceRecord {
    QString name;
    QString manufacturer;
    uint32_t idcode = 0; // 0: the device answered with a BYPASS bit
    int type = 10;       // 10: no known type
    int irBefore = 0, irAfter = 0, irLength = 0;
    bool irLengthGuessed = false;
    uint32_t irCapture = 0;
    int drBefore = 0, drAfter = 0;
};

class TargetJTAGInterface {
public:
    // The device types of the device table, and the type of a device the table does not know.
    enum DeviceType { AVR, AVRX, ARM7, ARM9, ARM10, ARM11, ADIv5, XSCALE, XSCALE2, Feroceon, UnknownType };
    static constexpr int maxExploredDevices = 256;

    virtual ~TargetJTAGInterface();

    // Zeros address the whole chain.
    virtual void setChainPosition(int irBefore, int irAfter, int drBefore, int drAfter) = 0;
    virtual void beginScan() = 0;
    virtual void endScan() = 0;
    // Every TAP to Test-Logic-Reset, where devices with an IDCODE register select it.
    virtual void resetTap() = 0;
    virtual int scanBufferBits() = 0;
    // TDI bits first..last to value (0 or 1).
    virtual void setScanBits(int value, int first, int last) = 0;
    // Shift bits through the instruction or data registers, from Run-Test/Idle to the update
    // state; flag is 1 in every use here.
    virtual void scanIR(int bits, int flag) = 0;
    virtual void scanDR(int bits, int flag) = 0;
    // The captured TDO bits first..last (at most 32), bit first in the least significant place.
    virtual uint32_t scanBits(int first, int last) = 0;
    virtual bool supportsDevice(int type) = 0;
    // The TMS line, and one TCK clock with it: the STAPL player walks the TAP with them.
    virtual void setTms(int level) = 0;
    virtual void pulseTck() = 0;

    // The length in bits of the whole IR chain (ir true) or DR chain; 0 when no one comes out.
    int measureChain(bool ir);
    // Scans the chain into devices (at most 256) and the total IR length; answers the count.
    int exploreChain(std::vector<JtagDeviceRecord> &devices, int &totalIRLength);

    // Looks an IDCODE up in the device table: true when an entry matched. Type 10, IR length
    // -1 and the manufacturer as "0x%03x" of its code stand when nothing is found.
    bool loadDeviceTable(uint32_t idcode, int &type, QString &name, QString &manufacturer, int &irLength);
    // The table's file; the installation's "/targets/devices.xml" unless a subclass says else.
    virtual QString deviceTablePath();
};

// The texts of one device in the exploration list, in its column order ("Device", "IDCODE",
// "Device Name", "Manufacturer", "Part", "Version", "Bits Before/After", "IR Length",
// "IR Capture").
QStringList jtagDeviceColumnTexts(const JtagDeviceRecord &device, int index);
QStringList jtagDeviceColumnTitles();

// The read-only property classes that show one device as a report, page "JTAG Chain", in the
// report's order. The IR position classes are named "ir_pre" and "ir_post", apart from the DR
// ones, and every position accepts 0 bits.
std::vector<std::unique_ptr<PropertyClass>> createJtagDeviceReportClasses();
// The text a report property shows for a device; empty for a name the report does not have.
QString jtagDeviceReportText(const QString &propertyName, const JtagDeviceRecord &device);
