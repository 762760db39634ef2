// Header-only read of an object file for its source dependencies.
#include "objfile/VobjDependencies.h"

#include "core/HFileInputByteStream.h"
#include "objfile/VobjReader.h"

std::vector<std::string> vobjReadDependencies(const std::string &path)
{
    std::vector<std::string> files;
    try {
        HFileInputByteStream stream(path);
        // The header holds no processor instructions, so the processor-neutral reader serves.
        VobjReader reader(stream, false);
        VobjModule *module = reader.readHeader();
        if (!module)
            return files;
        const std::string text = vobjNameText(module->attribute("dependencies"));
        VobjModule::releaseData(module);
        size_t from = 0;
        while (from <= text.size()) {
            size_t to = text.find(';', from);
            if (to == std::string::npos)
                to = text.size();
            if (to > from)
                files.push_back(text.substr(from, to - from));
            from = to + 1;
        }
    } catch (...) {
        files.clear();
    }
    return files;
}
