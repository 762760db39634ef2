// verifydiffgallery: the verify differences dialog over a program image and the target's memory
// with two changed bytes, the first difference selected, for verify-differences.png.
#include "debugger/gui/VerifyDiffDialog.h"
#include "ide/shell/testing/GalleryApplication.h"
#include "objfile/LoadFile.h"

int main(int argc, char **argv)
{
    GalleryApplication gallery(argc, argv);
    if (!gallery.ready())
        return 1;
    std::vector<uint8_t> code;
    for (int i = 0; i < 72; ++i)
        code.push_back(uint8_t(0x31 + i * 7));
    std::vector<uint8_t> read = code;
    read[21] = 0xFF;
    read[58] ^= 0x10;
    const std::vector<uint8_t> vectors{0x00, 0x44, 0x00, 0x44};
    LoadFileSections image;
    LoadFileSections target;
    image.program.push_back(std::make_unique<UploadLoadFileSection>(".text", 0x4400, code));
    image.program.push_back(std::make_unique<UploadLoadFileSection>(".vectors", 0xFFFC, vectors));
    target.program.push_back(std::make_unique<UploadLoadFileSection>(".text", 0x4400, read));
    target.program.push_back(std::make_unique<UploadLoadFileSection>(".vectors", 0xFFFC, vectors));
    VerifyDiffDialog dialog(QStringLiteral("blink.elf"), image, QStringLiteral("MSP430 Core Simulator"), target, 4);
    dialog.setObjectName(QStringLiteral("VerifyDifferencesDialog"));
    dialog.setWindowTitle(QStringLiteral("MSP430F149 - MSP430 Core Simulator"));
    dialog.resize(900, 360);
    return gallery.run(&dialog);
}
