// The peripheral modules of the MSP430 families (x1xx, x2xx, x4xx, x5xx/x6xx and FRAM x5xx),
// each described once with its registers' offsets, widths and bit fields; a device is the
// list of its module instances, with their base addresses and instance names.
#include "target/simulator/devicelib/PeripheralModules.h"

#include <functional>
#include <map>

namespace peripherals {
namespace {

using Fields = std::vector<Field>;

std::string hexDigit(int n) { return std::string(1, "0123456789ABCDEF"[n & 15]); }
std::string number(int n) { return std::to_string(n); }

Register reg(std::string name, long address, int size, Fields fields = {}, bool readOnly = false)
{
    return Register{std::move(name), address, size, std::move(fields), readOnly};
}

// Special function registers.

// x1xx and x4xx: the USART enables sit in the SFRs; the x4xx adds the basic timer's bits.
Group sfrUsart(bool basicTimer)
{
    Fields ie2{{"UTXIE1", 5}, {"URXIE1", 4}}, ifg2{{"UTXIFG1", 5}, {"URXIFG1", 4}};
    if (basicTimer) {
        ie2.insert(ie2.begin(), Field{"BTIE", 7});
        ifg2.insert(ifg2.begin(), Field{"BTIFG", 7});
    }
    return {"Special_Function",
            {reg("IE1", 0x00, 1, {{"UTXIE0", 7}, {"URXIE0", 6}, {"ACCVIE", 5}, {"NMIIE", 4}, {"OFIE", 1}, {"WDTIE", 0}}),
             reg("IE2", 0x01, 1, ie2),
             reg("IFG1", 0x02, 1, {{"UTXIFG0", 7}, {"URXIFG0", 6}, {"NMIIFG", 4}, {"OFIFG", 1}, {"WDTIFG", 0}}),
             reg("IFG2", 0x03, 1, ifg2),
             reg("ME1", 0x04, 1, {{"UTXE0", 7}, {"URXE0", 6}}),
             reg("ME2", 0x05, 1, {{"UTXE1", 5}, {"URXE1", 4}})},
            {}};
}

// x2xx with USCI: the second bytes hold USCI_A0/B0's interrupt bits.
Group sfrUsci()
{
    return {"Special_Function",
            {reg("IE1", 0x00, 1, {{"ACCVIE", 5}, {"NMIIE", 4}, {"OFIE", 1}, {"WDTIE", 0}}),
             reg("IE2", 0x01, 1, {{"UCB0TXIE", 3}, {"UCB0RXIE", 2}, {"UCA0TXIE", 1}, {"UCA0RXIE", 0}}),
             reg("IFG1", 0x02, 1, {{"NMIIFG", 4}, {"RSTIFG", 3}, {"PORIFG", 2}, {"OFIFG", 1}, {"WDTIFG", 0}}),
             reg("IFG2", 0x03, 1, {{"UCB0TXIFG", 3}, {"UCB0RXIFG", 2}, {"UCA0TXIFG", 1}, {"UCA0RXIFG", 0}})},
            {}};
}

// x5xx, x6xx and FRAM x5xx.
Group sfr5()
{
    return {"Special_Function",
            {reg("SFRIE1", 0x100, 2,
                 {{"JMBOUTIE", 7}, {"JMBINIE", 6}, {"ACCVIE", 5}, {"NMIIE", 4}, {"VMAIE", 3}, {"OFIE", 1}, {"WDTIE", 0}}),
             reg("SFRIFG1", 0x102, 2,
                 {{"JMBOUTIFG", 7}, {"JMBINIFG", 6}, {"NMIIFG", 4}, {"VMAIFG", 3}, {"OFIFG", 1}, {"WDTIFG", 0}}),
             reg("SFRRPCR", 0x104, 2, {{"SYSRSTRE", 3}, {"SYSRSTUP", 2}, {"SYSNMIIES", 1}, {"SYSNMI", 0}})},
            {}};
}

// Watchdog.

Group watchdog()
{
    return {"Watchdog_Timer",
            {reg("WDTCTL", 0x120, 2,
                 {{"WDTPW", 8, 8}, {"WDTHOLD", 7}, {"WDTNMIES", 6}, {"WDTNMI", 5}, {"WDTTMSEL", 4}, {"WDTCNTCL", 3},
                  {"WDTSSEL", 2}, {"WDTIS", 0, 2, true}})},
            {{"WDTPW", 0x5A00}}};
}

Group watchdogA()
{
    return {"Watchdog_Timer",
            {reg("WDTCTL", 0x15C, 2,
                 {{"WDTPW", 8, 8}, {"WDTHOLD", 7}, {"WDTSSEL", 5, 2, true}, {"WDTTMSEL", 4}, {"WDTCNTCL", 3},
                  {"WDTIS", 0, 3, true}})},
            {{"WDTPW", 0x5A00}}};
}

// Clock systems.

// x1xx basic clock; the x2xx's basic clock+ has a fourth range bit and a third control register.
Group basicClock(bool plus)
{
    Group group{plus ? "Basic_Clock_Plus" : "Basic_Clock",
                {reg("DCOCTL", 0x56, 1, {{"DCO", 5, 3}, {"MOD", 0, 5}}),
                 reg("BCSCTL1", 0x57, 1,
                     plus ? Fields{{"XT2OFF", 7}, {"XTS", 6}, {"DIVA", 4, 2, true}, {"RSEL", 0, 4}}
                          : Fields{{"XT2OFF", 7}, {"XTS", 6}, {"DIVA", 4, 2, true}, {"XT5V", 3}, {"RSEL", 0, 3}}),
                 reg("BCSCTL2", 0x58, 1,
                     {{"SELM", 6, 2, true}, {"DIVM", 4, 2, true}, {"SELS", 3}, {"DIVS", 1, 2, true}, {"DCOR", 0}})},
                {}};
    if (plus)
        group.registers.push_back(reg("BCSCTL3", 0x53, 1,
                                      {{"XT2S", 6, 2, true}, {"LFXT1S", 4, 2, true}, {"XCAP", 2, 2, true}, {"XT2OF", 1},
                                       {"LFXT1OF", 0}}));
    return group;
}

// The x2xx's factory calibration of the DCO, in information memory segment A.
Group dcoCalibration()
{
    Group group{"Calibration", {}, {}};
    const char *frequencies[] = {"16MHZ", "12MHZ", "8MHZ", "1MHZ"};
    for (int i = 0; i < 4; ++i) {
        group.registers.push_back(reg(std::string("CALDCO_") + frequencies[i], 0x10F8 + 2 * i, 1, {}, true));
        group.registers.push_back(reg(std::string("CALBC1_") + frequencies[i], 0x10F9 + 2 * i, 1, {}, true));
    }
    return group;
}

// x4xx FLL+.
Group fllPlus()
{
    return {"FLL_Plus",
            {reg("SCFI0", 0x50, 1, {{"FLLD", 6, 2, true}, {"FN_8", 5}, {"FN_4", 4}, {"FN_3", 3}, {"FN_2", 2}, {"MODL", 0, 2}}),
             reg("SCFI1", 0x51, 1, {{"DCO", 3, 5}, {"MODH", 0, 3}}),
             reg("SCFQCTL", 0x52, 1, {{"SCFQ_M", 7}, {"N", 0, 7}}),
             reg("FLL_CTL0", 0x53, 1,
                 {{"DCOPLUS", 7}, {"XTS_FLL", 6}, {"XCAP", 4, 2, true}, {"XT2OF", 3}, {"XT1OF", 2}, {"LFOF", 1}, {"DCOF", 0}}),
             reg("FLL_CTL1", 0x54, 1,
                 {{"SMCLKOFF", 6}, {"XT2OFF", 5}, {"SELM", 3, 2, true}, {"SELS", 2}, {"FLL_DIV", 0, 2, true}})},
            {}};
}

// x5xx/x6xx unified clock system.
Group unifiedClock()
{
    return {"Unified_Clock_System",
            {reg("UCSCTL0", 0x160, 2, {{"DCO", 8, 5}, {"MOD", 3, 5}}),
             reg("UCSCTL1", 0x162, 2, {{"DCORSEL", 4, 3, true}, {"DISMOD", 0}}),
             reg("UCSCTL2", 0x164, 2, {{"FLLD", 12, 3, true}, {"FLLN", 0, 10}}),
             reg("UCSCTL3", 0x166, 2, {{"SELREF", 4, 3, true}, {"FLLREFDIV", 0, 3, true}}),
             reg("UCSCTL4", 0x168, 2, {{"SELA", 8, 3, true}, {"SELS", 4, 3, true}, {"SELM", 0, 3, true}}),
             reg("UCSCTL5", 0x16A, 2, {{"DIVPA", 12, 3, true}, {"DIVA", 8, 3, true}, {"DIVS", 4, 3, true}, {"DIVM", 0, 3, true}}),
             reg("UCSCTL6", 0x16C, 2,
                 {{"XT2DRIVE", 14, 2, true}, {"XT2BYPASS", 12}, {"XT2OFF", 8}, {"XT1DRIVE", 6, 2, true}, {"XTS", 5},
                  {"XT1BYPASS", 4}, {"XCAP", 2, 2, true}, {"SMCLKOFF", 1}, {"XT1OFF", 0}}),
             reg("UCSCTL7", 0x16E, 2, {{"XT2OFFG", 3}, {"XT1HFOFFG", 2}, {"XT1LFOFFG", 1}, {"DCOFFG", 0}}),
             reg("UCSCTL8", 0x170, 2, {{"MODOSCREQEN", 3}, {"SMCLKREQEN", 2}, {"MCLKREQEN", 1}, {"ACLKREQEN", 0}})},
            {}};
}

// FRAM x5xx clock system: its registers are locked by a password in CSCTL0.
Group clockSystem()
{
    return {"Clock_System",
            {reg("CSCTL0", 0x160, 2, {{"CSKEY", 8, 8}}),
             reg("CSCTL1", 0x162, 2, {{"DCORSEL", 6}, {"DCOFSEL", 1, 3, true}}),
             reg("CSCTL2", 0x164, 2, {{"SELA", 8, 3, true}, {"SELS", 4, 3, true}, {"SELM", 0, 3, true}}),
             reg("CSCTL3", 0x166, 2, {{"DIVA", 8, 3, true}, {"DIVS", 4, 3, true}, {"DIVM", 0, 3, true}}),
             reg("CSCTL4", 0x168, 2,
                 {{"HFXTDRIVE", 14, 2, true}, {"HFXTBYPASS", 12}, {"HFFREQ", 10, 2, true}, {"HFXTOFF", 8},
                  {"LFXTDRIVE", 6, 2, true}, {"LFXTBYPASS", 4}, {"VLOOFF", 3}, {"SMCLKOFF", 1}, {"LFXTOFF", 0}}),
             reg("CSCTL5", 0x16A, 2, {{"ENSTFCNT2", 7}, {"ENSTFCNT1", 6}, {"HFXTOFFG", 1}, {"LFXTOFFG", 0}}),
             reg("CSCTL6", 0x16C, 2, {{"MODCLKREQEN", 3}, {"SMCLKREQEN", 2}, {"MCLKREQEN", 1}, {"ACLKREQEN", 0}})},
            {{"CSKEY", 0xA500}}};
}

// Power management of the x5xx and FRAM x5xx.
Group powerManagement(bool fram)
{
    Group group{"Power_Management",
                {reg("PMMCTL0", 0x120, 2,
                     fram ? Fields{{"PMMPW", 8, 8}, {"PMMREGOFF", 4}, {"PMMSWPOR", 3}, {"PMMSWBOR", 2}}
                          : Fields{{"PMMPW", 8, 8}, {"PMMREGOFF", 4}, {"PMMSWPOR", 3}, {"PMMSWBOR", 2},
                                   {"PMMCOREV", 0, 2, true}})},
                {{"PMMPW", 0xA500}}};
    if (fram)
        group.registers.push_back(reg("PM5CTL0", 0x130, 2, {{"LOCKLPM5", 0}}));
    return group;
}

// Digital ports.

// x1xx, x2xx, x4xx: ports 1 and 2 take interrupts; the x2xx adds pull resistors, some
// devices a second function select.
Group interruptPort(int n, long base, bool resistors, long select2 = 0)
{
    const std::string p = "P" + number(n);
    Group group{"Port" + number(n),
                {reg(p + "IN", base, 1, {}, true), reg(p + "OUT", base + 1, 1), reg(p + "DIR", base + 2, 1),
                 reg(p + "IFG", base + 3, 1), reg(p + "IES", base + 4, 1), reg(p + "IE", base + 5, 1),
                 reg(p + "SEL", base + 6, 1)},
                {}};
    if (resistors)
        group.registers.push_back(reg(p + "REN", base + 7, 1));
    if (select2)
        group.registers.push_back(reg(p + "SEL2", select2, 1));
    return group;
}

Group plainPort(int n, long base, long resistors = 0, long select2 = 0)
{
    const std::string p = "P" + number(n);
    Group group{"Port" + number(n),
                {reg(p + "IN", base, 1, {}, true), reg(p + "OUT", base + 1, 1), reg(p + "DIR", base + 2, 1),
                 reg(p + "SEL", base + 3, 1)},
                {}};
    if (resistors)
        group.registers.push_back(reg(p + "REN", resistors, 1));
    if (select2)
        group.registers.push_back(reg(p + "SEL2", select2, 1));
    return group;
}

// x5xx and FRAM x5xx: ports in pairs of 32 bytes from 0x200, the odd port of a pair in the
// odd bytes. The first pair (and on FRAM devices every pair) takes interrupts.
Group pairedPort(int n, bool interrupts, bool fram)
{
    const long base = 0x200 + 0x20 * ((n - 1) / 2) + ((n - 1) % 2);
    const long even = base & ~1L;
    const std::string p = "P" + number(n);
    Group group{"Port" + number(n),
                {reg(p + "IN", base, 1, {}, true), reg(p + "OUT", base + 2, 1), reg(p + "DIR", base + 4, 1),
                 reg(p + "REN", base + 6, 1)},
                {}};
    if (fram) {
        group.registers.push_back(reg(p + "SEL0", base + 0x0A, 1));
        group.registers.push_back(reg(p + "SEL1", base + 0x0C, 1));
        group.registers.push_back(reg(p + "SELC", base + 0x16, 1));
    } else {
        group.registers.push_back(reg(p + "DS", base + 0x08, 1));
        group.registers.push_back(reg(p + "SEL", base + 0x0A, 1));
    }
    if (interrupts) {
        group.registers.push_back(reg(p + "IV", even + ((n - 1) % 2 ? 0x1E : 0x0E), 2, {}, true));
        group.registers.push_back(reg(p + "IES", base + 0x18, 1));
        group.registers.push_back(reg(p + "IE", base + 0x1A, 1));
        group.registers.push_back(reg(p + "IFG", base + 0x1C, 1));
    }
    return group;
}

// Timers.

const Fields captureCompareA{{"CM", 14, 2, true}, {"CCIS", 12, 2, true}, {"SCS", 11}, {"SCCI", 10}, {"CAP", 8},
                             {"OUTMOD", 5, 3, true}, {"CCIE", 4}, {"CCI", 3}, {"OUT", 2}, {"COV", 1}, {"CCIFG", 0}};
const Fields captureCompareB{{"CM", 14, 2, true}, {"CCIS", 12, 2, true}, {"SCS", 11}, {"CLLD", 9, 2, true}, {"CAP", 8},
                             {"OUTMOD", 5, 3, true}, {"CCIE", 4}, {"CCI", 3}, {"OUT", 2}, {"COV", 1}, {"CCIFG", 0}};

// Timer_A and Timer_B share one layout: control, capture/compare controls, counter,
// capture/compare registers; the x5xx adds an input divider and keeps the vector word at the
// module's end, the older families keep it elsewhere (iv).
Group timer(bool typeB, const std::string &prefix, const std::string &title, long base, int channels, long iv, bool expansion)
{
    const Fields control = typeB ? Fields{{"TBCLGRP", 13, 2, true}, {"CNTL", 11, 2, true}, {"TBSSEL", 8, 2, true},
                                          {"ID", 6, 2, true}, {"MC", 4, 2, true}, {"TBCLR", 2}, {"TBIE", 1}, {"TBIFG", 0}}
                                 : Fields{{"TASSEL", 8, 2, true}, {"ID", 6, 2, true}, {"MC", 4, 2, true}, {"TACLR", 2},
                                          {"TAIE", 1}, {"TAIFG", 0}};
    Group group{title, {reg(prefix + "CTL", base, 2, control)}, {}};
    for (int i = 0; i < channels; ++i)
        group.registers.push_back(reg(prefix + "CCTL" + number(i), base + 2 + 2 * i, 2, typeB ? captureCompareB : captureCompareA));
    group.registers.push_back(reg(prefix + "R", base + 0x10, 2));
    for (int i = 0; i < channels; ++i)
        group.registers.push_back(reg(prefix + "CCR" + number(i), base + 0x12 + 2 * i, 2));
    if (expansion)
        group.registers.push_back(reg(prefix + "EX0", base + 0x20, 2, {{typeB ? "TBIDEX" : "TAIDEX", 0, 3, true}}));
    group.registers.push_back(reg(prefix + "IV", expansion ? base + 0x2E : iv, 2, {}, true));
    return group;
}

Group timerA(const std::string &prefix, const std::string &title, long base, int channels, long iv = 0)
{
    return timer(false, prefix, title, base, channels, iv, iv == 0);
}

Group timerB(const std::string &prefix, const std::string &title, long base, int channels, long iv = 0)
{
    return timer(true, prefix, title, base, channels, iv, iv == 0);
}

// x4xx basic timer 1.
Group basicTimer()
{
    return {"Basic_Timer1",
            {reg("BTCTL", 0x40, 1, {{"BTSSEL", 7}, {"BTHOLD", 6}, {"BTDIV", 5}, {"BTFRFQ", 3, 2, true}, {"BTIP", 0, 3, true}}),
             reg("BTCNT1", 0x46, 1), reg("BTCNT2", 0x47, 1)},
            {}};
}

// Serial interfaces.

// x1xx and x4xx USART, UART and SPI modes.
Group usart(int n, long base)
{
    const std::string u = "U" + number(n);
    return {"USART" + number(n),
            {reg(u + "CTL", base, 1,
                 {{"PENA", 7}, {"PEV", 6}, {"SPB", 5}, {"CHAR", 4}, {"LISTEN", 3}, {"SYNC", 2}, {"MM", 1}, {"SWRST", 0}}),
             reg(u + "TCTL", base + 1, 1,
                 {{"CKPH", 7}, {"CKPL", 6}, {"SSEL", 4, 2, true}, {"URXSE", 3}, {"TXWAKE", 2}, {"STC", 1}, {"TXEPT", 0}}),
             reg(u + "RCTL", base + 2, 1,
                 {{"FE", 7}, {"PE", 6}, {"OE", 5}, {"BRK", 4}, {"URXEIE", 3}, {"URXWIE", 2}, {"RXWAKE", 1}, {"RXERR", 0}}),
             reg(u + "MCTL", base + 3, 1), reg(u + "BR0", base + 4, 1), reg(u + "BR1", base + 5, 1),
             reg(u + "RXBUF", base + 6, 1, {}, true), reg(u + "TXBUF", base + 7, 1)},
            {}};
}

const Fields usciAControl0{{"UCPEN", 7}, {"UCPAR", 6}, {"UCMSB", 5}, {"UC7BIT", 4}, {"UCSPB", 3}, {"UCMODE", 1, 2, true}, {"UCSYNC", 0}};
const Fields usciAControl1{{"UCSSEL", 6, 2, true}, {"UCRXEIE", 5}, {"UCBRKIE", 4}, {"UCDORM", 3}, {"UCTXADDR", 2},
                           {"UCTXBRK", 1}, {"UCSWRST", 0}};
const Fields usciAModulation{{"UCBRF", 4, 4, true}, {"UCBRS", 1, 3, true}, {"UCOS16", 0}};
const Fields usciAStatus{{"UCLISTEN", 7}, {"UCFE", 6}, {"UCOE", 5}, {"UCPE", 4}, {"UCBRK", 3}, {"UCRXERR", 2},
                         {"UCADDR", 1}, {"UCBUSY", 0}};
const Fields usciBControl0{{"UCA10", 7}, {"UCSLA10", 6}, {"UCMM", 5}, {"UCMST", 3}, {"UCMODE", 1, 2, true}, {"UCSYNC", 0}};
const Fields usciBControl1{{"UCSSEL", 6, 2, true}, {"UCTR", 4}, {"UCTXNACK", 3}, {"UCTXSTP", 2}, {"UCTXSTT", 1}, {"UCSWRST", 0}};
const Fields usciBStatus{{"UCSCLLOW", 6}, {"UCGC", 5}, {"UCBBUSY", 4}, {"UCNACKIFG", 3}, {"UCSTPIFG", 2}, {"UCSTTIFG", 1},
                         {"UCALIFG", 0}};

// x2xx USCI_A0 and USCI_B0, whose interrupt bits are in the SFRs.
Group usciA0()
{
    return {"USCI_A0",
            {reg("UCA0ABCTL", 0x5D, 1), reg("UCA0IRTCTL", 0x5E, 1), reg("UCA0IRRCTL", 0x5F, 1),
             reg("UCA0CTL0", 0x60, 1, usciAControl0), reg("UCA0CTL1", 0x61, 1, usciAControl1), reg("UCA0BR0", 0x62, 1),
             reg("UCA0BR1", 0x63, 1), reg("UCA0MCTL", 0x64, 1, usciAModulation), reg("UCA0STAT", 0x65, 1, usciAStatus),
             reg("UCA0RXBUF", 0x66, 1, {}, true), reg("UCA0TXBUF", 0x67, 1)},
            {}};
}

Group usciB0()
{
    return {"USCI_B0",
            {reg("UCB0CTL0", 0x68, 1, usciBControl0), reg("UCB0CTL1", 0x69, 1, usciBControl1), reg("UCB0BR0", 0x6A, 1),
             reg("UCB0BR1", 0x6B, 1), reg("UCB0I2CIE", 0x6C, 1), reg("UCB0STAT", 0x6D, 1, usciBStatus),
             reg("UCB0RXBUF", 0x6E, 1, {}, true), reg("UCB0TXBUF", 0x6F, 1), reg("UCB0I2COA", 0x118, 2),
             reg("UCB0I2CSA", 0x11A, 2)},
            {}};
}

// x5xx USCI_An and USCI_Bn, each with its own interrupt registers; A n at 0x5C0 + 0x40 n,
// B n 0x20 above it.
Group usci5A(int n)
{
    const long base = 0x5C0 + 0x40 * n;
    const std::string u = "UCA" + number(n);
    return {"USCI_A" + number(n),
            {reg(u + "CTL1", base, 1, usciAControl1), reg(u + "CTL0", base + 1, 1, usciAControl0), reg(u + "BR0", base + 6, 1),
             reg(u + "BR1", base + 7, 1), reg(u + "MCTL", base + 8, 1, usciAModulation),
             reg(u + "STAT", base + 0x0A, 1, usciAStatus), reg(u + "RXBUF", base + 0x0C, 1, {}, true),
             reg(u + "TXBUF", base + 0x0E, 1), reg(u + "ABCTL", base + 0x10, 1), reg(u + "IRTCTL", base + 0x12, 1),
             reg(u + "IRRCTL", base + 0x13, 1), reg(u + "IE", base + 0x1C, 1, {{"UCTXIE", 1}, {"UCRXIE", 0}}),
             reg(u + "IFG", base + 0x1D, 1, {{"UCTXIFG", 1}, {"UCRXIFG", 0}}), reg(u + "IV", base + 0x1E, 2, {}, true)},
            {}};
}

Group usci5B(int n)
{
    const long base = 0x5E0 + 0x40 * n;
    const std::string u = "UCB" + number(n);
    return {"USCI_B" + number(n),
            {reg(u + "CTL1", base, 1, usciBControl1), reg(u + "CTL0", base + 1, 1, usciBControl0), reg(u + "BR0", base + 6, 1),
             reg(u + "BR1", base + 7, 1),
             reg(u + "STAT", base + 0x0A, 1, {{"UCSCLLOW", 6}, {"UCGC", 5}, {"UCBBUSY", 4}}),
             reg(u + "RXBUF", base + 0x0C, 1, {}, true), reg(u + "TXBUF", base + 0x0E, 1), reg(u + "I2COA", base + 0x10, 2),
             reg(u + "I2CSA", base + 0x12, 2),
             reg(u + "IE", base + 0x1C, 1,
                 {{"UCNACKIE", 5}, {"UCALIE", 4}, {"UCSTPIE", 3}, {"UCSTTIE", 2}, {"UCTXIE", 1}, {"UCRXIE", 0}}),
             reg(u + "IFG", base + 0x1D, 1,
                 {{"UCNACKIFG", 5}, {"UCALIFG", 4}, {"UCSTPIFG", 3}, {"UCSTTIFG", 2}, {"UCTXIFG", 1}, {"UCRXIFG", 0}}),
             reg(u + "IV", base + 0x1E, 2, {}, true)},
            {}};
}

// FRAM x5xx eUSCI_A (UART and SPI) and eUSCI_B (I2C and SPI), with word-wide controls.
Group eusciA(int n, long base)
{
    const std::string u = "UCA" + number(n);
    return {"eUSCI_A" + number(n),
            {reg(u + "CTLW0", base, 2,
                 {{"UCPEN", 15}, {"UCPAR", 14}, {"UCMSB", 13}, {"UC7BIT", 12}, {"UCSPB", 11}, {"UCMODE", 9, 2, true},
                  {"UCSYNC", 8}, {"UCSSEL", 6, 2, true}, {"UCRXEIE", 5}, {"UCBRKIE", 4}, {"UCDORM", 3}, {"UCTXADDR", 2},
                  {"UCTXBRK", 1}, {"UCSWRST", 0}}),
             reg(u + "CTLW1", base + 2, 2, {{"UCGLIT", 0, 2, true}}), reg(u + "BRW", base + 6, 2),
             reg(u + "MCTLW", base + 8, 2, {{"UCBRS", 8, 8}, {"UCBRF", 4, 4, true}, {"UCOS16", 0}}),
             reg(u + "STATW", base + 0x0A, 2,
                 {{"UCLISTEN", 7}, {"UCFE", 6}, {"UCOE", 5}, {"UCPE", 4}, {"UCBRK", 3}, {"UCRXERR", 2}, {"UCADDR", 1},
                  {"UCBUSY", 0}}),
             reg(u + "RXBUF", base + 0x0C, 2, {}, true), reg(u + "TXBUF", base + 0x0E, 2), reg(u + "ABCTL", base + 0x10, 2),
             reg(u + "IRCTL", base + 0x12, 2),
             reg(u + "IE", base + 0x1A, 2, {{"UCTXCPTIE", 3}, {"UCSTTIE", 2}, {"UCTXIE", 1}, {"UCRXIE", 0}}),
             reg(u + "IFG", base + 0x1C, 2, {{"UCTXCPTIFG", 3}, {"UCSTTIFG", 2}, {"UCTXIFG", 1}, {"UCRXIFG", 0}}),
             reg(u + "IV", base + 0x1E, 2, {}, true)},
            {}};
}

Group eusciB(int n, long base)
{
    const std::string u = "UCB" + number(n);
    return {"eUSCI_B" + number(n),
            {reg(u + "CTLW0", base, 2,
                 {{"UCA10", 15}, {"UCSLA10", 14}, {"UCMM", 13}, {"UCMST", 11}, {"UCMODE", 9, 2, true}, {"UCSYNC", 8},
                  {"UCSSEL", 6, 2, true}, {"UCTXACK", 5}, {"UCTR", 4}, {"UCTXNACK", 3}, {"UCTXSTP", 2}, {"UCTXSTT", 1},
                  {"UCSWRST", 0}}),
             reg(u + "CTLW1", base + 2, 2), reg(u + "BRW", base + 6, 2),
             reg(u + "STATW", base + 8, 2, {{"UCSCLLOW", 6}, {"UCGC", 5}, {"UCBBUSY", 4}}),
             reg(u + "TBCNT", base + 0x0A, 2), reg(u + "RXBUF", base + 0x0C, 2, {}, true), reg(u + "TXBUF", base + 0x0E, 2),
             reg(u + "I2COA0", base + 0x14, 2), reg(u + "ADDRX", base + 0x1C, 2, {}, true), reg(u + "ADDMASK", base + 0x1E, 2),
             reg(u + "I2CSA", base + 0x20, 2),
             reg(u + "IE", base + 0x2A, 2,
                 {{"UCNACKIE", 5}, {"UCALIE", 4}, {"UCSTPIE", 3}, {"UCSTTIE", 2}, {"UCTXIE0", 1}, {"UCRXIE0", 0}}),
             reg(u + "IFG", base + 0x2C, 2,
                 {{"UCNACKIFG", 5}, {"UCALIFG", 4}, {"UCSTPIFG", 3}, {"UCSTTIFG", 2}, {"UCTXIFG0", 1}, {"UCRXIFG0", 0}}),
             reg(u + "IV", base + 0x2E, 2, {}, true)},
            {}};
}

// Converters and comparators.

// ADC12 of the x1xx and x4xx; ADC12_A of the x5xx, which prefixes its bit names with the
// module's and adds a third control register.
Group adc12(bool fiveSeries)
{
    const auto n = [fiveSeries](const char *name) { return (fiveSeries ? std::string("ADC12") : std::string()) + name; };
    const long ctl = fiveSeries ? 0x700 : 0x1A0, memory = fiveSeries ? 0x720 : 0x140, control = fiveSeries ? 0x710 : 0x080;
    const long flags = fiveSeries ? 0x70A : 0x1A4;
    Group group{fiveSeries ? "ADC12_A" : "ADC12",
                {reg("ADC12CTL0", ctl, 2,
                     {{n("SHT1"), 12, 4, true}, {n("SHT0"), 8, 4, true}, {n("MSC"), 7}, {n("REF2_5V"), 6}, {n("REFON"), 5},
                      {"ADC12ON", 4}, {"ADC12OVIE", 3}, {"ADC12TOVIE", 2}, {n("ENC"), 1}, {"ADC12SC", 0}}),
                 reg("ADC12CTL1", ctl + 2, 2,
                     {{n("CSTARTADD"), 12, 4, true}, {n("SHS"), 10, 2, true}, {n("SHP"), 9}, {n("ISSH"), 8},
                      {"ADC12DIV", 5, 3, true}, {"ADC12SSEL", 3, 2, true}, {n("CONSEQ"), 1, 2, true}, {"ADC12BUSY", 0}})},
                {}};
    if (fiveSeries)
        group.registers.push_back(reg("ADC12CTL2", ctl + 4, 2,
                                      {{"ADC12PDIV", 8}, {"ADC12TCOFF", 7}, {"ADC12RES", 4, 2, true}, {"ADC12DF", 3},
                                       {"ADC12SR", 2}, {"ADC12REFOUT", 1}, {"ADC12REFBURST", 0}}));
    group.registers.push_back(reg("ADC12IFG", flags, 2));
    group.registers.push_back(reg("ADC12IE", flags + 2, 2));
    group.registers.push_back(reg("ADC12IV", flags + 4, 2, {}, true));
    for (int i = 0; i < 16; ++i)
        group.registers.push_back(reg("ADC12MCTL" + number(i), control + i, 1,
                                      {{n("EOS"), 7}, {n("SREF"), 4, 3, true}, {n("INCH"), 0, 4, true}}));
    for (int i = 0; i < 16; ++i)
        group.registers.push_back(reg("ADC12MEM" + number(i), memory + 2 * i, 2));
    return group;
}

// x2xx ADC10 with its data transfer controller; the second analog enable only on devices
// with more than eight inputs.
Group adc10(bool secondEnable)
{
    Group group{"ADC10",
                {reg("ADC10DTC0", 0x48, 1, {{"ADC10TB", 3}, {"ADC10CT", 2}, {"ADC10B1", 1}, {"ADC10FETCH", 0}}),
                 reg("ADC10DTC1", 0x49, 1), reg("ADC10AE0", 0x4A, 1)},
                {}};
    if (secondEnable)
        group.registers.push_back(reg("ADC10AE1", 0x4B, 1));
    group.registers.push_back(reg("ADC10CTL0", 0x1B0, 2,
                                  {{"SREF", 13, 3, true}, {"ADC10SHT", 11, 2, true}, {"ADC10SR", 10}, {"REFOUT", 9},
                                   {"REFBURST", 8}, {"MSC", 7}, {"REF2_5V", 6}, {"REFON", 5}, {"ADC10ON", 4},
                                   {"ADC10IE", 3}, {"ADC10IFG", 2}, {"ENC", 1}, {"ADC10SC", 0}}));
    group.registers.push_back(reg("ADC10CTL1", 0x1B2, 2,
                                  {{"INCH", 12, 4, true}, {"SHS", 10, 2, true}, {"ADC10DF", 9}, {"ISSH", 8},
                                   {"ADC10DIV", 5, 3, true}, {"ADC10SSEL", 3, 2, true}, {"CONSEQ", 1, 2, true},
                                   {"ADC10BUSY", 0}}));
    group.registers.push_back(reg("ADC10MEM", 0x1B4, 2, {}, true));
    group.registers.push_back(reg("ADC10SA", 0x1BC, 2));
    return group;
}

// Comparator_A, and Comparator_A+ with its input multiplexer and short switch.
Group comparatorA(bool plus)
{
    return {plus ? "Comparator_A_Plus" : "Comparator_A",
            {reg("CACTL1", 0x59, 1,
                 {{"CAEX", 7}, {"CARSEL", 6}, {"CAREF", 4, 2, true}, {"CAON", 3}, {"CAIES", 2}, {"CAIE", 1}, {"CAIFG", 0}}),
             reg("CACTL2", 0x5A, 1,
                 plus ? Fields{{"CASHORT", 7}, {"P2CA4", 6}, {"P2CA3", 5}, {"P2CA2", 4}, {"P2CA1", 3}, {"P2CA0", 2},
                               {"CAF", 1}, {"CAOUT", 0}}
                      : Fields{{"P2CA1", 3}, {"P2CA0", 2}, {"CAF", 1}, {"CAOUT", 0}}),
             reg("CAPD", 0x5B, 1)},
            {}};
}

// x5xx Comp_B and FRAM x5xx Comp_E: one layout, the names by the module's letter; Comp_E adds
// a ready flag.
Group comparator5(bool compE)
{
    const std::string c = compE ? "CE" : "CB";
    const auto n = [&c](const char *name) { return c + name; };
    Fields interrupts{{n("IIE"), 9}, {n("IE"), 8}, {n("IIFG"), 1}, {n("IFG"), 0}};
    if (compE) {
        interrupts.insert(interrupts.begin(), Field{n("RDYIE"), 12});
        interrupts.insert(interrupts.begin() + 3, Field{n("RDYIFG"), 4});
    }
    return {compE ? "Comp_E" : "Comp_B",
            {reg(n("CTL0"), 0x8C0, 2, {{n("IMEN"), 15}, {n("IMSEL"), 8, 4, true}, {n("IPEN"), 7}, {n("IPSEL"), 0, 4, true}}),
             reg(n("CTL1"), 0x8C2, 2,
                 {{n("MRVS"), 12}, {n("MRVL"), 11}, {n("ON"), 10}, {n("PWRMD"), 8, 2, true}, {n("FDLY"), 6, 2, true},
                  {n("EX"), 5}, {n("SHORT"), 4}, {n("IES"), 3}, {n("F"), 2}, {n("OUTPOL"), 1}, {n("OUT"), 0}}),
             reg(n("CTL2"), 0x8C4, 2,
                 {{n("REFACC"), 15}, {n("REFL"), 13, 2, true}, {n("RS"), 11, 2, true}, {n("REF1"), 8, 5}, {n("RSEL"), 5},
                  {n("REF0"), 0, 5}}),
             reg(n("CTL3"), 0x8C6, 2), reg(n("INT"), 0x8CC, 2, interrupts), reg(n("IV"), 0x8CE, 2, {}, true)},
            {}};
}

// FRAM x5xx ADC12_B: 32 conversion memories, word-wide memory controls.
Group adc12B()
{
    Group group{"ADC12_B",
                {reg("ADC12CTL0", 0x800, 2,
                     {{"ADC12SHT1", 12, 4, true}, {"ADC12SHT0", 8, 4, true}, {"ADC12MSC", 7}, {"ADC12ON", 4},
                      {"ADC12ENC", 1}, {"ADC12SC", 0}}),
                 reg("ADC12CTL1", 0x802, 2,
                     {{"ADC12PDIV", 13, 2, true}, {"ADC12SHS", 10, 3, true}, {"ADC12SHP", 9}, {"ADC12ISSH", 8},
                      {"ADC12DIV", 5, 3, true}, {"ADC12SSEL", 3, 2, true}, {"ADC12CONSEQ", 1, 2, true}, {"ADC12BUSY", 0}}),
                 reg("ADC12CTL2", 0x804, 2, {{"ADC12RES", 4, 2, true}, {"ADC12DF", 3}, {"ADC12PWRMD", 0}}),
                 reg("ADC12CTL3", 0x806, 2,
                     {{"ADC12ICH3MAP", 7}, {"ADC12ICH2MAP", 6}, {"ADC12ICH1MAP", 5}, {"ADC12ICH0MAP", 4},
                      {"ADC12TCMAP", 3}, {"ADC12BATMAP", 2}, {"ADC12CSTARTADD", 0, 5}}),
                 reg("ADC12LO", 0x808, 2), reg("ADC12HI", 0x80A, 2), reg("ADC12IFGR0", 0x80C, 2),
                 reg("ADC12IFGR1", 0x80E, 2), reg("ADC12IFGR2", 0x810, 2), reg("ADC12IER0", 0x812, 2),
                 reg("ADC12IER1", 0x814, 2), reg("ADC12IER2", 0x816, 2), reg("ADC12IV", 0x818, 2, {}, true)},
                {}};
    for (int i = 0; i < 32; ++i)
        group.registers.push_back(reg("ADC12MCTL" + number(i), 0x820 + 2 * i, 2,
                                      {{"ADC12WINC", 14}, {"ADC12DIF", 13}, {"ADC12VRSEL", 8, 4, true}, {"ADC12EOS", 7},
                                       {"ADC12INCH", 0, 5, true}}));
    for (int i = 0; i < 32; ++i)
        group.registers.push_back(reg("ADC12MEM" + number(i), 0x860 + 2 * i, 2));
    return group;
}

// Hardware multipliers.

Group multiplier16(long base)
{
    return {"Hardware_Multiplier",
            {reg("MPY", base, 2), reg("MPYS", base + 2, 2), reg("MAC", base + 4, 2), reg("MACS", base + 6, 2),
             reg("OP2", base + 8, 2), reg("RESLO", base + 0x0A, 2), reg("RESHI", base + 0x0C, 2),
             reg("SUMEXT", base + 0x0E, 2, {}, true)},
            {}};
}

// MPY32: the 16-bit multiplier's registers first, then the 32-bit operands and results.
Group multiplier32()
{
    Group group = multiplier16(0x4C0);
    group.name = "Hardware_Multiplier32";
    const char *wide[] = {"MPY32L", "MPY32H", "MPYS32L", "MPYS32H", "MAC32L", "MAC32H", "MACS32L", "MACS32H",
                          "OP2L", "OP2H", "RES0", "RES1", "RES2", "RES3"};
    for (int i = 0; i < 14; ++i)
        group.registers.push_back(reg(wide[i], 0x4D0 + 2 * i, 2));
    group.registers.push_back(reg("MPY32CTL0", 0x4EC, 2,
                                  {{"MPYDLY32", 9}, {"MPYDLYWRTEN", 8}, {"MPYOP2_32", 7}, {"MPYOP1_32", 6},
                                   {"MPYM", 4, 2, true}, {"MPYSAT", 3}, {"MPYFRAC", 2}, {"MPYC", 0}}));
    return group;
}

// Program memory controllers.

// x1xx, x4xx and x2xx flash controller; the x2xx adds its interrupt and failure bits.
Group flash(bool twoSeries)
{
    Fields control1{{"FWKEY", 8, 8}, {"BLKWRT", 7}, {"WRT", 6}};
    if (twoSeries)
        control1.insert(control1.end(), {{"EEIEX", 4}, {"EEI", 3}});
    control1.insert(control1.end(), {{"MERAS", 2}, {"ERASE", 1}});
    Fields control3{{"FWKEY", 8, 8}};
    if (twoSeries)
        control3.insert(control3.end(), {{"FAIL", 7}, {"LOCKA", 6}});
    control3.insert(control3.end(), {{"EMEX", 5}, {"LOCK", 4}, {"WAIT", 3}, {"ACCVIFG", 2}, {"KEYV", 1}, {"BUSY", 0}});
    return {"Flash_Memory",
            {reg("FCTL1", 0x128, 2, control1), reg("FCTL2", 0x12A, 2, {{"FWKEY", 8, 8}, {"FSSEL", 6, 2, true}, {"FN", 0, 6}}),
             reg("FCTL3", 0x12C, 2, control3)},
            {{"FWKEY", 0xA500}, {"FRKEY", 0x9600}}};
}

Group flash5()
{
    return {"Flash_Memory",
            {reg("FCTL1", 0x140, 2, {{"FWKEY", 8, 8}, {"BLKWRT", 7}, {"WRT", 6}, {"SWRT", 5}, {"MERAS", 2}, {"ERASE", 1}}),
             reg("FCTL3", 0x144, 2,
                 {{"FWKEY", 8, 8}, {"LOCKA", 6}, {"EMEX", 5}, {"LOCK", 4}, {"WAIT", 3}, {"ACCVIFG", 2}, {"KEYV", 1}, {"BUSY", 0}}),
             reg("FCTL4", 0x146, 2, {{"FWKEY", 8, 8}, {"LOCKINFO", 7}, {"MGR1", 5}, {"MGR0", 4}, {"VPE", 0}})},
            {{"FWKEY", 0xA500}, {"FRKEY", 0x9600}}};
}

Group framController()
{
    return {"FRAM_Controller",
            {reg("FRCTL0", 0x140, 2, {{"FRCTLPW", 8, 8}, {"NWAITS", 4, 3, true}}), reg("GCCTL0", 0x144, 2),
             reg("GCCTL1", 0x146, 2)},
            {{"FRCTLPW", 0xA500}}};
}

// Devices.

void classicPorts(std::vector<Group> &groups, int count, bool resistors)
{
    groups.push_back(interruptPort(1, 0x20, resistors));
    groups.push_back(interruptPort(2, 0x28, resistors));
    const long bases[] = {0x18, 0x1C, 0x30, 0x34};
    const long pullups[] = {0x10, 0x11, 0, 0};
    for (int n = 3; n <= count; ++n)
        groups.push_back(plainPort(n, bases[n - 3], resistors ? pullups[n - 3] : 0));
}

void pairedPorts(std::vector<Group> &groups, int count, bool fram)
{
    for (int n = 1; n <= count; ++n)
        groups.push_back(pairedPort(n, fram || n <= 2, fram));
}

Device msp430x14x()
{
    Device d;
    d.groups = {sfrUsart(false), watchdog(), basicClock(false)};
    classicPorts(d.groups, 6, false);
    d.groups.insert(d.groups.end(), {timerA("TA", "Timer_A3", 0x160, 3, 0x12E), timerB("TB", "Timer_B7", 0x180, 7, 0x11E),
                                     usart(0, 0x70), usart(1, 0x78), comparatorA(false), adc12(false),
                                     multiplier16(0x130), flash(false)});
    d.multiplier = 0x130;
    return d;
}

Device msp430x44x()
{
    Device d;
    d.groups = {sfrUsart(true), watchdog(), fllPlus()};
    classicPorts(d.groups, 6, false);
    d.groups.insert(d.groups.end(), {basicTimer(), timerA("TA", "Timer_A3", 0x160, 3, 0x12E),
                                     timerB("TB", "Timer_B7", 0x180, 7, 0x11E), usart(0, 0x70), usart(1, 0x78),
                                     comparatorA(false), adc12(false), multiplier16(0x130), flash(false)});
    d.multiplier = 0x130;
    return d;
}

Device msp430x22x4()
{
    Device d;
    d.groups = {sfrUsci(), watchdog(), basicClock(true), dcoCalibration()};
    classicPorts(d.groups, 4, true);
    d.groups.insert(d.groups.end(), {timerA("TA", "Timer_A3", 0x160, 3, 0x12E), timerB("TB", "Timer_B3", 0x180, 3, 0x11E),
                                     usciA0(), usciB0(), adc10(true), flash(true)});
    return d;
}

Device msp430g2x53()
{
    Device d;
    d.groups = {sfrUsci(), watchdog(), basicClock(true), dcoCalibration(), interruptPort(1, 0x20, true, 0x41),
                interruptPort(2, 0x28, true, 0x42), plainPort(3, 0x18, 0x10, 0x43),
                timerA("TA0", "Timer0_A3", 0x160, 3, 0x12E), timerA("TA1", "Timer1_A3", 0x180, 3, 0x11E), usciA0(),
                usciB0(), adc10(false), comparatorA(true), flash(true)};
    return d;
}

// The x5xx/x6xx devices differ in their number of ports, timers, serial interfaces and in
// whether they have Comp_B.
Device msp430f5xx(int ports, bool timerA2, int usciPairs, bool compB)
{
    Device d;
    d.groups = {sfr5(), powerManagement(false), watchdogA(), unifiedClock()};
    pairedPorts(d.groups, ports, false);
    d.groups.insert(d.groups.end(), {timerA("TA0", "Timer0_A5", 0x340, 5), timerA("TA1", "Timer1_A3", 0x380, 3),
                                     timerB("TB0", "Timer0_B7", 0x3C0, 7)});
    if (timerA2)
        d.groups.push_back(timerA("TA2", "Timer2_A3", 0x400, 3));
    for (int n = 0; n < usciPairs; ++n) {
        d.groups.push_back(usci5A(n));
        d.groups.push_back(usci5B(n));
    }
    d.groups.push_back(adc12(true));
    if (compB)
        d.groups.push_back(comparator5(false));
    d.groups.push_back(multiplier32());
    d.groups.push_back(flash5());
    d.multiplier = 0x4C0;
    return d;
}

Device msp430fr59xx()
{
    Device d;
    d.groups = {sfr5(), powerManagement(true), watchdogA(), clockSystem()};
    pairedPorts(d.groups, 4, true);
    d.groups.insert(d.groups.end(), {timerA("TA0", "Timer0_A3", 0x340, 3), timerA("TA1", "Timer1_A3", 0x380, 3),
                                     timerB("TB0", "Timer0_B7", 0x3C0, 7), timerA("TA2", "Timer2_A2", 0x400, 2),
                                     timerA("TA3", "Timer3_A5", 0x440, 5), eusciA(0, 0x5C0), eusciA(1, 0x5E0),
                                     eusciB(0, 0x640), adc12B(), comparator5(true), multiplier32(),
                                     framController()});
    d.multiplier = 0x4C0;
    return d;
}

std::vector<Constant> bits()
{
    std::vector<Constant> result;
    for (int i = 0; i < 16; ++i)
        result.push_back({"BIT" + hexDigit(i), 1L << i});
    return result;
}

const std::map<std::string, std::function<Device()>> &compositions()
{
    static const std::map<std::string, std::function<Device()>> table = {
        {"MSP430F149", msp430x14x},
        {"MSP430F1611", msp430x14x},
        {"MSP430F449", msp430x44x},
        {"MSP430F2274", msp430x22x4},
        {"MSP430G2553", msp430g2x53},
        {"MSP430F5335", [] { return msp430f5xx(8, true, 2, true); }},
        {"MSP430F5438A", [] { return msp430f5xx(11, false, 4, false); }},
        {"MSP430F5529", [] { return msp430f5xx(8, true, 2, true); }},
        {"MSP430FR5969", msp430fr59xx},
    };
    return table;
}

} // namespace

bool deviceModules(const std::string &deviceName, Device &device)
{
    const auto found = compositions().find(deviceName);
    if (found == compositions().end())
        return false;
    device = found->second();
    device.constants = bits();
    return true;
}

} // namespace peripherals
