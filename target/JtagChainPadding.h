// Where a device sits in a JTAG chain, as a project keeps it: the four padding properties of
// its "Common" configuration, which the linker and the JTAG targets read.
#pragma once

class ProjectElement;
class ProjectSystem;

// Writes "arm_linker_jtag_pad_pre_ir", "..._post_ir", "..._pre_dr" and "..._post_dr" in decimal;
// nothing without a project.
void setJtagChainPadding(ProjectSystem &projects, ProjectElement *project, int preIr, int postIr, int preDr, int postDr);
