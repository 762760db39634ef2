// A sensor at 0x01B0: each read by the program gives the next sample; the debugger's reads
// take none.
var samples = 0;
function connect(device) { WScript.Echo("sensor on " + device); }
function reset() { samples = 0; }
function loadPeripheral(address, size, debug) {
  if (address == 0x1b0 && size == 2)
    return debug ? 1200 + 34 * samples : 1200 + 34 * ++samples;
}
function storePeripheral(address, size, value) {}
function pollForInterrupts(elapsed) { return -1; }
