// Fuzz target of the source-control providers' status parsers, which read what the clients
// print about a working copy (file names in it are anyone's). The first byte picks the
// client (git, hg, svn, cvs); the rest is its output, split into lines as the providers do.
// Any output must be read without a crash, a hang or unbounded growth.
#include "FuzzInput.h"
#include "plugins/scc/cvs/Scccvs.h"
#include "plugins/scc/git/Sccgit.h"
#include "plugins/scc/hg/Scchg.h"
#include "plugins/scc/svn/Sccsvn.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const unsigned options = takeOptionByte(data, size);
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(char(data[i]));
        }
    }
    if (!line.empty())
        lines.push_back(line);
    switch (options % 4) {
    case 0: {
        SccStatusMap map;
        Sccgit::parsePorcelain(lines, map);
        break;
    }
    case 1: {
        SccStatusMap map;
        Scchg::parseStatus(lines, map);
        break;
    }
    case 2: {
        SccsvnEntryList entries;
        Sccsvn::parseStatus(lines, entries);
        break;
    }
    default: {
        ScccvsFileMap files;
        Scccvs::parseStatus(lines, files);
        break;
    }
    }
    return 0;
}
