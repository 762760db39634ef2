// The memory-map document of a device or board: segments, sections, register groups,
// registers, bit fields and values, with imports resolved and addresses computed. The
// project system, the link step, the target layer and the debugger all read it.
#pragma once

#include "properties/XMLPP2.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

class MemoryMapElement : public XMLElement {
public:
    // The codes follow the tag names exactly (case-sensitive); readers store and compare them.
    enum Kind : int {
        MemorySegment = 0,
        Register = 1,
        ProgramSection = 2,
        Root = 3,
        RegisterGroup = 4,
        BitField = 5,
        Enum = 6,
        Processor = 7,
        Vector = 8,
        Other = 9, // Import included
    };

    // Access codes as readers store them: 0 read and write.
    enum Access : int { ReadWrite = 0, ReadOnly = 1, WriteOnly = 2, NoAccess = 3 };

    explicit MemoryMapElement(const char *name);

    static Kind kindOfTag(const char *tag);

    // XMLNode::kind() tells element from text; this tells which map element it is.
    Kind elementKind() const { return m_kind; }
    std::uint32_t start() const { return m_start; }
    std::uint32_t size() const { return m_size; }
    // start := the unsigned value of the "start" text (0 when empty or not an expression),
    // plus base when the text begins with "+".
    void resolveStart(std::uint32_t base);
    void setSize(std::uint32_t size) { m_size = size; }

    // On the root of an imported file: the Import element it stands in for.
    MemoryMapElement *importElement() const { return m_importElement; }
    void setImportElement(MemoryMapElement *element) { m_importElement = element; }
    // On the root of each file read or saved: the file's modification time then.
    QDateTime fileTime() const;
    std::int64_t fileTimeNs() const { return m_fileTimeNs; }
    void setFileTimeNs(std::int64_t ns) { m_fileTimeNs = ns; }

    MemoryMapElement *parentElement() const;
    MemoryMapElement *firstChildElement() const;
    MemoryMapElement *nextSiblingElement() const;
    // Children counted from the first up to the first that is not an element.
    int childElementCount() const;

    const char *name() const { return attribute("name"); }
    const char *description() const { return attribute("description"); }
    const char *startText() const { return attribute("start"); }
    const char *sizeText() const { return attribute("size"); }
    const char *access() const { return attribute("access"); }
    const char *addressSymbol() const { return attribute("address_symbol"); }
    const char *sizeSymbol() const { return attribute("size_symbol"); }
    const char *addressSpace() const { return attribute("addressSpace"); }
    const char *load() const { return attribute("load"); }

    bool hasStart() const { return hasAttribute("start"); }
    bool hasSize() const { return hasAttribute("size"); }
    bool hasAccess() const { return hasAttribute("access"); }
    bool hasAddressSymbol() const { return hasAttribute("address_symbol"); }
    bool hasSizeSymbol() const { return hasAttribute("size_symbol"); }
    bool hasAddressSpace() const { return hasAttribute("addressSpace"); }
    // Present and not the empty text.
    bool hasStartText() const;
    bool hasSizeText() const;
    bool isReadOnly() const;
    bool isWriteOnly() const;
    bool isNoAccess() const;
    // "load" is exactly "Yes".
    bool isLoad() const;
    Access accessCode() const;

private:
    Kind m_kind;
    std::uint32_t m_start = 0;
    std::uint32_t m_size = 0;
    MemoryMapElement *m_importElement = nullptr;
    std::int64_t m_fileTimeNs = -1; // -1: no time
};

class MemoryMap : public XMLPP2 {
public:
    MemoryMap();
    ~MemoryMap() override;

    XMLElement *createElement(const char *name) override;
    void reportError(const QString &message) override;

    // Reads the main file and the files its root imports, then computes the addresses.
    // fileName may hold $(name) macros; macros is the ";"-separated name=value list.
    bool load(const QString &fileName, const QString &macros, bool preprocess);
    // The same for a text in memory: no preprocessing, no file of its own.
    bool loadFromText(const QString &text);

    MemoryMapElement *root() const { return static_cast<MemoryMapElement *>(rootElement()); }
    QString fileName() const { return m_fileName; }
    QString docType() const { return m_docType; }
    QString macros() const { return m_macros; }
    bool preprocess() const { return m_preprocess; }

    // Every MemorySegment not inside another one; reverse gives reverse document order.
    std::vector<MemoryMapElement *> memorySegments(bool reverse) const;
    // Every ProgramSection under and including element, not inside another section.
    std::vector<MemoryMapElement *> programSections(MemoryMapElement *element, bool documentOrder) const;
    MemoryMapElement *findMemorySegment(const QString &name) const;

    // Writes the document with its Import elements in place of the imported contents; the
    // tree seen by queries is the same afterwards. False without a root or when the file
    // cannot be written (errorText() then reads "couldn't write <name>").
    bool save(const QString &fileName);
    // True while neither the main file nor any resolved import has a different modification
    // time than when it was read (a missing file counts as changed). One stat per file.
    bool isUpToDate() const;

    // Access code of an "access" text: 1 "ReadOnly", 2 "WriteOnly", 3 "None", else 0.
    static int accessCodeOf(const char *access);

private:
    struct FileRecord {
        QByteArray path;          // as located when read: macros expanded, imports resolved against the main file
        MemoryMapElement *root;   // whose fileTimeNs holds the time read
    };

    QString locate(const QString &name) const;
    MemoryMapElement *readFile(const QString &name, QByteArray *located);
    bool finishLoad(MemoryMapElement *root, const QByteArray &located);
    void resolveImports();
    void computeAddresses(MemoryMapElement *from, std::uint32_t base);
    void swapImports(bool out);
    void forgetImports();

    bool m_preprocess = false;
    QString m_macros;
    QString m_fileName;
    QString m_docType;
    std::vector<FileRecord> m_files; // the main file first (absent after loadFromText)
    std::vector<MemoryMapElement *> m_importedRoots;
    bool m_importsOut = false;
};

// Modification time of a file in nanoseconds since the epoch, -1 when it cannot be stat'ed.
std::int64_t fileModificationTimeNs(const char *path);
