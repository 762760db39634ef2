#include "target/JtagChainPadding.h"

#include "project/model/ProjectSystem.h"

void setJtagChainPadding(ProjectSystem &projects, ProjectElement *project, int preIr, int postIr, int preDr, int postDr)
{
    if (!project)
        return;
    const struct {
        const char *name;
        int bits;
    } pads[] = {{"arm_linker_jtag_pad_pre_ir", preIr},
                {"arm_linker_jtag_pad_post_ir", postIr},
                {"arm_linker_jtag_pad_pre_dr", preDr},
                {"arm_linker_jtag_pad_post_dr", postDr}};
    const QString common = QStringLiteral("Common");
    for (const auto &pad : pads) {
        const QString name = QLatin1String(pad.name);
        // Through the property class when the catalogue has it, so the change is an undoable
        // edit that marks the project modified.
        if (const PropertyClass *property = projects.findPropertyClass(name))
            projects.setPropertyValue(project, property, common, QString::number(pad.bits));
        else
            projects.storePropertyValue(project, name, common, QString::number(pad.bits));
    }
}
