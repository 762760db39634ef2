// A stand-in for the index program that answers command 0 properly and every later command with
// a reply that does not hold together, so the tests can watch the client refuse it.
#include "core/Semaphore.h"
#include "core/SharedMemory.h"
#include "core/IndexChannel.h"
#include "ide/language/IndexBlock.h"

#include <cstring>

using namespace IndexField;

int main(int argc, char **argv)
{
    if (argc != 6)
        return 1;
    SharedMemory memory;
    Semaphore call, ret;
    if (!memory.open(argv[2], kIndexChannelSize) || !call.open(argv[3]) || !ret.open(argv[4]))
        return 1;
    IndexBlock block(memory.address(), memory.size());
    for (;;) {
        if (!call.wait(10000))
            return 1;
        const uint32_t command = block.word(Command);
        if (command == IndexQuit) {
            ret.release();
            return 0;
        }
        if (command == IndexCreateIndex) {
            block.setWord(IndexHandle, 1);
        } else if (command == IndexDeclarations) {
            // Twenty bytes without a NUL where five records should be.
            block.setWord(ValueA, 5);
            block.setWord(ValueB, 20);
            std::memset(block.base() + Data, 'x', 20);
        } else if (command == IndexDiagnostics) {
            // More records than the bytes can hold.
            block.setWord(ValueA, 0xFFFFFFFFu);
            block.setWord(ValueB, 100);
        } else if (command == IndexComplete || command == IndexSkippedRanges) {
            // Bytes beyond the end of the block.
            block.setWord(ValueA, 3);
            block.setWord(ValueB, 0xFFFFFFF0u);
        }
        ret.release();
    }
}
