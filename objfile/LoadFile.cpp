// Readers of the five image formats and the load-file factory. Text readers take the file line
// by line in fixed-size pieces, as the format's line counter in error messages expects.
#include "objfile/LoadFile.h"

#include "core/HException.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// The type identifiers are shared strings: typeForFileName hands out the table's own pointers.
const char *const binType = "bin";
const char *const ihexType = "ihex";
const char *const hexType = "hex";
const char *const tihexType = "tihex";
const char *const srecType = "srec";

} // namespace

const uint8_t *StandardLoadFileSection::data(bool preferCopy) const
{
    return preferCopy && m_copy ? m_copy.get() : m_data;
}

uint8_t *StandardLoadFileSection::copy()
{
    if (!m_copy) {
        m_copy = std::make_unique<uint8_t[]>(size_t(std::max(m_size, 1)));
        if (m_size > 0)
            std::memcpy(m_copy.get(), m_data, size_t(m_size));
    }
    return m_copy.get();
}

uint8_t *ExpandingLoadFileSection::grow(int32_t n)
{
    m_bytes.resize(m_bytes.size() + size_t(n));
    m_data = m_bytes.data();
    m_size += n;
    return m_bytes.data() + (m_size - n);
}

UploadLoadFileSection::UploadLoadFileSection(const std::string &name, uint32_t address, std::vector<uint8_t> bytes)
    : StandardLoadFileSection(name, address, int32_t(bytes.size()), nullptr), m_bytes(std::move(bytes))
{
    m_data = m_bytes.data();
}

uint32_t LoadFileSections::totalSize() const
{
    uint32_t total = 0;
    for (const auto &section : program)
        total += uint32_t(section->size());
    return total;
}

uint32_t LoadFileSections::eepromSize() const
{
    uint32_t total = 0;
    for (const auto &section : eeprom)
        total += uint32_t(section->size());
    return total;
}

void LoadFileSections::addRanges(std::vector<std::pair<uint32_t, uint32_t>> &ranges) const
{
    for (const auto &section : program) {
        if (section->size() > 0)
            ranges.emplace_back(section->address(), section->address() + uint32_t(section->size()) - 1);
    }
}

void LoadFileSections::sort()
{
    auto byAddress = [](const auto &a, const auto &b) { return a->address() < b->address(); };
    std::stable_sort(program.begin(), program.end(), byAddress);
    std::stable_sort(eeprom.begin(), eeprom.end(), byAddress);
}

LoadFileSections &LoadFileInterface::sections()
{
    if (!m_sectionsRead && m_enabled) {
        if (!readSections())
            throw HException("cannot read sections from load file");
        m_sectionsRead = true;
    }
    return m_sections;
}

void LoadFileInterface::releaseCopies()
{
    for (auto &section : m_sections.program)
        section->releaseCopy();
    for (auto &section : m_sections.eeprom)
        section->releaseCopy();
}

void LoadFileInterface::sortSections()
{
    sections().sort();
}

void LoadFileInterface::makeContiguous(int fill)
{
    LoadFileSections &list = sections();
    if (list.program.empty())
        return;
    // In 64 bits: a section that ends at 2^32 must not wrap its end round to 0.
    uint64_t lowest = 0xFFFFFFFF, end = 0;
    for (const auto &section : list.program) {
        lowest = std::min<uint64_t>(lowest, section->address());
        end = std::max<uint64_t>(end, uint64_t(section->address()) + uint64_t(section->size()));
    }
    if (end == 0)
        return;
    if (end - lowest > maximumImageSpan)
        throw HException("load file spans more than 16 MiB");
    const uint32_t length = uint32_t(end - lowest);
    auto buffer = std::make_unique<uint8_t[]>(std::max<uint32_t>(length, 1));
    std::fill_n(buffer.get(), length, uint8_t(fill));
    for (const auto &section : list.program) {
        if (section->size() > 0)
            std::memcpy(buffer.get() + (section->address() - lowest), section->data(false), size_t(section->size()));
    }
    list.program.clear();
    list.program.push_back(
        std::make_unique<StandardLoadFileSection>("Contiguous section", uint32_t(lowest), int32_t(length), buffer.get()));
    m_contiguous = std::move(buffer);
}

BinaryLoadFile::BinaryLoadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HException(("cannot open " + path).toStdString());
    const qint64 length = file.size();
    m_buffer.resize(size_t(length));
    if (file.read(reinterpret_cast<char *>(m_buffer.data()), length) != length)
        throw HException(("cannot read " + path).toStdString());
}

void BinaryLoadFile::setLoadAddress(uint32_t address)
{
    if (address == m_loadAddress)
        return;
    m_sections.clear();
    m_sectionsRead = false;
    m_loadAddress = address;
}

bool BinaryLoadFile::readSections()
{
    m_sections.program.push_back(
        std::make_unique<StandardLoadFileSection>("data", m_loadAddress, int32_t(m_buffer.size()), m_buffer.data()));
    return true;
}

uint8_t *TextLoadFile::place(uint32_t address, int32_t count)
{
    // A text image is a handful of memory ranges; a run past 16 MiB is a broken or hostile file.
    if (count < 0 || (m_current && m_current->size() + int64_t(count) > int64_t(maximumImageSpan)))
        throw HException("load file spans more than 16 MiB");
    if (!m_current || address != m_current->address() + uint32_t(m_current->size())) {
        auto section = std::make_unique<ExpandingLoadFileSection>(address);
        m_current = section.get();
        m_sections.program.push_back(std::move(section));
    }
    return m_current->grow(count);
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

uint8_t decodeHexByte(const char *text, uint8_t *checksum)
{
    const int high = hexDigitValue(text[0]);
    const int low = high < 0 ? -1 : hexDigitValue(text[1]);
    if (low < 0)
        throw HException("invalid ASCII encoded byte");
    const uint8_t value = uint8_t(high * 16 + low);
    if (checksum)
        *checksum = uint8_t(*checksum + value);
    return value;
}

namespace {

// Hands out the lines of a text file as the fixed-buffer reads see them: CR LF becomes LF, a
// line longer than the buffer arrives in pieces, and each piece counts as a line.
class LineReader {
public:
    LineReader(const QString &path, int bufferSize) : m_limit(bufferSize - 1)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw HException(("cannot open " + path).toStdString());
        m_text = file.readAll();
        m_text.replace("\r\n", "\n");
    }

    // The next line (with its LF when it has one); false at the end of the file.
    bool next(std::string &line)
    {
        if (m_position >= m_text.size())
            return false;
        const char *text = m_text.constData();
        const qsizetype stop = std::min(m_text.size(), m_position + m_limit);
        const void *newline = std::memchr(text + m_position, '\n', size_t(stop - m_position));
        const qsizetype end = newline ? static_cast<const char *>(newline) - text + 1 : stop;
        line.assign(text + m_position, size_t(end - m_position));
        m_position = end;
        return true;
    }

    int lineNumber = 1;

private:
    QByteArray m_text;
    qsizetype m_position = 0;
    qsizetype m_limit;
};

// Runs the per-line handler and adds the line number to any failure.
template <typename Handler> void readLines(LineReader &reader, Handler handler, const char *endOfFileMessage)
{
    std::string line;
    try {
        while (reader.next(line)) {
            if (!handler(line))
                return;
            ++reader.lineNumber;
        }
        if (endOfFileMessage)
            throw HException(endOfFileMessage);
    } catch (const HException &e) {
        throw HException(e.message() + " : line " + std::to_string(reader.lineNumber));
    }
}

// A byte at position i of the line (NUL beyond its end, which decodes as a bad digit).
const char *at(const std::string &line, size_t i)
{
    static const char nothing[2] = {0, 0};
    return i < line.size() ? line.c_str() + i : nothing;
}

} // namespace

HexLoadFile::HexLoadFile(const QString &path)
{
    LineReader reader(path, 64);
    readLines(
        reader,
        [this](const std::string &line) {
            if (line.size() < 8)
                throw HException("invalid address");
            uint32_t address = 0;
            for (size_t i = 0; i < 8; i += 2)
                address = (address << 8) | decodeHexByte(line.c_str() + i);
            const int32_t count = int32_t((line.size() - 8) / 3);
            uint8_t *out = place(address, count);
            for (int32_t b = 0; b < count; ++b) {
                const size_t position = 8 + size_t(b) * 3;
                if (line[position] != ' ')
                    throw HException("invalid seperator");
                out[b] = decodeHexByte(at(line, position + 1));
            }
            return true;
        },
        nullptr);
}

IntelHexLoadFile::IntelHexLoadFile(const QString &path)
{
    LineReader reader(path, 530);
    uint32_t upper = 0, segment = 0;
    readLines(
        reader,
        [&](const std::string &line) {
            if (line.empty() || line[0] != ':')
                throw HException("missing record mark in hex file");
            uint8_t sum = 0;
            size_t p = 1;
            auto next = [&]() {
                const uint8_t value = decodeHexByte(at(line, p), &sum);
                p += 2;
                return value;
            };
            const uint8_t count = next();
            const uint8_t high = next(), low = next(), type = next();
            bool endOfFile = false;
            switch (type) {
            case 0x00: {
                const uint32_t address = ((upper << 16) | (uint32_t(high) << 8) | low) + segment * 16;
                uint8_t *out = place(address, count);
                for (int i = 0; i < count; ++i)
                    out[i] = next();
                break;
            }
            case 0x01:
                endOfFile = true;
                break;
            case 0x02:
                segment = uint32_t(next()) << 8;
                segment |= next();
                break;
            case 0x04:
                upper = uint32_t(next()) << 8;
                upper |= next();
                break;
            case 0x03:
            case 0x05: {
                uint32_t entry = 0;
                for (int i = 0; i < 4; ++i)
                    entry = (entry << 8) | next();
                setEntryPoint(entry);
                break;
            }
            default:
                break;
            }
            next();
            if (sum != 0)
                throw HException("invalid checksum");
            return !endOfFile;
        },
        "invalid end of file in hex file");
}

SRecordLoadFile::SRecordLoadFile(const QString &path)
{
    LineReader reader(path, 530);
    uint32_t dataRecords = 0;
    readLines(
        reader,
        [&](const std::string &line) {
            if (line.empty() || line[0] != 'S')
                throw HException("no leading 'S' character");
            const char type = line.size() > 1 ? line[1] : '\0';
            uint8_t sum = 0;
            size_t p = 2;
            auto next = [&]() {
                const uint8_t value = decodeHexByte(at(line, p), &sum);
                p += 2;
                return value;
            };
            const int count = next();
            auto readAddress = [&](int bytes) {
                uint32_t address = 0;
                for (int i = 0; i < bytes; ++i)
                    address = (address << 8) | next();
                return address;
            };
            switch (type) {
            case '0':
                for (int i = 0; i < count - 1; ++i)
                    next();
                break;
            case '1':
            case '2':
            case '3': {
                const int addressBytes = type - '0' + 1;
                const uint32_t address = readAddress(addressBytes);
                const int length = std::max(0, count - addressBytes - 1);
                uint8_t *out = place(address, length);
                for (int i = 0; i < length; ++i)
                    out[i] = next();
                ++dataRecords;
                break;
            }
            case '5':
                if (readAddress(2) != (dataRecords & 0xFFFF))
                    throw HException("incorrect data record count");
                break;
            case '7':
            case '8':
            case '9':
                setEntryPoint(readAddress('9' - type + 2));
                break;
            default:
                break;
            }
            const uint8_t expected = uint8_t(~sum);
            if (decodeHexByte(at(line, p)) != expected)
                throw HException("invalid checksum");
            return true;
        },
        nullptr);
}

TIHexLoadFile::TIHexLoadFile(const QString &path)
{
    LineReader reader(path, 64);
    uint32_t address = 0;
    readLines(
        reader,
        [&](const std::string &line) {
            if (!line.empty() && line[0] == '@') {
                // A bad digit would load the data at a wrong address without a word.
                address = 0;
                size_t i = 1;
                for (; i < line.size(); ++i) {
                    const unsigned char c = static_cast<unsigned char>(line[i]);
                    if (c <= 32 || c > 127)
                        break;
                    const int digit = hexDigitValue(char(c));
                    if (digit < 0 || i > 8)
                        throw HException("invalid address");
                    address = (address << 4) | uint32_t(digit);
                }
                if (i == 1)
                    throw HException("invalid address");
                return true;
            }
            if (!line.empty() && line[0] == 'q')
                return false;
            const int32_t count = int32_t((line.size() + 1) / 3);
            if (count > 0) {
                uint8_t *out = place(address, count);
                for (int32_t b = 0; b < count; ++b)
                    out[b] = decodeHexByte(at(line, size_t(b) * 3));
                address += uint32_t(count);
            }
            return true;
        },
        "unexpected end of file");
}

LoadFileFactory::LoadFileFactory()
    : m_formats{{binType, "*.bin *.rom", "Binary"},
                {ihexType, "*.hex", "Intel Hex"},
                {hexType, "*.lst", "Hex"},
                {tihexType, "*.txt", "TI Hex"},
                {srecType, "*.s19 *.srec", "Motorola S-Record"}}
{
}

LoadFileInterface *LoadFileFactory::create(const QString &path, const char *type)
{
    if (!type)
        return nullptr;
    const std::string t(type);
    if (t == "bin")
        return new BinaryLoadFile(path);
    if (t == "ihex")
        return new IntelHexLoadFile(path);
    if (t == "hex")
        return new HexLoadFile(path);
    if (t == "tihex")
        return new TIHexLoadFile(path);
    if (t == "srec")
        return new SRecordLoadFile(path);
    return nullptr;
}

const char *LoadFileFactory::typeForFileName(const QString &name) const
{
    if (name.isNull())
        return nullptr;
    struct Suffix {
        const char *suffix;
        const char *type;
    };
    static const Suffix suffixes[] = {
        {".bin", binType},   {".BIN", binType},   {".rom", binType},    {".ROM", binType},    {".hex", ihexType},
        {".HEX", ihexType},  {".lst", hexType},   {".LST", hexType},    {".txt", tihexType},  {".TXT", tihexType},
        {".srec", srecType}, {".SREC", srecType}, {".s19", srecType},   {".S19", srecType},
    };
    for (const Suffix &s : suffixes) {
        if (name.endsWith(QLatin1String(s.suffix)))
            return s.type;
    }
    return nullptr;
}

bool loadFileAddressOrder(const LoadFileListEntry &a, const LoadFileListEntry &b)
{
    return a.loadFile->sections().firstAddress() < b.loadFile->sections().firstAddress();
}
