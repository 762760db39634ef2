/* Loops over switch statements of 120, 50 and 10 cases, every case taken. */

volatile int repeat_input = 4;

static unsigned swi120(unsigned c)
{
    int i;
    for (i = 0; i < 120; i++) {
        switch (i) {
        case 0: c += 1; break;
        case 1: c += 3; break;
        case 2: c ^= 0x55; break;
        case 3: c -= 2; break;
        case 4: c += c >> 2; break;
        case 5: c += 1; break;
        case 6: c += 3; break;
        case 7: c ^= 0x55; break;
        case 8: c -= 2; break;
        case 9: c += c >> 2; break;
        case 10: c += 1; break;
        case 11: c += 3; break;
        case 12: c ^= 0x55; break;
        case 13: c -= 2; break;
        case 14: c += c >> 2; break;
        case 15: c += 1; break;
        case 16: c += 3; break;
        case 17: c ^= 0x55; break;
        case 18: c -= 2; break;
        case 19: c += c >> 2; break;
        case 20: c += 1; break;
        case 21: c += 3; break;
        case 22: c ^= 0x55; break;
        case 23: c -= 2; break;
        case 24: c += c >> 2; break;
        case 25: c += 1; break;
        case 26: c += 3; break;
        case 27: c ^= 0x55; break;
        case 28: c -= 2; break;
        case 29: c += c >> 2; break;
        case 30: c += 1; break;
        case 31: c += 3; break;
        case 32: c ^= 0x55; break;
        case 33: c -= 2; break;
        case 34: c += c >> 2; break;
        case 35: c += 1; break;
        case 36: c += 3; break;
        case 37: c ^= 0x55; break;
        case 38: c -= 2; break;
        case 39: c += c >> 2; break;
        case 40: c += 1; break;
        case 41: c += 3; break;
        case 42: c ^= 0x55; break;
        case 43: c -= 2; break;
        case 44: c += c >> 2; break;
        case 45: c += 1; break;
        case 46: c += 3; break;
        case 47: c ^= 0x55; break;
        case 48: c -= 2; break;
        case 49: c += c >> 2; break;
        case 50: c += 1; break;
        case 51: c += 3; break;
        case 52: c ^= 0x55; break;
        case 53: c -= 2; break;
        case 54: c += c >> 2; break;
        case 55: c += 1; break;
        case 56: c += 3; break;
        case 57: c ^= 0x55; break;
        case 58: c -= 2; break;
        case 59: c += c >> 2; break;
        case 60: c += 1; break;
        case 61: c += 3; break;
        case 62: c ^= 0x55; break;
        case 63: c -= 2; break;
        case 64: c += c >> 2; break;
        case 65: c += 1; break;
        case 66: c += 3; break;
        case 67: c ^= 0x55; break;
        case 68: c -= 2; break;
        case 69: c += c >> 2; break;
        case 70: c += 1; break;
        case 71: c += 3; break;
        case 72: c ^= 0x55; break;
        case 73: c -= 2; break;
        case 74: c += c >> 2; break;
        case 75: c += 1; break;
        case 76: c += 3; break;
        case 77: c ^= 0x55; break;
        case 78: c -= 2; break;
        case 79: c += c >> 2; break;
        case 80: c += 1; break;
        case 81: c += 3; break;
        case 82: c ^= 0x55; break;
        case 83: c -= 2; break;
        case 84: c += c >> 2; break;
        case 85: c += 1; break;
        case 86: c += 3; break;
        case 87: c ^= 0x55; break;
        case 88: c -= 2; break;
        case 89: c += c >> 2; break;
        case 90: c += 1; break;
        case 91: c += 3; break;
        case 92: c ^= 0x55; break;
        case 93: c -= 2; break;
        case 94: c += c >> 2; break;
        case 95: c += 1; break;
        case 96: c += 3; break;
        case 97: c ^= 0x55; break;
        case 98: c -= 2; break;
        case 99: c += c >> 2; break;
        case 100: c += 1; break;
        case 101: c += 3; break;
        case 102: c ^= 0x55; break;
        case 103: c -= 2; break;
        case 104: c += c >> 2; break;
        case 105: c += 1; break;
        case 106: c += 3; break;
        case 107: c ^= 0x55; break;
        case 108: c -= 2; break;
        case 109: c += c >> 2; break;
        case 110: c += 1; break;
        case 111: c += 3; break;
        case 112: c ^= 0x55; break;
        case 113: c -= 2; break;
        case 114: c += c >> 2; break;
        case 115: c += 1; break;
        case 116: c += 3; break;
        case 117: c ^= 0x55; break;
        case 118: c -= 2; break;
        case 119: c += c >> 2; break;
        default: c -= 1; break;
        }
    }
    return c;
}

static unsigned swi50(unsigned c)
{
    int i;
    for (i = 0; i < 50; i++) {
        switch (i) {
        case 0: c += 1; break;
        case 1: c += 3; break;
        case 2: c ^= 0x55; break;
        case 3: c -= 2; break;
        case 4: c += c >> 2; break;
        case 5: c += 1; break;
        case 6: c += 3; break;
        case 7: c ^= 0x55; break;
        case 8: c -= 2; break;
        case 9: c += c >> 2; break;
        case 10: c += 1; break;
        case 11: c += 3; break;
        case 12: c ^= 0x55; break;
        case 13: c -= 2; break;
        case 14: c += c >> 2; break;
        case 15: c += 1; break;
        case 16: c += 3; break;
        case 17: c ^= 0x55; break;
        case 18: c -= 2; break;
        case 19: c += c >> 2; break;
        case 20: c += 1; break;
        case 21: c += 3; break;
        case 22: c ^= 0x55; break;
        case 23: c -= 2; break;
        case 24: c += c >> 2; break;
        case 25: c += 1; break;
        case 26: c += 3; break;
        case 27: c ^= 0x55; break;
        case 28: c -= 2; break;
        case 29: c += c >> 2; break;
        case 30: c += 1; break;
        case 31: c += 3; break;
        case 32: c ^= 0x55; break;
        case 33: c -= 2; break;
        case 34: c += c >> 2; break;
        case 35: c += 1; break;
        case 36: c += 3; break;
        case 37: c ^= 0x55; break;
        case 38: c -= 2; break;
        case 39: c += c >> 2; break;
        case 40: c += 1; break;
        case 41: c += 3; break;
        case 42: c ^= 0x55; break;
        case 43: c -= 2; break;
        case 44: c += c >> 2; break;
        case 45: c += 1; break;
        case 46: c += 3; break;
        case 47: c ^= 0x55; break;
        case 48: c -= 2; break;
        case 49: c += c >> 2; break;
        default: c -= 1; break;
        }
    }
    return c;
}

static unsigned swi10(unsigned c)
{
    int i;
    for (i = 0; i < 10; i++) {
        switch (i) {
        case 0: c += 1; break;
        case 1: c += 3; break;
        case 2: c ^= 0x55; break;
        case 3: c -= 2; break;
        case 4: c += c >> 2; break;
        case 5: c += 1; break;
        case 6: c += 3; break;
        case 7: c ^= 0x55; break;
        case 8: c -= 2; break;
        case 9: c += c >> 2; break;
        default: c -= 1; break;
        }
    }
    return c;
}

int main(void)
{
    int r, repeat = repeat_input;
    unsigned cnt = 0;
    for (r = 0; r < repeat; r++) {
        cnt = swi10(cnt);
        cnt = swi50(cnt);
        cnt = swi120(cnt);
    }
    return (int)cnt;
}
