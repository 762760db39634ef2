// Value records of one symbol, one placed run of a section and one memory segment of a
// loaded program, with the texts the symbols and memory usage windows show.
#pragma once

#include <QString>

#include <cstdint>

class SymbolInformation {
public:
    enum SymbolClass : int {
        SourceFile = 4096,
        Variable = 4097,
        Section = 4098,
        Label = 4099,
        Equate = 4100,
        Function = 4101,
    };

    SymbolInformation() = default;
    SymbolInformation(std::uint32_t value, std::uint32_t size, int line, int symbolClass, bool local,
                      const QString &sourceFile, const QString &name, const QString &typeName,
                      const QString &sectionName);
    virtual ~SymbolInformation();

    virtual std::uint32_t value() const { return m_value; }
    virtual std::uint32_t lastAddress() const { return m_lastAddress; }
    virtual std::uint32_t size() const { return m_size; }
    virtual int line() const { return m_line; }
    virtual int symbolClass() const { return m_class; }
    virtual bool isLocal() const { return m_local; }
    virtual QString valueText() const;
    virtual QString sizeText() const;
    virtual QString addressText() const;
    virtual QString lastAddressText() const;
    virtual QString rangeText() const;
    virtual QString sourceFile() const { return m_sourceFile; }
    virtual QString name() const { return m_name; }
    virtual QString typeName() const { return m_typeName; }
    virtual QString sectionName() const { return m_sectionName; }

private:
    std::uint32_t m_value = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_lastAddress = 0xFFFFFFFFu;
    int m_line = 0;
    int m_class = Label;
    bool m_local = false;
    QString m_sourceFile;
    QString m_name;
    QString m_typeName;
    QString m_sectionName;
};

// Sections and segments share one shape: a name, a second text, a start, a size and a
// second size (0 as the object-file interface makes them).
class PlacedRangeInformation {
public:
    PlacedRangeInformation(const QString &name, const QString &text, std::uint32_t start, std::uint32_t size,
                           std::uint32_t secondSize = 0)
        : m_name(name), m_text(text), m_start(start), m_size(size), m_secondSize(secondSize) {}
    virtual QString name() const { return m_name; }
    virtual QString text() const { return m_text; }
    virtual std::uint32_t start() const { return m_start; }
    virtual std::uint32_t size() const { return m_size; }
    virtual std::uint32_t secondSize() const { return m_secondSize; }

protected:
    // Owners delete the concrete class; nothing deletes through this base.
    ~PlacedRangeInformation() = default;

private:
    QString m_name;
    QString m_text;
    std::uint32_t m_start;
    std::uint32_t m_size;
    std::uint32_t m_secondSize;
};

class SectionInformation final : public PlacedRangeInformation {
public:
    using PlacedRangeInformation::PlacedRangeInformation;
};

class SegmentInformation final : public PlacedRangeInformation {
public:
    using PlacedRangeInformation::PlacedRangeInformation;
};
