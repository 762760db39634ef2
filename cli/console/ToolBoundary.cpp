#include "cli/console/ToolBoundary.h"

#include "cli/console/ProgramExit.h"
#include "core/HException.h"
#include "project/solution/SolutionFile.h"

#include <cstdio>
#include <cstring>

namespace {

void writeError(const std::string &text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace

std::string toolBoundaryMessage(const char *text, const std::string &message, const std::string &file, int line)
{
    static const struct {
        const char *name;
        int which;
    } placeholders[] = {{"{message}", 0}, {"{file}", 1}, {"{line}", 2}};
    std::string result;
    for (const char *p = text; *p;) {
        bool replaced = false;
        for (const auto &placeholder : placeholders) {
            const std::size_t length = std::strlen(placeholder.name);
            if (std::strncmp(p, placeholder.name, length) != 0)
                continue;
            if (placeholder.which == 2)
                result += std::to_string(line);
            else
                result += (placeholder.which == 0 ? message : file).c_str();
            p += length;
            replaced = true;
            break;
        }
        if (!replaced)
            result += *p++;
    }
    return result;
}

int runAtToolBoundary(const ToolBoundaryTexts &texts, const std::function<int()> &work)
{
    try {
        return work();
    } catch (const ProgramExit &stop) {
        return stop.status;
    } catch (const HException &error) {
        writeError(toolBoundaryMessage(texts.error,
                                       texts.messageText ? texts.messageText(error.message()) : error.message()));
    } catch (const SolutionLoadError &error) {
        // The reader counts lines from 0; editors count them from 1.
        writeError(toolBoundaryMessage(error.hasPosition ? texts.positionedLoad : texts.load,
                                       error.message.toLocal8Bit().toStdString(),
                                       error.fileName.toLocal8Bit().toStdString(), error.line + 1));
    } catch (...) {
        writeError(texts.unknown);
    }
    return 1;
}
