// Fuzz target of the contents files that documentation sets ship: any bytes must be read or
// refused without a crash, a hang, a read past the data or a recursion as deep as the input.
#include "ide/help/contents/HelpContentsFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    HelpContents contents;
    readHelpContents(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), contents);
    return 0;
}
