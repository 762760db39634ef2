/* csmith 2.3.0's run-time headers (safe_math.h, platform_generic.h and the rest) as the random-program check
   fits them to a 16-bit int, preprocessed: what every random unit here includes. */
 

 

 

typedef unsigned int size_t;
void *memcpy(void *destination, const void *source, size_t n);
void *memset(void *destination, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);

 
 

 

 

 

typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef int int16_t;
typedef unsigned int uint16_t;
typedef long int32_t;
typedef unsigned long uint32_t;
typedef long long int64_t;
typedef unsigned long long uint64_t;
typedef int intptr_t;
typedef unsigned int uintptr_t;

 

 

 

 

 

 

int printf(const char *format, ...);

static void
platform_main_begin(void)
{
 
}

static void
platform_main_end(uint32_t crc, int flag)
{

	printf ("checksum = %lX\n", (unsigned long)crc);

}

 

 

 

static int8_t
(safe_unary_minus_func_int8_t_s)(int8_t si)
{

 return 

 -si;
}

static int8_t
(safe_add_func_int8_t_s_s)(int8_t si1, int8_t si2)
{

 return 

 (si1 + si2);
}

static int8_t
(safe_sub_func_int8_t_s_s)(int8_t si1, int8_t si2)
{

 return 

 (si1 - si2);
}

static int8_t
(safe_mul_func_int8_t_s_s)(int8_t si1, int8_t si2)
{

 return 

 si1 * si2;
}

static int8_t
(safe_mod_func_int8_t_s_s)(int8_t si1, int8_t si2)
{

 return 

 ((si2 == 0) || ((si1 ==(-127 - 1)) && (si2 == (-1)))) ? 
 ((si1)) : 

 (si1 % si2);
}

static int8_t
(safe_div_func_int8_t_s_s)(int8_t si1, int8_t si2)
{

 return 

 ((si2 == 0) || ((si1 ==(-127 - 1)) && (si2 == (-1)))) ? 
 ((si1)) : 

 (si1 / si2);
}

static int8_t
(safe_lshift_func_int8_t_s_s)(int8_t left, int right)
{

 return 

 ((left < 0) || (((int)right) < 0) || (((int)right) >= 16) || (left > (127 >> ((int)right)))) ? 
 ((left)) : 

 (left << ((int)right));
}

static int8_t
(safe_lshift_func_int8_t_s_u)(int8_t left, unsigned int right)
{

 return 

 ((left < 0) || (((unsigned int)right) >= 16) || (left > (127 >> ((unsigned int)right)))) ? 
 ((left)) : 

 (left << ((unsigned int)right));
}

static int8_t
(safe_rshift_func_int8_t_s_s)(int8_t left, int right)
{

 return 

 ((left < 0) || (((int)right) < 0) || (((int)right) >= 16))? 
 ((left)) : 

 (left >> ((int)right));
}

static int8_t
(safe_rshift_func_int8_t_s_u)(int8_t left, unsigned int right)
{

 return 

 ((left < 0) || (((unsigned int)right) >= 16)) ? 
 ((left)) : 

 (left >> ((unsigned int)right));
}

static int16_t
(safe_unary_minus_func_int16_t_s)(int16_t si)
{

 return 

 (si==(-32767 - 1)) ?
 ((si)) :

 -si;
}

static int16_t
(safe_add_func_int16_t_s_s)(int16_t si1, int16_t si2)
{

 return 

 (((si1>0) && (si2>0) && (si1 > (32767 -si2))) || ((si1<0) && (si2<0) && (si1 < ((-32767 - 1)-si2)))) ?
 ((si1)) :

 (si1 + si2);
}

static int16_t
(safe_sub_func_int16_t_s_s)(int16_t si1, int16_t si2)
{

 return 

 (((si1^si2) & (((si1 ^ ((si1^si2) & (~ 32767)))-si2)^si2)) < 0) ? 
 ((si1)) : 

 (si1 - si2);
}

static int16_t
(safe_mul_func_int16_t_s_s)(int16_t si1, int16_t si2)
{

 return 

 (((si1 > 0) && (si2 > 0) && (si1 > (32767 / si2))) || ((si1 > 0) && (si2 <= 0) && (si2 < ((-32767 - 1) / si1))) || ((si1 <= 0) && (si2 > 0) && (si1 < ((-32767 - 1) / si2))) || ((si1 <= 0) && (si2 <= 0) && (si1 != 0) && (si2 < (32767 / si1)))) ? 
 ((si1)) : 

 si1 * si2;
}

static int16_t
(safe_mod_func_int16_t_s_s)(int16_t si1, int16_t si2)
{

 return 

 ((si2 == 0) || ((si1 ==(-32767 - 1)) && (si2 == (-1)))) ? 
 ((si1)) : 

 (si1 % si2);
}

static int16_t
(safe_div_func_int16_t_s_s)(int16_t si1, int16_t si2)
{

 return 

 ((si2 == 0) || ((si1 ==(-32767 - 1)) && (si2 == (-1)))) ? 
 ((si1)) : 

 (si1 / si2);
}

static int16_t
(safe_lshift_func_int16_t_s_s)(int16_t left, int right)
{

 return 

 ((left < 0) || (((int)right) < 0) || (((int)right) >= 16) || (left > (32767 >> ((int)right)))) ? 
 ((left)) : 

 (left << ((int)right));
}

static int16_t
(safe_lshift_func_int16_t_s_u)(int16_t left, unsigned int right)
{

 return 

 ((left < 0) || (((unsigned int)right) >= 16) || (left > (32767 >> ((unsigned int)right)))) ? 
 ((left)) : 

 (left << ((unsigned int)right));
}

static int16_t
(safe_rshift_func_int16_t_s_s)(int16_t left, int right)
{

 return 

 ((left < 0) || (((int)right) < 0) || (((int)right) >= 16))? 
 ((left)) : 

 (left >> ((int)right));
}

static int16_t
(safe_rshift_func_int16_t_s_u)(int16_t left, unsigned int right)
{

 return 

 ((left < 0) || (((unsigned int)right) >= 16)) ? 
 ((left)) : 

 (left >> ((unsigned int)right));
}

static int32_t
(safe_unary_minus_func_int32_t_s)(int32_t si)
{

 return 

 (si==(-2147483647L - 1)) ?
 ((si)) :

 -si;
}

static int32_t
(safe_add_func_int32_t_s_s)(int32_t si1, int32_t si2)
{

 return 

 (((si1>0) && (si2>0) && (si1 > (2147483647L -si2))) || ((si1<0) && (si2<0) && (si1 < ((-2147483647L - 1)-si2)))) ?
 ((si1)) :

 (si1 + si2);
}

static int32_t
(safe_sub_func_int32_t_s_s)(int32_t si1, int32_t si2)
{

 return 

 (((si1^si2) & (((si1 ^ ((si1^si2) & (~ 2147483647L)))-si2)^si2)) < 0) ? 
 ((si1)) : 

 (si1 - si2);
}

static int32_t
(safe_mul_func_int32_t_s_s)(int32_t si1, int32_t si2)
{

 return 

 (((si1 > 0) && (si2 > 0) && (si1 > (2147483647L / si2))) || ((si1 > 0) && (si2 <= 0) && (si2 < ((-2147483647L - 1) / si1))) || ((si1 <= 0) && (si2 > 0) && (si1 < ((-2147483647L - 1) / si2))) || ((si1 <= 0) && (si2 <= 0) && (si1 != 0) && (si2 < (2147483647L / si1)))) ? 
 ((si1)) : 

 si1 * si2;
}

static int32_t
(safe_mod_func_int32_t_s_s)(int32_t si1, int32_t si2)
{

 return 

 ((si2 == 0) || ((si1 ==(-2147483647L - 1)) && (si2 == (-1)))) ? 
 ((si1)) : 

 (si1 % si2);
}

static int32_t
(safe_div_func_int32_t_s_s)(int32_t si1, int32_t si2)
{

 return 

 ((si2 == 0) || ((si1 ==(-2147483647L - 1)) && (si2 == (-1)))) ? 
 ((si1)) : 

 (si1 / si2);
}

static int32_t
(safe_lshift_func_int32_t_s_s)(int32_t left, int right)
{

 return 

 ((left < 0) || (((int)right) < 0) || (((int)right) >= 32) || (left > (2147483647L >> ((int)right)))) ? 
 ((left)) : 

 (left << ((int)right));
}

static int32_t
(safe_lshift_func_int32_t_s_u)(int32_t left, unsigned int right)
{

 return 

 ((left < 0) || (((unsigned int)right) >= 32) || (left > (2147483647L >> ((unsigned int)right)))) ? 
 ((left)) : 

 (left << ((unsigned int)right));
}

static int32_t
(safe_rshift_func_int32_t_s_s)(int32_t left, int right)
{

 return 

 ((left < 0) || (((int)right) < 0) || (((int)right) >= 32))? 
 ((left)) : 

 (left >> ((int)right));
}

static int32_t
(safe_rshift_func_int32_t_s_u)(int32_t left, unsigned int right)
{

 return 

 ((left < 0) || (((unsigned int)right) >= 32)) ? 
 ((left)) : 

 (left >> ((unsigned int)right));
}

static int64_t
(safe_unary_minus_func_int64_t_s)(int64_t si)
{

 return 

 (si==(-0x7FFFFFFFFFFFFFFFLL - 1)) ?
 ((si)) :

 -si;
}

static int64_t
(safe_add_func_int64_t_s_s)(int64_t si1, int64_t si2)
{

 return 

 (((si1>0) && (si2>0) && (si1 > (0x7FFFFFFFFFFFFFFFLL -si2))) || ((si1<0) && (si2<0) && (si1 < ((-0x7FFFFFFFFFFFFFFFLL - 1)-si2)))) ?
 ((si1)) :

 (si1 + si2);
}

static int64_t
(safe_sub_func_int64_t_s_s)(int64_t si1, int64_t si2)
{

 return 

 (((si1^si2) & (((si1 ^ ((si1^si2) & (~ 0x7FFFFFFFFFFFFFFFLL)))-si2)^si2)) < 0) ? 
 ((si1)) : 

 (si1 - si2);
}

static int64_t
(safe_mul_func_int64_t_s_s)(int64_t si1, int64_t si2)
{

 return 

 (((si1 > 0) && (si2 > 0) && (si1 > (0x7FFFFFFFFFFFFFFFLL / si2))) || ((si1 > 0) && (si2 <= 0) && (si2 < ((-0x7FFFFFFFFFFFFFFFLL - 1) / si1))) || ((si1 <= 0) && (si2 > 0) && (si1 < ((-0x7FFFFFFFFFFFFFFFLL - 1) / si2))) || ((si1 <= 0) && (si2 <= 0) && (si1 != 0) && (si2 < (0x7FFFFFFFFFFFFFFFLL / si1)))) ? 
 ((si1)) : 

 si1 * si2;
}

static int64_t
(safe_mod_func_int64_t_s_s)(int64_t si1, int64_t si2)
{

 return 

 ((si2 == 0) || ((si1 ==(-0x7FFFFFFFFFFFFFFFLL - 1)) && (si2 == (-1)))) ? 
 ((si1)) : 

 (si1 % si2);
}

static int64_t
(safe_div_func_int64_t_s_s)(int64_t si1, int64_t si2)
{

 return 

 ((si2 == 0) || ((si1 ==(-0x7FFFFFFFFFFFFFFFLL - 1)) && (si2 == (-1)))) ? 
 ((si1)) : 

 (si1 / si2);
}

static int64_t
(safe_lshift_func_int64_t_s_s)(int64_t left, int right)
{

 return 

 ((left < 0) || (((int)right) < 0) || (((int)right) >= 32) || (left > (0x7FFFFFFFFFFFFFFFLL >> ((int)right)))) ? 
 ((left)) : 

 (left << ((int)right));
}

static int64_t
(safe_lshift_func_int64_t_s_u)(int64_t left, unsigned int right)
{

 return 

 ((left < 0) || (((unsigned int)right) >= 32) || (left > (0x7FFFFFFFFFFFFFFFLL >> ((unsigned int)right)))) ? 
 ((left)) : 

 (left << ((unsigned int)right));
}

static int64_t
(safe_rshift_func_int64_t_s_s)(int64_t left, int right)
{

 return 

 ((left < 0) || (((int)right) < 0) || (((int)right) >= 32))? 
 ((left)) : 

 (left >> ((int)right));
}

static int64_t
(safe_rshift_func_int64_t_s_u)(int64_t left, unsigned int right)
{

 return 

 ((left < 0) || (((unsigned int)right) >= 32)) ? 
 ((left)) : 

 (left >> ((unsigned int)right));
}

static uint8_t
(safe_unary_minus_func_uint8_t_u)(uint8_t ui)
{

 return -ui;
}

static uint8_t
(safe_add_func_uint8_t_u_u)(uint8_t ui1, uint8_t ui2)
{

 return ui1 + ui2;
}

static uint8_t
(safe_sub_func_uint8_t_u_u)(uint8_t ui1, uint8_t ui2)
{

 return ui1 - ui2;
}

static uint8_t
(safe_mul_func_uint8_t_u_u)(uint8_t ui1, uint8_t ui2)
{

 return ((unsigned int)ui1) * ((unsigned int)ui2);
}

static uint8_t
(safe_mod_func_uint8_t_u_u)(uint8_t ui1, uint8_t ui2)
{

 return 

 (ui2 == 0) ? 
 ((ui1)) : 

 (ui1 % ui2);
}

static uint8_t
(safe_div_func_uint8_t_u_u)(uint8_t ui1, uint8_t ui2)
{

 return 

 (ui2 == 0) ? 
 ((ui1)) : 

 (ui1 / ui2);
}

static uint8_t
(safe_lshift_func_uint8_t_u_s)(uint8_t left, int right)
{

 return 

 ((((int)right) < 0) || (((int)right) >= 16) || (left > (255 >> ((int)right)))) ? 
 ((left)) : 

 (left << ((int)right));
}

static uint8_t
(safe_lshift_func_uint8_t_u_u)(uint8_t left, unsigned int right)
{

 return 

 ((((unsigned int)right) >= 16) || (left > (255 >> ((unsigned int)right)))) ? 
 ((left)) : 

 (left << ((unsigned int)right));
}

static uint8_t
(safe_rshift_func_uint8_t_u_s)(uint8_t left, int right)
{

 return 

 ((((int)right) < 0) || (((int)right) >= 16)) ? 
 ((left)) : 

 (left >> ((int)right));
}

static uint8_t
(safe_rshift_func_uint8_t_u_u)(uint8_t left, unsigned int right)
{

 return 

 (((unsigned int)right) >= 16) ? 
 ((left)) : 

 (left >> ((unsigned int)right));
}

static uint16_t
(safe_unary_minus_func_uint16_t_u)(uint16_t ui)
{

 return -ui;
}

static uint16_t
(safe_add_func_uint16_t_u_u)(uint16_t ui1, uint16_t ui2)
{

 return ui1 + ui2;
}

static uint16_t
(safe_sub_func_uint16_t_u_u)(uint16_t ui1, uint16_t ui2)
{

 return ui1 - ui2;
}

static uint16_t
(safe_mul_func_uint16_t_u_u)(uint16_t ui1, uint16_t ui2)
{

 return ((unsigned int)ui1) * ((unsigned int)ui2);
}

static uint16_t
(safe_mod_func_uint16_t_u_u)(uint16_t ui1, uint16_t ui2)
{

 return 

 (ui2 == 0) ? 
 ((ui1)) : 

 (ui1 % ui2);
}

static uint16_t
(safe_div_func_uint16_t_u_u)(uint16_t ui1, uint16_t ui2)
{

 return 

 (ui2 == 0) ? 
 ((ui1)) : 

 (ui1 / ui2);
}

static uint16_t
(safe_lshift_func_uint16_t_u_s)(uint16_t left, int right)
{

 return 

 ((((int)right) < 0) || (((int)right) >= 16) || (left > (65535U >> ((int)right)))) ? 
 ((left)) : 

 (left << ((int)right));
}

static uint16_t
(safe_lshift_func_uint16_t_u_u)(uint16_t left, unsigned int right)
{

 return 

 ((((unsigned int)right) >= 16) || (left > (65535U >> ((unsigned int)right)))) ? 
 ((left)) : 

 (left << ((unsigned int)right));
}

static uint16_t
(safe_rshift_func_uint16_t_u_s)(uint16_t left, int right)
{

 return 

 ((((int)right) < 0) || (((int)right) >= 16)) ? 
 ((left)) : 

 (left >> ((int)right));
}

static uint16_t
(safe_rshift_func_uint16_t_u_u)(uint16_t left, unsigned int right)
{

 return 

 (((unsigned int)right) >= 16) ? 
 ((left)) : 

 (left >> ((unsigned int)right));
}

static uint32_t
(safe_unary_minus_func_uint32_t_u)(uint32_t ui)
{

 return -ui;
}

static uint32_t
(safe_add_func_uint32_t_u_u)(uint32_t ui1, uint32_t ui2)
{

 return ui1 + ui2;
}

static uint32_t
(safe_sub_func_uint32_t_u_u)(uint32_t ui1, uint32_t ui2)
{

 return ui1 - ui2;
}

static uint32_t
(safe_mul_func_uint32_t_u_u)(uint32_t ui1, uint32_t ui2)
{

 return ((unsigned int)ui1) * ((unsigned int)ui2);
}

static uint32_t
(safe_mod_func_uint32_t_u_u)(uint32_t ui1, uint32_t ui2)
{

 return 

 (ui2 == 0) ? 
 ((ui1)) : 

 (ui1 % ui2);
}

static uint32_t
(safe_div_func_uint32_t_u_u)(uint32_t ui1, uint32_t ui2)
{

 return 

 (ui2 == 0) ? 
 ((ui1)) : 

 (ui1 / ui2);
}

static uint32_t
(safe_lshift_func_uint32_t_u_s)(uint32_t left, int right)
{

 return 

 ((((int)right) < 0) || (((int)right) >= 32) || (left > (4294967295UL >> ((int)right)))) ? 
 ((left)) : 

 (left << ((int)right));
}

static uint32_t
(safe_lshift_func_uint32_t_u_u)(uint32_t left, unsigned int right)
{

 return 

 ((((unsigned int)right) >= 32) || (left > (4294967295UL >> ((unsigned int)right)))) ? 
 ((left)) : 

 (left << ((unsigned int)right));
}

static uint32_t
(safe_rshift_func_uint32_t_u_s)(uint32_t left, int right)
{

 return 

 ((((int)right) < 0) || (((int)right) >= 32)) ? 
 ((left)) : 

 (left >> ((int)right));
}

static uint32_t
(safe_rshift_func_uint32_t_u_u)(uint32_t left, unsigned int right)
{

 return 

 (((unsigned int)right) >= 32) ? 
 ((left)) : 

 (left >> ((unsigned int)right));
}

static uint64_t
(safe_unary_minus_func_uint64_t_u)(uint64_t ui)
{

 return -ui;
}

static uint64_t
(safe_add_func_uint64_t_u_u)(uint64_t ui1, uint64_t ui2)
{

 return ui1 + ui2;
}

static uint64_t
(safe_sub_func_uint64_t_u_u)(uint64_t ui1, uint64_t ui2)
{

 return ui1 - ui2;
}

static uint64_t
(safe_mul_func_uint64_t_u_u)(uint64_t ui1, uint64_t ui2)
{

 return ((unsigned long long)ui1) * ((unsigned long long)ui2);
}

static uint64_t
(safe_mod_func_uint64_t_u_u)(uint64_t ui1, uint64_t ui2)
{

 return 

 (ui2 == 0) ? 
 ((ui1)) : 

 (ui1 % ui2);
}

static uint64_t
(safe_div_func_uint64_t_u_u)(uint64_t ui1, uint64_t ui2)
{

 return 

 (ui2 == 0) ? 
 ((ui1)) : 

 (ui1 / ui2);
}

static uint64_t
(safe_lshift_func_uint64_t_u_s)(uint64_t left, int right)
{

 return 

 ((((int)right) < 0) || (((int)right) >= 32) || (left > (18446744073709551615ULL >> ((int)right)))) ? 
 ((left)) : 

 (left << ((int)right));
}

static uint64_t
(safe_lshift_func_uint64_t_u_u)(uint64_t left, unsigned int right)
{

 return 

 ((((unsigned int)right) >= 32) || (left > (18446744073709551615ULL >> ((unsigned int)right)))) ? 
 ((left)) : 

 (left << ((unsigned int)right));
}

static uint64_t
(safe_rshift_func_uint64_t_u_s)(uint64_t left, int right)
{

 return 

 ((((int)right) < 0) || (((int)right) >= 32)) ? 
 ((left)) : 

 (left >> ((int)right));
}

static uint64_t
(safe_rshift_func_uint64_t_u_u)(uint64_t left, unsigned int right)
{

 return 

 (((unsigned int)right) >= 32) ? 
 ((left)) : 

 (left >> ((unsigned int)right));
}

static uint32_t crc32_tab[256];
static uint32_t crc32_context = 0xFFFFFFFFUL;

static void 
crc32_gentab (void)
{
	uint32_t crc;
	const uint32_t poly = 0xEDB88320UL;
	int i, j;
	
	for (i = 0; i < 256; i++) {
	crc = i;
	for (j = 8; j > 0; j--) {
	if (crc & 1) {
	crc = (crc >> 1) ^ poly;
	} else {
	crc >>= 1;
	}
	}
	crc32_tab[i] = crc;
	}
}

static void 
crc32_byte (uint8_t b) {
	crc32_context = 
	((crc32_context >> 8) & 0x00FFFFFF) ^ 
	crc32_tab[(crc32_context ^ b) & 0xFF];
}

static void 
crc32_8bytes (uint64_t val)
{
	crc32_byte ((val>>0) & 0xff);
	crc32_byte ((val>>8) & 0xff);
	crc32_byte ((val>>16) & 0xff);
	crc32_byte ((val>>24) & 0xff);
	crc32_byte ((val>>32) & 0xff);
	crc32_byte ((val>>40) & 0xff);
	crc32_byte ((val>>48) & 0xff);
	crc32_byte ((val>>56) & 0xff);
}

static void 
transparent_crc (uint64_t val, char* vname, int flag)
{
	crc32_8bytes(val);
	if (flag) {
	printf("...checksum after hashing %s : %lX\n", vname, crc32_context ^ 0xFFFFFFFFUL);
	}
}

static void 
transparent_crc_bytes (char *ptr, int nbytes, char* vname, int flag)
{
 int i;
 for (i=0; i<nbytes; i++) {
 crc32_byte(ptr[i]);
 }
	if (flag) {
	printf("...checksum after hashing %s : %lX\n", vname, crc32_context ^ 0xFFFFFFFFUL);
	}
}

 

 

 

static long __undefined;

 
