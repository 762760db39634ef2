// Feeds arbitrary bytes to the adapter-image ELF reader: a malformed image must give an
// HException, never a read outside the image.
#include "core/HException.h"
#include "target/usb/ElfFile.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (bool arm : {true, false}) {
        try {
            ElfFile file(arm, !arm);
            file.load(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
            for (const char *name : {".text", ".rodata", ".data", ".bss"}) {
                if (const ElfSection *s = file.findSection(name); s && s->data)
                    (void)s->data[s->size - 1];
            }
            for (const ElfSymbol *s : file.sectionSymbols())
                (void)file.findSymbol(s->name);
        } catch (const HException &) {
        }
    }
    return 0;
}
