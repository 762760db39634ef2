// The ELF reader against the section and symbol tables that llvm-readelf prints for ARM images
// built from C here, little- and big-endian, plus damaged copies of them.
#include "StandInImages.h"

#include "core/HException.h"
#include "target/usb/ElfFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const HException &e) {
        return e.message();
    }
    return "(no exception)";
}

class ElfImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("clang-14")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("llvm-readelf-14")).isEmpty())
            GTEST_SKIP() << "clang-14 and llvm-readelf-14 build and read the stand-in images";
        little = buildImage(dir, QStringLiteral("armv7a-none-eabi"));
        big = buildImage(dir, QStringLiteral("armebv7a-none-eabi"));
        ASSERT_FALSE(little.isEmpty());
        ASSERT_FALSE(big.isEmpty());
    }
    QTemporaryDir dir;
    QString little;
    QString big;
};

} // namespace

TEST_F(ElfImages, AgreeWithReadelf)
{
    for (const QString &path : {little, big}) {
        SCOPED_TRACE(path.toStdString());
        QByteArray listing;
        ASSERT_TRUE(run(QStringLiteral("llvm-readelf-14"), {QStringLiteral("-S"), QStringLiteral("-s"), path}, &listing));
        ElfFile raw(false, false, path);
        raw.load(contents(path));
        EXPECT_EQ(raw.isBigEndian(), path == big);
        int sectionsSeen = 0;
        int symbolsSeen = 0;
        // "  [ 1] .text  PROGBITS  20000000 010000 000024 00  AX  0   0  4"
        static const QRegularExpression sectionLine(QStringLiteral(R"(^\s*\[\s*(\d+)\]\s+(\S+)\s+\S+\s+([0-9a-f]{8})\s+([0-9a-f]{6})\s+([0-9a-f]{6}))"));
        // "     4: 20000001    28 FUNC    GLOBAL DEFAULT     1 connect"
        static const QRegularExpression symbolLine(QStringLiteral(R"(^\s*\d+:\s+([0-9a-f]{8})\s+(\d+)\s+\S+\s+\S+\s+\S+\s+\S+\s+(\S+)$)"));
        for (const QString &line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
            if (const auto m = sectionLine.match(line); m.hasMatch()) {
                const ElfSection *s = raw.findSection(m.captured(2).toStdString());
                ASSERT_NE(s, nullptr) << line.toStdString();
                EXPECT_EQ(s->address, m.captured(3).toUInt(nullptr, 16));
                EXPECT_EQ(s->offset, m.captured(4).toUInt(nullptr, 16));
                EXPECT_EQ(s->size, m.captured(5).toUInt(nullptr, 16));
                ++sectionsSeen;
            } else if (const auto m = symbolLine.match(line); m.hasMatch()) {
                const std::string name = m.captured(3).toStdString();
                const ElfSymbol *s = raw.findSymbol(name);
                if (name[0] == '$') {
                    EXPECT_EQ(s, nullptr);
                    continue;
                }
                ASSERT_NE(s, nullptr) << name;
                EXPECT_EQ(s->value(), m.captured(1).toUInt(nullptr, 16));
                EXPECT_EQ(s->size, m.captured(2).toUInt());
                ++symbolsSeen;
            }
        }
        EXPECT_GE(sectionsSeen, 8);
        EXPECT_GE(symbolsSeen, 5);
        EXPECT_EQ(raw.otherSymbols().size(), 3u); // the null symbol and two mapping symbols
    }
}

TEST_F(ElfImages, ArmAndThumbRoutines)
{
    for (const QString &path : {little, big}) {
        ElfFile file(true, false, path);
        file.load(contents(path));
        const auto *connect = dynamic_cast<const ARMElfSymbol *>(file.findSymbol("connect"));
        ASSERT_NE(connect, nullptr);
        EXPECT_EQ(connect->kind, ARMElfSymbol::ThumbCode);
        EXPECT_EQ(connect->value(), 0x20000000u);
        EXPECT_EQ(connect->rawValue, 0x20000001u);
        const auto *arm = dynamic_cast<const ARMElfSymbol *>(file.findSymbol("armroutine"));
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->kind, ARMElfSymbol::ArmCode);
        const auto *buffer = dynamic_cast<const ARMElfSymbol *>(file.findSymbol("buffer"));
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->kind, ARMElfSymbol::Data);
        EXPECT_EQ(file.findSymbol("$t.0"), nullptr);
        EXPECT_EQ(file.findSymbol("connec"), nullptr);
        ASSERT_NE(file.findSection(".bss"), nullptr);
        EXPECT_EQ(file.findSection(".bss")->data, nullptr);
        EXPECT_EQ(file.findSection(".nothing"), nullptr);
        const auto &bySection = file.sectionSymbols();
        EXPECT_TRUE(std::is_sorted(bySection.begin(), bySection.end(), [](auto *a, auto *b) { return int32_t(a->value()) < int32_t(b->value()); }));
    }
}

namespace {

void put32(QByteArray &image, uint32_t at, uint32_t value, bool big)
{
    for (int i = 0; i < 4; ++i)
        image[at + (big ? 3 - i : i)] = char(value >> (8 * i));
}

uint32_t get32(const QByteArray &image, uint32_t at, bool big)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(image[at + (big ? 3 - i : i)])) << (8 * i);
    return v;
}

} // namespace

TEST_F(ElfImages, DamagedImages)
{
    for (const QString &path : {little, big}) {
        SCOPED_TRACE(path.toStdString());
        const bool be = path == big;
        const QByteArray original = contents(path);
        ElfFile model(false, false);
        model.load(original);
        const uint32_t sectionHeaders = get32(original, 32, be);
        auto headerOf = [&](const char *name) {
            const auto &sections = model.sections();
            for (size_t i = 0; i < sections.size(); ++i)
                if (sections[i]->name() == name)
                    return sectionHeaders + uint32_t(i) * 40;
            return 0u;
        };

        // A function symbol at 0x1235 is Thumb code at 0x1234; at 0x1234 ARM code.
        for (uint32_t value : {0x1235u, 0x1234u}) {
            QByteArray image = original;
            const ElfSection *symtab = model.findSection(".symtab");
            const ElfSymbol *connect = model.findSymbol("connect");
            uint32_t entry = 0;
            for (uint32_t at = symtab->offset; at < symtab->offset + symtab->size; at += 16)
                if (get32(image, at + 4, be) == connect->rawValue && (uint8_t(image[at + 12]) & 0xF) == 2)
                    entry = at;
            ASSERT_NE(entry, 0u);
            put32(image, entry + 4, value, be);
            ElfFile file(true, false);
            file.load(image);
            const auto *s = dynamic_cast<const ARMElfSymbol *>(file.findSymbol("connect"));
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->value(), 0x1234u);
            EXPECT_EQ(s->kind, value == 0x1235u ? ARMElfSymbol::ThumbCode : ARMElfSymbol::ArmCode);
        }

        // Two sections named ".data": the later one wins.
        {
            QByteArray image = original;
            const uint32_t rodata = headerOf(".rodata");
            const uint32_t data = headerOf(".data");
            ASSERT_LT(rodata, data);
            put32(image, data, get32(image, rodata, be), be);
            ElfFile file(false, false);
            file.load(image);
            ASSERT_NE(file.findSection(".rodata"), nullptr);
            EXPECT_EQ(file.findSection(".rodata")->address, model.findSection(".data")->address);
        }

        const std::string truncated = "truncated ELF file: " + path.toStdString();
        auto loadDamaged = [&](uint32_t at, uint32_t value) {
            QByteArray image = original;
            put32(image, at, value, be);
            ElfFile file(true, false, path);
            return messageOf([&] { file.load(image); });
        };
        EXPECT_EQ(loadDamaged(32, uint32_t(original.size())), truncated);
        EXPECT_EQ(loadDamaged(32, uint32_t(original.size()) - 40), truncated);
        EXPECT_EQ(loadDamaged(28, 0xFFFFFFF0u), truncated);
        // A size that would wrap a 32-bit end past the image.
        EXPECT_EQ(loadDamaged(headerOf(".text") + 20, 0xFFFFFFF0u), truncated);
        EXPECT_EQ(loadDamaged(headerOf(".symtab") + 16, uint32_t(original.size()) - 8), truncated);
        EXPECT_EQ(loadDamaged(headerOf(".strtab") + 20, uint32_t(original.size())), truncated);
        // The section names read from a table that is not a string table.
        QByteArray image = original;
        const uint32_t textIndex = (headerOf(".text") - sectionHeaders) / 40;
        image[50 + (be ? 1 : 0)] = char(textIndex);
        image[50 + (be ? 0 : 1)] = 0;
        ElfFile file(false, false, path);
        EXPECT_EQ(messageOf([&] { file.load(image); }), "not a string section");
        EXPECT_EQ(messageOf([&] { ElfFile(false, false).load(original.left(30)); }), "truncated ELF file: ");
    }
}

TEST(ElfSectionText, TypeNamesFlagsAndDump)
{
    EXPECT_STREQ(ElfSection::typeName(8), "SHT_NOBITS");
    EXPECT_STREQ(ElfSection::typeName(0x70000003), "SHT_ARM_ATTRIBUTES");
    EXPECT_STREQ(ElfSection::typeName(12), "UNKNOWN section type");
    EXPECT_EQ(ElfSection::flagsText(6), "SHF_ALLOC+SHF_EXECINSTR");
    EXPECT_EQ(ElfSection::flagsText(7), "SHF_WRITE+SHF_ALLOC+SHF_EXECINSTR");
    EXPECT_EQ(ElfSection::flagsText(4), "SHF_EXECINSTR");
    ElfSection s;
    s.nameOffset = 0x1B;
    s.sectionName = ".text";
    s.type = 1;
    s.flags = 6;
    s.address = 0x20000000;
    s.size = 0x24;
    std::ostringstream out;
    s.print(out);
    EXPECT_EQ(out.str(), "\nsection header\nsh_name     : 0x1B .text\nsh_type     : 0x1 SHT_PROGBITS\nsh_flags    : 0x6 SHF_ALLOC+SHF_EXECINSTR\n"
                         "sh_addr     : 0x20000000\nsh_offset   : 0x0\nsh_size     : 0x24\nsh_link     : 0x0\nsh_info     : 0x0\nsh_addralign: 0x0\nsh_entsize  : 0x0\n");
}
