// The generic programming operations of a target: erase, program, lock, unlock, verify and
// upload of load files, ranges and whole memories, each in one log group with progress,
// cancellation between chunks and the same success, cancel and failure texts.
#include "target/TargetInterface.h"

#include "core/HException.h"
#include "core/KestCancelException.h"
#include "core/PunctuationProvider.h"
#include "target/TargetInterfaceHelperFunctions.h"
#include "target/TargetMemoryInterface.h"

#include <algorithm>
#include <vector>

struct TargetInterface::OperationTexts {
    const char *success;
    const char *cancel;
    const char *failure;
};

namespace {

uint32_t sectionTotal(const LoadSectionList &sections)
{
    uint64_t total = 0;
    for (const auto &section : sections)
        total += uint32_t(std::max<int32_t>(section->size(), 0));
    return uint32_t(total);
}

uint32_t sectionSize(const LoadFileSectionInterface &section)
{
    return uint32_t(std::max<int32_t>(section.size(), 0));
}

// A limit of 0 would never advance; treat it as one byte.
uint32_t chunkOf(uint64_t remaining, uint32_t limit)
{
    return uint32_t(std::min<uint64_t>(remaining, std::max<uint32_t>(limit, 1)));
}

QString dash()
{
    return sharedPunctuationProvider().dash();
}

QString quotedFileName(const QString &fileName)
{
    return sharedPunctuationProvider().singleQuoted(TargetInterface::fileNamePart(fileName));
}

} // namespace

// The frame every operation runs in: the log group opens after beginOperation and closes
// with the success text; a cancel and a failure close it with their texts, tell the build
// log, and leave as an HException with the cancel text or as the original exception.
template <typename Body>
void TargetInterface::runOperation(const OperationTexts &texts, const QString &title, Body body, const bool *outcome)
{
    beginOperation();
    m_helpers->beginLogGroup(title, true, true, true);
    auto fail = [&](const QString &text) {
        // The operation's own exception matters more than one from closing device access.
        try {
            endOperation();
        } catch (...) {
        }
        m_helpers->addBuildLogMessage(text, true, true);
        m_helpers->endLogGroup(text);
    };
    try {
        body();
    } catch (const KestCancelException &) {
        fail(QString::fromLatin1(texts.cancel));
        throw HException(texts.cancel);
    } catch (...) {
        fail(QString::fromLatin1(texts.failure));
        throw;
    }
    if (outcome && !*outcome) {
        m_helpers->addBuildLogMessage(QString::fromLatin1(texts.failure), true, true);
        m_helpers->endLogGroup(QString::fromLatin1(texts.failure));
    } else {
        m_helpers->endLogGroup(QString::fromLatin1(texts.success));
    }
    endOperation();
}

void TargetInterface::progressStart(uint64_t total, const QString &caption)
{
    m_helpers->progress(0, int64_t(total), caption, QStringLiteral("bytes"), true);
}

void TargetInterface::progressAt(uint64_t done)
{
    m_helpers->progress(int64_t(done), -1, QString(), QString(), true);
}

void TargetInterface::checkCancel()
{
    if (m_helpers->isCancelRequested())
        throw KestCancelException();
}

QString TargetInterface::sectionMessage(const QString &named, const QString &unnamed,
                                        const LoadFileSectionInterface &section)
{
    const uint32_t size = sectionSize(section);
    const QString name = QString::fromUtf8(section.name() ? section.name() : "");
    const QString sizeText = m_helpers->formatByteSize(size);
    const QString first = formatAddress(section.address());
    const QString last = formatAddress(section.address() + size - 1);
    if (name.isEmpty())
        return unnamed.arg(sizeText, first, dash(), last);
    return named.arg(sizeText, name, first, dash(), last);
}

namespace {

const char *const eraseTexts[] = {"Erase successful", "Erase cancelled", "Erase failed"};
const char *const lockTexts[] = {"Lock successful", "Lock cancelled", "Lock failed"};
const char *const unlockTexts[] = {"Unlock successful", "Unlock cancelled", "Unlock failed"};
const char *const downloadTexts[] = {"Download successful", "Download cancelled", "Download failed"};
const char *const verifyTexts[] = {"Verify successful", "Verify cancelled", "Verify failed"};
const char *const uploadTexts[] = {"Upload successful", "Upload failed", "Upload failed"};

} // namespace

// The frame's success, cancel and failure texts of one family of operations.
static TargetInterface::OperationTexts texts(const char *const (&table)[3])
{
    return {table[0], table[1], table[2]};
}

// ---- Whole memories

void TargetInterface::wholeMemoryStep(TargetMemoryInterface *memory, const QString &text,
                                      void (TargetMemoryInterface::*call)())
{
    m_helpers->progress(0, 10, text, QString(), true);
    (memory->*call)();
    m_helpers->progress(10, -1, QString(), QString(), true);
}

void TargetInterface::eraseAll(TargetMemoryInterface *memory, const QString &memoryName)
{
    runOperation(texts(eraseTexts), QStringLiteral("Erasing all memory"), [&] {
        if (memory)
            wholeMemoryStep(memory, QStringLiteral("Erasing entire ") + memoryName + QStringLiteral(" memory"),
                            &TargetMemoryInterface::eraseAll);
    });
}

void TargetInterface::eraseAll()
{
    runOperation(texts(eraseTexts), QStringLiteral("Erasing all memory"), [&] {
        TargetMemoryInterface *code = codeMemoryInterface();
        if (code && code->isErasable())
            wholeMemoryStep(code, QStringLiteral("Erasing entire Flash memory"), &TargetMemoryInterface::eraseAll);
        TargetMemoryInterface *eeprom = eepromMemoryInterface();
        if (eeprom && eeprom->isErasable())
            wholeMemoryStep(eeprom, QStringLiteral("Erasing entire EEPROM memory"), &TargetMemoryInterface::eraseAll);
        // Recorded only once the erase worked, so that a failed erase is never taken for
        // erased memory by a differential download in the same operation.
        m_erasedCodeRanges.addRange(0, 0xFFFFFFFFu);
        m_erasedEepromRanges.addRange(0, 0xFFFFFFFFu);
    });
}

void TargetInterface::lockAll(TargetMemoryInterface *memory, const QString &memoryName)
{
    runOperation(texts(lockTexts), QStringLiteral("Locking all memory"), [&] {
        if (memory)
            wholeMemoryStep(memory, QStringLiteral("Locking entire ") + memoryName + QStringLiteral(" memory"),
                            &TargetMemoryInterface::lockAll);
    });
}

void TargetInterface::lockAll()
{
    runOperation(texts(lockTexts), QStringLiteral("Locking all memory"), [&] {
        if (TargetMemoryInterface *code = codeMemoryInterface())
            wholeMemoryStep(code, QStringLiteral("Locking entire FLASH memory"), &TargetMemoryInterface::lockAll);
        if (TargetMemoryInterface *eeprom = eepromMemoryInterface())
            wholeMemoryStep(eeprom, QStringLiteral("Locking entire EEPROM memory"), &TargetMemoryInterface::lockAll);
    });
}

void TargetInterface::unlockAll(TargetMemoryInterface *memory, const QString &memoryName)
{
    runOperation(texts(unlockTexts), QStringLiteral("Unlocking all memory"), [&] {
        if (memory)
            wholeMemoryStep(memory, QStringLiteral("Unlocking entire ") + memoryName + QStringLiteral(" memory"),
                            &TargetMemoryInterface::unlockAll);
    });
}

void TargetInterface::unlockAll()
{
    runOperation(texts(unlockTexts), QStringLiteral("Unlocking all memory"), [&] {
        if (TargetMemoryInterface *code = codeMemoryInterface())
            wholeMemoryStep(code, QStringLiteral("Unlocking entire FLASH memory"), &TargetMemoryInterface::unlockAll);
        if (TargetMemoryInterface *eeprom = eepromMemoryInterface())
            wholeMemoryStep(eeprom, QStringLiteral("Unlocking entire EEPROM memory"),
                            &TargetMemoryInterface::unlockAll);
    });
}

// ---- Ranges

void TargetInterface::eraseRange(TargetMemoryInterface *memory, TargetAddressRanges &erasedRanges, uint32_t start,
                                 uint32_t size)
{
    runOperation(texts(eraseTexts), QStringLiteral("Erasing memory range"), [&] {
        m_helpers->addLogMessage(QStringLiteral("Erasing %1 of addresses %2 %3 %4")
                                     .arg(m_helpers->formatByteSize(size), formatAddress(start), dash(),
                                          formatAddress(start + size - 1)));
        progressStart(size, QStringLiteral("Erasing"));
        if (!memory)
            return;
        memory->beginErase();
        try {
            uint64_t address = start;
            uint64_t remaining = size;
            while (remaining) {
                checkCancel();
                uint32_t chunk;
                if (const TargetAddressRange *done = erasedRanges.findRange(uint32_t(address))) {
                    chunk = chunkOf(remaining, uint32_t(std::min<uint64_t>(uint64_t(done->last) - address + 1, 0xFFFFFFFFu)));
                } else {
                    chunk = chunkOf(remaining, memory->maxEraseChunk());
                    uint32_t erasedStart = uint32_t(address);
                    uint32_t erasedLength = chunk;
                    memory->eraseRange(uint32_t(address), chunk, &erasedStart, &erasedLength);
                    if (erasedLength)
                        erasedRanges.addRange(erasedStart, erasedStart + erasedLength - 1);
                }
                address += chunk;
                remaining -= chunk;
                progressAt(address - start);
            }
        } catch (...) {
            memory->endErase();
            throw;
        }
        memory->endErase();
    });
}

void TargetInterface::rangeOperation(TargetMemoryInterface *memory, uint32_t start, uint32_t size,
                                     const QString &message, const QString &caption,
                                     uint32_t (TargetMemoryInterface::*limit)(),
                                     void (TargetMemoryInterface::*call)(uint32_t, uint32_t))
{
    m_helpers->addLogMessage(
        message.arg(m_helpers->formatByteSize(size), formatAddress(start), dash(), formatAddress(start + size - 1)));
    progressStart(size, caption);
    if (!memory)
        return;
    uint64_t done = 0;
    while (done < size) {
        checkCancel();
        const uint32_t chunk = chunkOf(size - done, (memory->*limit)());
        (memory->*call)(uint32_t(start + done), chunk);
        done += chunk;
        progressAt(done);
    }
}

void TargetInterface::lockRange(TargetMemoryInterface *memory, uint32_t start, uint32_t size)
{
    runOperation(texts(lockTexts), QStringLiteral("Locking memory range"), [&] {
        rangeOperation(memory, start, size, QStringLiteral("Locking %1 of addresses %2 %3 %4"),
                       QStringLiteral("Locking"), &TargetMemoryInterface::maxLockChunk,
                       &TargetMemoryInterface::lockRange);
    });
}

void TargetInterface::unlockRange(TargetMemoryInterface *memory, uint32_t start, uint32_t size)
{
    runOperation(texts(unlockTexts), QStringLiteral("Unlocking memory range"), [&] {
        rangeOperation(memory, start, size, QStringLiteral("Unlocking %1 of addresses %2 %3 %4"),
                       QStringLiteral("Unlocking"), &TargetMemoryInterface::maxUnlockChunk,
                       &TargetMemoryInterface::unlockRange);
    });
}

// ---- Load files

void TargetInterface::eraseLoadFile(LoadFileInterface *loadFile, const QString &fileName, bool useModified,
                                    bool differential)
{
    if (!loadFile || !loadFile->isEnabled())
        return;
    runOperation(texts(eraseTexts), QStringLiteral("Erasing ") + quotedFileName(fileName) + QStringLiteral(" on ") + m_name,
                 [&] {
                     LoadFileSections &sections = loadFile->sections();
                     eraseSections(codeMemoryInterface(), m_erasedCodeRanges, sections.program,
                                   sectionTotal(sections.program), useModified, differential, true);
                     eraseSections(eepromMemoryInterface(), m_erasedEepromRanges, sections.eeprom,
                                   sectionTotal(sections.eeprom), useModified, differential, true);
                 });
}

void TargetInterface::downloadLoadFile(LoadFileInterface *loadFile, const QString &fileName, bool useModified,
                                       bool differential)
{
    if (!loadFile || !loadFile->isEnabled())
        return;
    runOperation(texts(downloadTexts),
                 QStringLiteral("Downloading ") + quotedFileName(fileName) + QStringLiteral(" to ") + m_name, [&] {
                     LoadFileSections &sections = loadFile->sections();
                     programSections(codeMemoryInterface(), m_erasedCodeRanges, sections.program,
                                     sectionTotal(sections.program), useModified, differential);
                     programSections(eepromMemoryInterface(), m_erasedEepromRanges, sections.eeprom,
                                     sectionTotal(sections.eeprom), useModified, differential);
                 });
}

void TargetInterface::checkLoadFile(LoadFileInterface *loadFile)
{
    if (!loadFile || !loadFile->isEnabled())
        return;
    LoadFileSections &sections = loadFile->sections();
    checkSectionsFit(codeMemoryInterface(), sections.program);
    checkSectionsFit(eepromMemoryInterface(), sections.eeprom);
}

bool TargetInterface::verifyLoadFile(LoadFileInterface *loadFile, const QString &fileName, bool useModified,
                                     bool rangesOnly)
{
    if (!loadFile || !loadFile->isEnabled())
        return true;
    bool result = true;
    // A mismatch is an answer, not an exception: the frame closes with the failure text
    // and the answer is false.
    runOperation(texts(verifyTexts), QStringLiteral("Verifying ") + quotedFileName(fileName) + QStringLiteral(" on ") + m_name,
                 [&] {
                     LoadFileSections &sections = loadFile->sections();
                     result = verifySections(codeMemoryInterface(), m_erasedCodeRanges, sections.program,
                                             sectionTotal(sections.program), useModified, rangesOnly);
                     if (result)
                         result = verifySections(eepromMemoryInterface(), m_erasedEepromRanges, sections.eeprom,
                                                 sectionTotal(sections.eeprom), useModified, rangesOnly);
                 },
                 &result);
    return result;
}

void TargetInterface::uploadLoadFile(LoadFileInterface *loadFile, const QString &fileName, LoadFileSections &out)
{
    if (!loadFile || !loadFile->isEnabled())
        return;
    runOperation(texts(uploadTexts), QStringLiteral("Uploading ") + fileNamePart(fileName) + QStringLiteral(" from ") + m_name,
                 [&] {
                     LoadFileSections &sections = loadFile->sections();
                     uploadSections(codeMemoryInterface(), sections.program, sectionTotal(sections.program),
                                    out.program);
                     uploadSections(eepromMemoryInterface(), sections.eeprom, sectionTotal(sections.eeprom),
                                    out.eeprom);
                     m_helpers->addBuildLogMessage(QStringLiteral("Upload complete"), false, true);
                 });
}

// ---- Workers

void TargetInterface::checkSectionsFit(TargetMemoryInterface *memory, const LoadSectionList &sections)
{
    if (!memory || memory->memoryDescription().empty())
        return;
    for (const auto &section : sections) {
        const uint32_t size = sectionSize(*section);
        if (!memory->contains(section->address(), size)) {
            const uint32_t first = section->address();
            const uint32_t last = first + (size ? size - 1 : 0);
            throw HException(QString::asprintf("The 0x%08X - 0x%08X load section does not fit the target description.",
                                               first, last)
                                 .toStdString());
        }
    }
}

void TargetInterface::programSections(TargetMemoryInterface *memory, TargetAddressRanges &erasedRanges,
                                      const LoadSectionList &sections, uint32_t totalBytes, bool useModified,
                                      bool differential)
{
    if (!memory)
        return;
    uint64_t done = 0;
    if (totalBytes)
        progressStart(totalBytes, QStringLiteral("Programming"));
    const bool differentialPath =
        differential && m_helpers->differentialDownloadEnabled() && memory->supportsDifferentialDownload();
    for (const auto &section : sections) {
        const uint32_t size = sectionSize(*section);
        const uint32_t start = section->address();
        const uint8_t *data = section->data(useModified);
        const QString name = QString::fromUtf8(section->name() ? section->name() : "");
        if (isNoLoadSection(name)) {
            m_helpers->addLogMessage(QStringLiteral("Not loading section %1").arg(name));
            done += size;
            progressAt(done);
            continue;
        }
        m_helpers->addLogMessage(sectionMessage(QStringLiteral("Programming %1 of %2 addresses %3 %4 %5"),
                                                QStringLiteral("Programming %1 of addresses %2 %3 %4"), *section));
        const uint32_t limit = data ? memory->maxProgramChunk() : memory->maxFillChunk();
        auto writeRun = [&](uint64_t from, uint64_t count, bool pollCancel) {
            const uint64_t runEnd = from + count;
            while (from < runEnd) {
                if (pollCancel)
                    checkCancel();
                const uint32_t chunk = chunkOf(runEnd - from, limit);
                const uint32_t address = uint32_t(start + from);
                if (data)
                    memory->writeMemoryChunk(address, chunk, data + from, from + chunk == size);
                else
                    memory->fill(address, chunk, 0);
                from += chunk;
                done += chunk;
                progressAt(done);
            }
        };
        if (!size)
            continue;
        if (differentialPath) {
            const uint64_t sectionLast = uint64_t(start) + size - 1;
            for (const TargetAddressRange &range : erasedRanges) {
                const uint64_t first = std::max<uint64_t>(range.first, start);
                const uint64_t last = std::min<uint64_t>(range.last, sectionLast);
                if (first <= last)
                    writeRun(first - start, last - first + 1, false);
            }
        } else {
            writeRun(0, size, true);
        }
    }
    if (done != totalBytes)
        progressAt(totalBytes);
}

void TargetInterface::eraseSections(TargetMemoryInterface *memory, TargetAddressRanges &erasedRanges,
                                    const LoadSectionList &sections, uint32_t totalBytes, bool useModified,
                                    bool differential, bool checkRequiresErase)
{
    if (!memory || !memory->isErasable() || !totalBytes)
        return;
    progressStart(totalBytes, QStringLiteral("Erasing"));
    memory->beginErase();
    try {
        const bool differentialPath =
            differential && m_helpers->differentialDownloadEnabled() && memory->supportsDifferentialDownload();
        const bool skipErase = checkRequiresErase && !memory->requiresErase();
        uint64_t done = 0;
        for (const auto &section : sections) {
            const uint32_t size = sectionSize(*section);
            const uint32_t start = section->address();
            const uint8_t *data = section->data(useModified);
            const QString name = QString::fromUtf8(section->name() ? section->name() : "");
            if (isNoLoadSection(name)) {
                m_helpers->addLogMessage(QStringLiteral("Not erasing section %1").arg(name));
                done += size;
                progressAt(done);
                continue;
            }
            m_helpers->addLogMessage(sectionMessage(QStringLiteral("Erasing %1 of %2 addresses %3 %4 %5"),
                                                    QStringLiteral("Erasing %1 of addresses %2 %3 %4"), *section));
            uint64_t offset = 0;
            while (offset < size) {
                checkCancel();
                const uint64_t address = uint64_t(start) + offset;
                const uint64_t remaining = size - offset;
                uint32_t chunk;
                if (const TargetAddressRange *erased = erasedRanges.findRange(uint32_t(address))) {
                    chunk = chunkOf(remaining, uint32_t(std::min<uint64_t>(uint64_t(erased->last) - address + 1, 0xFFFFFFFFu)));
                } else {
                    chunk = 0;
                    if (differentialPath && data) {
                        const uint32_t compareChunk = chunkOf(remaining, memory->maxVerifyChunk());
                        if (memory->compare(uint32_t(address), compareChunk, data + offset))
                            chunk = compareChunk;
                    }
                    if (!chunk) {
                        chunk = chunkOf(remaining, memory->maxEraseChunk());
                        uint32_t erasedStart = uint32_t(address);
                        uint32_t erasedLength = chunk;
                        if (!skipErase)
                            memory->eraseRange(uint32_t(address), chunk, &erasedStart, &erasedLength);
                        if (erasedLength)
                            erasedRanges.addRange(erasedStart, erasedStart + erasedLength - 1);
                    }
                }
                offset += chunk;
                done += chunk;
                progressAt(done);
            }
        }
    } catch (...) {
        memory->endErase();
        throw;
    }
    memory->endErase();
}

void TargetInterface::sectionsOperation(TargetMemoryInterface *memory, const LoadSectionList &sections,
                                        uint32_t totalBytes, const QString &verb,
                                        uint32_t (TargetMemoryInterface::*limit)(),
                                        void (TargetMemoryInterface::*call)(uint32_t, uint32_t))
{
    if (!memory)
        return;
    if (totalBytes)
        progressStart(totalBytes, verb);
    uint64_t done = 0;
    for (const auto &section : sections) {
        m_helpers->addLogMessage(sectionMessage(verb + QStringLiteral(" %1 of %2 addresses %3 %4 %5"),
                                                verb + QStringLiteral(" %1 of addresses %3 %4 %5"), *section));
        const uint32_t size = sectionSize(*section);
        uint64_t offset = 0;
        while (offset < size) {
            const uint32_t chunk = chunkOf(size - offset, (memory->*limit)());
            (memory->*call)(uint32_t(section->address() + offset), chunk);
            offset += chunk;
            done += chunk;
            checkCancel();
            progressAt(done);
        }
    }
    if (done != totalBytes)
        progressAt(totalBytes);
}

void TargetInterface::lockSections(TargetMemoryInterface *memory, const LoadSectionList &sections, uint32_t totalBytes)
{
    sectionsOperation(memory, sections, totalBytes, QStringLiteral("Locking"), &TargetMemoryInterface::maxLockChunk,
                      &TargetMemoryInterface::lockRange);
}

void TargetInterface::unlockSections(TargetMemoryInterface *memory, const LoadSectionList &sections,
                                     uint32_t totalBytes)
{
    sectionsOperation(memory, sections, totalBytes, QStringLiteral("Unlocking"),
                      &TargetMemoryInterface::maxUnlockChunk, &TargetMemoryInterface::unlockRange);
}

bool TargetInterface::verifySections(TargetMemoryInterface *memory, const TargetAddressRanges &ranges,
                                     const LoadSectionList &sections, uint32_t totalBytes, bool useModified,
                                     bool rangesOnly)
{
    if (!memory)
        return true;
    bool result = true;
    uint64_t done = 0;
    if (totalBytes)
        progressStart(totalBytes, QStringLiteral("Verifying"));
    const bool rangeMode =
        rangesOnly && m_helpers->differentialDownloadEnabled() && memory->supportsDifferentialDownload();
    // Compares [offset, offset + count) of the section; false at the first differing chunk.
    auto compareRun = [&](const LoadFileSectionInterface &section, const uint8_t *data, uint64_t offset,
                          uint64_t count) {
        while (count) {
            const uint32_t chunk = chunkOf(count, memory->maxVerifyChunk());
            if (!data || !memory->compare(uint32_t(section.address() + offset), chunk, data + offset)) {
                progressAt(totalBytes);
                return false;
            }
            checkCancel();
            offset += chunk;
            count -= chunk;
            done += chunk;
            progressAt(done);
        }
        return true;
    };
    for (const auto &section : sections) {
        const uint32_t size = sectionSize(*section);
        const uint32_t start = section->address();
        const uint8_t *data = section->data(useModified);
        const QString name = QString::fromUtf8(section->name() ? section->name() : "");
        if (isNoLoadSection(name)) {
            m_helpers->addLogMessage(QStringLiteral("Not verifying section %1").arg(name));
            done += size;
            progressAt(done);
            continue;
        }
        m_helpers->addLogMessage(sectionMessage(QStringLiteral("Verifying %1 of %2 addresses %3 %4 %5"),
                                                QStringLiteral("Verifying %1 of addresses %3 %4 %5"), *section));
        if (rangeMode) {
            if (size) {
                const uint64_t sectionLast = uint64_t(start) + size - 1;
                for (const TargetAddressRange &range : ranges) {
                    const uint64_t first = std::max<uint64_t>(range.first, start);
                    const uint64_t last = std::min<uint64_t>(range.last, sectionLast);
                    if (first <= last && !compareRun(*section, data, first - start, last - first + 1))
                        result = false;
                }
            }
        } else if (size && !compareRun(*section, data, 0, size)) {
            result = false;
        }
        if (!result)
            break;
    }
    if (done != totalBytes)
        progressAt(totalBytes);
    return result;
}

void TargetInterface::uploadSections(TargetMemoryInterface *memory, const LoadSectionList &sections,
                                     uint32_t totalBytes, LoadSectionList &out)
{
    if (!memory)
        return;
    if (totalBytes)
        progressStart(totalBytes, QStringLiteral("Uploading"));
    uint64_t done = 0;
    for (const auto &section : sections) {
        const uint32_t size = sectionSize(*section);
        const std::string name = section->name() ? section->name() : "";
        m_helpers->addLogMessage(QStringLiteral("uploading section %1: size 0x%2, addr 0x%3")
                                     .arg(QString::fromStdString(name), QString::number(size, 16),
                                          QString::number(section->address(), 16)));
        std::vector<uint8_t> bytes(size);
        uint64_t offset = 0;
        while (offset < size) {
            const uint32_t chunk = chunkOf(size - offset, memory->maxUploadChunk());
            if (!memory->readMemory(uint32_t(section->address() + offset), chunk, bytes.data() + offset))
                throw HException("cannot read target memory at 0x" +
                                 QString::number(uint32_t(section->address() + offset), 16).toStdString());
            offset += chunk;
            done += chunk;
            progressAt(done);
        }
        out.push_back(std::make_unique<UploadLoadFileSection>(name, section->address(), std::move(bytes)));
    }
}
