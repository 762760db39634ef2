// The chain scans follow from what every IEEE 1149.1 device does: an IR scan of all ones puts
// each device into BYPASS, so a run of zeros followed by ones comes out after exactly one chain
// length; after a reset, a device with an IDCODE register shows a 32-bit value whose lowest bit
// is 1 and a device without one shows a single 0 bit.
#include "target/TargetJTAGInterface.h"

#include "core/ApplicationPaths.h"
#include "core/XMLDepth.h"
#include "properties/PropertyClass.h"

#include <QDomDocument>
#include <QFile>
#include <QStringList>

#include <algorithm>

TargetJTAGInterface::~TargetJTAGInterface() = default;

namespace {

// The default IR length of each type of the device table, -1 for none.
struct TypeEntry {
    const char *text;
    int irLength;
};
const TypeEntry deviceTypes[] = {
    {"AVR", -1}, {"AVRX", -1}, {"ARM7", 4}, {"ARM9", 4}, {"ARM10", -1}, {"ARM11", 5},
    {"ADIv5", 4}, {"XSCALE", -1}, {"XSCALE2", -1}, {"Feroceon", -1},
};

bool parseHex(QString text, uint32_t &value)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    bool ok = false;
    value = text.toUInt(&ok, 16);
    return ok;
}

} // namespace

int TargetJTAGInterface::measureChain(bool ir)
{
    const int n = std::min(scanBufferBits(), 8192) / 2;
    if (n <= 0)
        return 0;
    setScanBits(0, 0, n - 1);
    setScanBits(1, n, 2 * n - 1);
    if (ir)
        scanIR(2 * n, 1);
    else
        scanDR(2 * n, 1);
    for (int i = 0; i < n; ++i)
        if (scanBits(n + i, n + i) & 1)
            return i;
    return 0;
}

int TargetJTAGInterface::exploreChain(std::vector<JtagDeviceRecord> &devices, int &totalIRLength)
{
    devices.clear();
    beginScan();
    resetTap();
    totalIRLength = measureChain(true);
    int count = measureChain(false);
    endScan();
    if (count <= 0)
        return 0;

    // A scan never needs more than the buffer holds: 32 bits a device at the most.
    count = std::min({count, maxExploredDevices, std::max(scanBufferBits(), 32) / 32});
    const int bits = 32 * count;
    beginScan();
    resetTap();
    setScanBits(0, 0, bits - 1);
    scanDR(bits, 1);
    endScan();
    int position = 0;
    for (int i = 0; i < count; ++i) {
        JtagDeviceRecord device;
        if (position < bits && (scanBits(position, position) & 1)) {
            device.idcode = position + 31 < bits ? scanBits(position, position + 31) : 0;
            position += 32;
        } else {
            position += 1;
        }
        devices.push_back(device);
    }

    beginScan();
    resetTap();
    totalIRLength = measureChain(true);
    endScan();

    int s = 0;
    for (int index = 0; index < count; ++index) {
        JtagDeviceRecord &device = devices[size_t(index)];
        int irLength = -1;
        loadDeviceTable(device.idcode, device.type, device.name, device.manufacturer, irLength);
        if (irLength < 0) {
            device.irLengthGuessed = true;
            if (index == count - 1) {
                irLength = totalIRLength - s;
            } else {
                irLength = totalIRLength - s;
                for (int bit = s + 1; bit < totalIRLength; ++bit)
                    if (scanBits(bit, bit) & 1) {
                        irLength = bit - s;
                        break;
                    }
            }
        }
        device.irLength = std::max(irLength, 0);
        device.irCapture = 0;
        for (int j = 0; j < device.irLength && s + j < scanBufferBits(); ++j)
            if (scanBits(s + j, s + j) & 1)
                device.irCapture |= 1u << (j % 32);
        device.drAfter = index;
        device.drBefore = count - index - 1;
        device.irAfter = s;
        device.irBefore = totalIRLength - device.irLength - s;
        s += device.irLength;
    }
    return count;
}

QString TargetJTAGInterface::deviceTablePath() { return installationDirectory() + QStringLiteral("/targets/devices.xml"); }

bool TargetJTAGInterface::loadDeviceTable(uint32_t idcode, int &type, QString &name, QString &manufacturer, int &irLength)
{
    const uint32_t manufacturerCode = (idcode >> 1) & 0x7FF;
    type = UnknownType;
    irLength = -1;
    manufacturer = QStringLiteral("0x%1").arg(manufacturerCode, 3, 16, QLatin1Char('0'));
    QFile file(deviceTablePath());
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !setDomContentChecked(document, file.readAll()))
        return false;
    bool found = false;
    const QDomNodeList entries = document.elementsByTagName(QStringLiteral("device"));
    for (int i = 0; i < entries.count(); ++i) {
        const QDomElement entry = entries.at(i).toElement();
        uint32_t mask = 0xFFFFFFFF, code = 0;
        const QString maskText = entry.attribute(QStringLiteral("mask"));
        const QString text = entry.firstChild().nodeValue();
        if ((!maskText.isEmpty() && !parseHex(maskText, mask)) || !parseHex(entry.attribute(QStringLiteral("idcode")), code))
            continue;
        if ((idcode & mask) != code || text.isEmpty())
            continue;
        found = true;
        name = text;
        const QString typeText = entry.attribute(QStringLiteral("type"));
        for (size_t t = 0; t < std::size(deviceTypes); ++t)
            if (typeText == QLatin1String(deviceTypes[t].text)) {
                type = int(t);
                irLength = deviceTypes[t].irLength;
            }
        bool ok = false;
        const int given = entry.attribute(QStringLiteral("irlen")).toInt(&ok, 10);
        if (ok)
            irLength = given;
        break;
    }
    const QDomNodeList makers = document.elementsByTagName(QStringLiteral("manufacturer"));
    for (int i = 0; i < makers.count(); ++i) {
        const QDomElement maker = makers.at(i).toElement();
        uint32_t code = 0;
        if (parseHex(maker.attribute(QStringLiteral("code")), code) && code == manufacturerCode) {
            manufacturer = maker.firstChild().nodeValue();
            break;
        }
    }
    return found;
}

QStringList jtagDeviceColumnTitles()
{
    return {QStringLiteral("Device"), QStringLiteral("IDCODE"), QStringLiteral("Device Name"), QStringLiteral("Manufacturer"),
            QStringLiteral("Part"), QStringLiteral("Version"), QStringLiteral("Bits Before/After"), QStringLiteral("IR Length"),
            QStringLiteral("IR Capture")};
}

QStringList jtagDeviceColumnTexts(const JtagDeviceRecord &device, int index)
{
    return {QStringLiteral("#%1").arg(index),
            QStringLiteral("0x") + QStringLiteral("%1").arg(device.idcode, 8, 16, QLatin1Char('0')).toUpper(),
            device.name,
            device.manufacturer,
            QStringLiteral("0x%1").arg((device.idcode >> 12) & 0xFFFF, 4, 16, QLatin1Char('0')),
            QString::number(device.idcode >> 28),
            QStringLiteral("DR=%1/%2   IR=%3/%4").arg(device.drBefore).arg(device.drAfter).arg(device.irBefore).arg(device.irAfter),
            QString::number(device.irLength),
            QStringLiteral("0x%1").arg(device.irCapture, 0, 16)};
}

std::vector<std::unique_ptr<PropertyClass>> createJtagDeviceReportClasses()
{
    const QString page = QStringLiteral("JTAG Chain");
    struct Numeric {
        const char *name, *group, *shortText, *longText;
    };
    static const Numeric numeric[] = {
        {"ir_length", "Device Report", "Instruction Register Width", "The number of bits in the device's Instruction Register (IR)."},
        {"dr_pre", "JTAG Chain", "JTAG Data Bits Before", "The number of bits in the DR scan before the device."},
        {"dr_post", "JTAG Chain", "JTAG Data Bits After", "The number of bits in the DR scan after the device."},
        {"ir_pre", "JTAG Chain", "JTAG Instruction Bits Before", "The number of bits in the IR scan before the device."},
        {"ir_post", "JTAG Chain", "JTAG Instruction Bits After", "The number of bits in the IR scan after the device."},
    };
    struct Text {
        const char *name, *group, *shortText;
        QString longText;
    };
    const Text texts[] = {
        {"idcode", "Device Report", "Reported IDCODE", QStringLiteral("The IDCODE reported by the device.")},
        {"ir_print", "Device Report", "Instruction Register Print",
         QStringLiteral("The initial data scanned out of the IR when in BYPASS.  This should be 0x1 but some devices do not "
                        "adhere strictly to the JTAG specification.")},
        {"device_name", "Information", "Device Name",
         QStringLiteral("The device name decoded from the IDCODE and Kestrum's internal device database.  Add to "
                        "$(KestDir)/targets/targets.xml if you wish to extend the database.")},
        {"manufacturer_name", "Information", "Manufacturer Name", QStringLiteral("The manufacturer name decoded from the IDCODE.")},
    };
    std::vector<std::unique_ptr<PropertyClass>> classes;
    for (const Numeric &n : numeric) {
        classes.push_back(std::make_unique<PropertyClass>(QLatin1String(n.name), PropertyClass::IntegerRange, 0, 1024, page,
                                                          QLatin1String(n.group), QLatin1String(n.shortText),
                                                          QLatin1String(n.longText), 0));
        classes.back()->setReadOnly(true);
    }
    for (const Text &t : texts) {
        classes.push_back(std::make_unique<PropertyClass>(QLatin1String(t.name), PropertyClass::String, page, QLatin1String(t.group),
                                                          QLatin1String(t.shortText), t.longText, QString()));
        classes.back()->setReadOnly(true);
    }
    return classes;
}

QString jtagDeviceReportText(const QString &name, const JtagDeviceRecord &device)
{
    const std::pair<const char *, QString> values[] = {
        {"ir_length", QString::number(device.irLength)},
        {"dr_pre", QString::number(device.drBefore)},
        {"dr_post", QString::number(device.drAfter)},
        {"ir_pre", QString::number(device.irBefore)},
        {"ir_post", QString::number(device.irAfter)},
        {"idcode", QStringLiteral("0x") + QStringLiteral("%1").arg(device.idcode, 8, 16, QLatin1Char('0')).toUpper()},
        {"ir_print", QStringLiteral("0x") + QString::number(device.irCapture, 16).toUpper()},
        {"device_name", device.name},
        {"manufacturer_name", device.manufacturer},
    };
    for (const auto &[key, text] : values)
        if (name == QLatin1String(key))
            return text;
    return QString();
}
