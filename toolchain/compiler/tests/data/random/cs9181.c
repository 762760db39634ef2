/* csmith 2.3.0, seed 9181, its bit-fields fitted to a 16-bit int; the headers it includes, preprocessed, are csmith-prelude.h. */
#include "csmith-prelude.h"
struct S0 {
 const signed f0 : 13;
 signed f1 : 16;
};

 
static int32_t g_2 = 0xC70BB743L;
static int32_t g_19[2] = {0xAEB59008L,0xAEB59008L};
static const int32_t g_31 = 0xE40424B9L;
static const int32_t *g_30[2] = {&g_31,&g_31};
static int32_t *g_33 = &g_19[0];
static int32_t **g_35[1][2] = {{&g_33,&g_33}};
static int8_t g_37 = (-8L);
static uint32_t g_38[3] = {18446744073709551615UL,18446744073709551615UL,18446744073709551615UL};
static int32_t g_42 = 1L;
static uint16_t g_49 = 4UL;
static int64_t g_62 = 3L;
static int16_t g_63[6][2] = {{0L,0L},{0L,0L},{0L,0L},{0L,0L},{0L,0L},{0L,0L}};
static uint64_t g_77 = 0x3FF566449D4C0F60LL;
static int8_t *g_99 = &g_37;
static int8_t **g_101[6] = {&g_99,&g_99,&g_99,&g_99,&g_99,&g_99};
static int8_t **g_102[1][5] = {{&g_99,&g_99,&g_99,&g_99,&g_99}};
static int32_t * const g_111 = (void*)0;
static int32_t * const *g_110 = &g_111;
static uint8_t g_121 = 9UL;
static int16_t *g_161[6] = {&g_63[4][1],&g_63[4][1],&g_63[4][1],&g_63[4][1],&g_63[4][1],&g_63[4][1]};
static int16_t ** volatile g_160 = &g_161[4]; 
static const int32_t **g_191 = &g_30[1];
static const struct S0 g_202 = {-36,-90};
static uint16_t g_235 = 0x94A2L;
static volatile int16_t g_242 = 0xF0B0L; 
static int64_t *g_285 = &g_62;
static int64_t g_313[4] = {7L,7L,7L,7L};
static uint8_t g_335 = 0xE9L;
static uint16_t g_346[1][4] = {{65535UL,65535UL,65535UL,65535UL}};
static struct S0 g_416[3][1] = {{{-64,-173}},{{-64,-173}},{{-64,-173}}};
static struct S0 *g_418 = &g_416[2][0];
static int32_t ** volatile g_421 = (void*)0; 
static int32_t ** volatile g_422[6] = {&g_33,&g_33,&g_33,&g_33,&g_33,&g_33};
static int32_t g_464[2][6] = {{(-1L),(-1L),(-1L),(-1L),(-1L),(-1L)},{(-1L),(-1L),(-1L),(-1L),(-1L),(-1L)}};
static int32_t * volatile g_470[5] = {&g_464[0][2],&g_464[0][2],&g_464[0][2],&g_464[0][2],&g_464[0][2]};
static int32_t * volatile g_471[3] = {&g_464[1][3],&g_464[1][3],&g_464[1][3]};
static int32_t * volatile g_472[2] = {&g_464[0][5],&g_464[0][5]};
static int32_t * volatile g_474 = &g_464[1][3]; 
static int64_t **g_545 = (void*)0;
static int64_t ** const *g_546[3][4] = {{&g_545,&g_545,&g_545,&g_545},{&g_545,&g_545,&g_545,&g_545},{&g_545,&g_545,&g_545,&g_545}};
static int16_t **g_558[6] = {(void*)0,(void*)0,(void*)0,(void*)0,(void*)0,(void*)0};
static uint32_t g_562 = 0x2E83BECEL;
static int32_t ** const volatile g_564 = (void*)0; 
static int32_t ** volatile g_565 = &g_33; 
static int32_t ** const volatile g_671 = &g_33; 
static const int8_t g_683[5][2] = {{0L,0x80L},{0L,0L},{0x80L,0L},{0L,0x80L},{0L,0L}};
static const int8_t *g_682 = &g_683[1][0];
static uint64_t *g_691 = &g_77;
static int32_t *g_694 = &g_464[1][3];
static int32_t ** const volatile g_754 = (void*)0; 
static volatile struct S0 g_777[2][6] = {{{62,-186},{-10,105},{62,-186},{62,-186},{-10,105},{62,-186}},{{62,-186},{-10,105},{62,-186},{62,-186},{-10,105},{62,-186}}};
static int32_t ** volatile g_800 = (void*)0; 
static int32_t ** volatile g_801[4][4] = {{(void*)0,(void*)0,(void*)0,(void*)0},{(void*)0,(void*)0,(void*)0,(void*)0},{(void*)0,(void*)0,(void*)0,(void*)0},{(void*)0,(void*)0,(void*)0,(void*)0}};
static int32_t ** volatile g_802 = &g_33; 
static volatile uint8_t *g_804 = (void*)0;
static volatile uint8_t * volatile * const g_803 = &g_804;
static uint64_t g_866 = 0x7CF0AD397B1A44D0LL;
static uint32_t g_901 = 0x46BC1BD8L;
static uint32_t *g_900 = &g_901;
static int32_t * volatile g_920 = &g_42; 
static int32_t ***g_929[5][5] = {{&g_35[0][0],&g_35[0][0],&g_35[0][0],&g_35[0][0],&g_35[0][1]},{&g_35[0][0],&g_35[0][0],&g_35[0][1],&g_35[0][1],&g_35[0][0]},{&g_35[0][1],&g_35[0][0],&g_35[0][1],&g_35[0][1],&g_35[0][1]},{&g_35[0][0],&g_35[0][1],&g_35[0][0],&g_35[0][1],&g_35[0][1]},{&g_35[0][0],&g_35[0][0],&g_35[0][1],&g_35[0][0],&g_35[0][0]}};
static int32_t g_950 = 1L;
static uint32_t **g_1028 = (void*)0;
static int32_t ** volatile g_1033[5][1] = {{(void*)0},{(void*)0},{(void*)0},{(void*)0},{(void*)0}};
static int32_t ** volatile g_1035 = &g_694; 
static uint16_t *g_1037 = &g_346[0][1];
static uint16_t **g_1036 = &g_1037;
static uint16_t *** volatile g_1040 = (void*)0; 
static uint16_t *** volatile g_1041[1][3] = {{&g_1036,&g_1036,&g_1036}};
static uint8_t g_1067 = 0UL;
static uint8_t *g_1110 = &g_121;
static int32_t g_1140 = 4L;
static int8_t * const *g_1151[3] = {(void*)0,(void*)0,(void*)0};
static volatile int64_t g_1152 = 0L; 
static uint32_t g_1192 = 4294967295UL;
static struct S0 *** volatile g_1234 = (void*)0; 
static struct S0 **g_1236 = &g_418;
static int32_t *g_1237 = (void*)0;
static uint8_t **g_1264 = &g_1110;
static uint8_t **g_1265 = &g_1110;
static int16_t **g_1288 = &g_161[4];
static int16_t *** volatile g_1289 = (void*)0; 
static int16_t **g_1291 = &g_161[4];
static const struct S0 *g_1340 = &g_416[2][0];
static const struct S0 **g_1339 = &g_1340;
static int32_t * volatile g_1341 = (void*)0; 
static int32_t ** volatile g_1349[6] = {&g_1237,&g_1237,&g_1237,&g_1237,&g_1237,&g_1237};
static int32_t ** volatile g_1351 = &g_1237; 
static volatile int16_t g_1387 = 0xAB5CL; 
static int8_t ***g_1410 = &g_101[0];

 
static int64_t func_1(void);
static int32_t func_5(uint64_t p_6);
static int32_t * func_7(int32_t * const p_8, uint32_t p_9, int32_t * p_10, uint8_t p_11, int32_t * p_12);
static int32_t * func_13(int32_t * const p_14);
static int32_t * const func_15(const int32_t * p_16);

 
 
 
static int64_t func_1(void)
{ 
 int64_t l_1145[2];
 int8_t *** const l_1149 = &g_102[0][0];
 int8_t * const **l_1150 = &g_1151[1];
 int64_t ***l_1154 = &g_545;
 int32_t l_1168 = 1L;
 int32_t l_1173 = 0x72393D09L;
 int32_t l_1175 = (-1L);
 int32_t l_1176 = 0xE97F80EFL;
 int32_t l_1177 = 0L;
 int32_t l_1179 = (-1L);
 int32_t l_1180 = 0L;
 int32_t l_1181[2];
 uint8_t l_1182 = 0x70L;
 int32_t l_1225 = 0x141F07EDL;
 int32_t l_1226[4] = {0x026B38C2L,0x026B38C2L,0x026B38C2L,0x026B38C2L};
 uint16_t l_1227 = 1UL;
 int8_t **l_1255 = &g_99;
 const int32_t **l_1257[3];
 const int8_t l_1260 = 1L;
 int16_t l_1292 = 0x0F84L;
 uint64_t l_1313 = 0x8184FC6B19594D71LL;
 uint16_t *l_1315 = (void*)0;
 int32_t l_1364 = 0x88E41650L;
 int16_t l_1366 = 0x64A0L;
 int i;
 for (i = 0; i < 2; i++)
 l_1145[i] = 0xF6542FA3BC13CC43LL;
 for (i = 0; i < 2; i++)
 l_1181[i] = 0x570C4735L;
 for (i = 0; i < 3; i++)
 l_1257[i] = &g_30[0];
 for (g_2 = 0; (g_2 != 0); g_2 = safe_add_func_uint32_t_u_u(g_2, 7))
 { 
 int32_t *l_1138 = (void*)0;
 int32_t *l_1139 = &g_1140;
 }
 for (g_901 = 0; (g_901 <= 11); g_901 = safe_add_func_uint64_t_u_u(g_901, 8))
 { 
 int32_t l_1148[1][2];
 int16_t *l_1162 = &g_63[4][1];
 int8_t l_1174 = 0x9DL;
 int32_t l_1178[3];
 uint64_t l_1194 = 0xAE6594895EB0041DLL;
 int32_t * const l_1205 = &g_19[0];
 struct S0 *** volatile l_1235 = &g_1236; 
 uint8_t **l_1258 = (void*)0;
 uint32_t l_1283 = 0x09271CECL;
 const uint8_t l_1284[4] = {255UL,255UL,255UL,255UL};
 int32_t l_1316 = 1L;
 int64_t **l_1320 = &g_285;
 int8_t l_1335 = 0xE4L;
 int32_t l_1337 = 0x6F7ED8E6L;
 int8_t ***l_1348 = &g_101[0];
 uint32_t l_1368 = 6UL;
 uint64_t l_1379[3][6] = {{0x3E4A741C83B8928ELL,0xBB64D92312429E7ELL,0x3E4A741C83B8928ELL,0xBB64D92312429E7ELL,0x3E4A741C83B8928ELL,0xBB64D92312429E7ELL},{0x92A307038984C97CLL,0xBB64D92312429E7ELL,0x92A307038984C97CLL,0xBB64D92312429E7ELL,0x92A307038984C97CLL,0xBB64D92312429E7ELL},{0x3E4A741C83B8928ELL,0xBB64D92312429E7ELL,0x3E4A741C83B8928ELL,0xBB64D92312429E7ELL,0x3E4A741C83B8928ELL,0xBB64D92312429E7ELL}};
 uint16_t l_1389 = 5UL;
 int i, j;
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 2; j++)
 l_1148[i][j] = 0x8F4DC7BDL;
 }
 for (i = 0; i < 3; i++)
 l_1178[i] = 0xC7FBD1A6L;
 }
 return (*g_285);
}

 
 
static int32_t func_5(uint64_t p_6)
{ 
 const int32_t *l_17[1];
 uint32_t l_704 = 0x9E1C3491L;
 int32_t l_705 = (-10L);
 uint8_t l_706 = 4UL;
 int32_t *l_707 = &g_464[1][0];
 int32_t *l_1137 = &g_19[1];
 int i;
 for (i = 0; i < 1; i++)
 l_17[i] = &g_2;
 l_1137 = func_7(func_13(func_15(l_17[0])), (((g_202.f0 ^ (safe_mod_func_int16_t_s_s(((g_202.f0 , (safe_unary_minus_func_uint32_t_u((safe_sub_func_int32_t_s_s((((safe_mod_func_int32_t_s_s(0x236ADB1DL, (l_705 |= (safe_lshift_func_int8_t_s_s(((((g_416[1][0].f1 <= l_704) < p_6) > p_6) , p_6), p_6))))) >= p_6) , p_6), p_6))))) > l_706), p_6))) < g_31) <= g_464[1][1]), l_707, p_6, l_707);
 (*l_707) ^= (p_6 | ((&g_900 != (void*)0) & 0x888BL));
 return (*l_707);
}

 
 
static int32_t * func_7(int32_t * const p_8, uint32_t p_9, int32_t * p_10, uint8_t p_11, int32_t * p_12)
{ 
 struct S0 *l_712 = (void*)0;
 const uint8_t l_713[6] = {0x5DL,248UL,0x5DL,0x5DL,248UL,0x5DL};
 struct S0 *l_714 = (void*)0;
 uint8_t *l_715 = &g_335;
 int32_t l_718[2];
 int16_t *l_728 = &g_63[4][1];
 int32_t l_772 = 1L;
 const int32_t *l_799 = &g_464[1][3];
 int8_t *l_823[4][6] = {{&g_37,&g_37,&g_37,&g_37,(void*)0,&g_37},{&g_37,(void*)0,&g_37,&g_37,&g_37,&g_37},{(void*)0,(void*)0,&g_37,&g_37,&g_37,(void*)0},{&g_37,(void*)0,&g_37,&g_37,(void*)0,&g_37}};
 int16_t l_838 = 8L;
 uint64_t l_889 = 0UL;
 int32_t l_890 = 0x6546FA78L;
 int8_t l_919 = (-1L);
 int32_t ***l_928 = &g_35[0][0];
 uint32_t l_948 = 18446744073709551615UL;
 struct S0 l_959[1] = {{-50,102}};
 int8_t ***l_960 = &g_101[0];
 int32_t l_967 = 4L;
 uint8_t l_1016[1];
 uint16_t **l_1039 = &g_1037;
 int32_t l_1045[3][2] = {{0x904B0C5AL,0x904B0C5AL},{8L,0x904B0C5AL},{0x904B0C5AL,0xACF6F263L}};
 uint64_t l_1070 = 0xF90F26808F8BF53ELL;
 const int16_t l_1099[1][2] = {{(-1L),(-1L)}};
 int64_t l_1105 = 0x8C9F50F36E943C2FLL;
 int32_t *l_1136 = (void*)0;
 int i, j;
 for (i = 0; i < 2; i++)
 l_718[i] = (-1L);
 for (i = 0; i < 1; i++)
 l_1016[i] = 1UL;
 if ((0x66L < (safe_rshift_func_int8_t_s_s((p_9 , (((safe_div_func_int64_t_s_s((g_37 | (((*l_715) = (l_712 == (l_713[5] , (l_714 = l_712)))) , (l_718[0] = (safe_div_func_uint64_t_u_u((0x89L > 255UL), 0x33B72A735ED7C0D1LL))))), l_713[2])) , (*p_10)) & l_713[5])), p_9))))
 { 
 int16_t l_724 = 0xC74DL;
 int32_t l_753 = 9L;
 uint64_t l_791[2];
 int i;
 for (i = 0; i < 2; i++)
 l_791[i] = 0x6D364438F1CC9656LL;
 (*g_191) = (*g_671);
 for (g_121 = 14; (g_121 < 20); g_121 = safe_add_func_int16_t_s_s(g_121, 9))
 { 
 int32_t l_723 = 3L;
 (*p_10) ^= ((((safe_sub_func_int32_t_s_s(0x00D3FD5CL, 0xA4A66EB6L)) ^ p_9) != l_723) == (((l_724 == (((*g_691) > (p_11 & l_723)) & 0x98L)) != p_11) && 0xEB00662AL));
 for (g_42 = 3; (g_42 >= 0); g_42 -= 1)
 { 
 return p_10;
 }
 return p_10;
 }
 for (l_724 = 7; (l_724 != 25); l_724 = safe_add_func_int64_t_s_s(l_724, 2))
 { 
 int16_t l_727 = 9L;
 int64_t l_742 = 0x4D0CC6D8B1DD706CLL;
 const uint32_t l_779 = 4294967292UL;
 int32_t l_790[1];
 int32_t l_792 = 0x6C8BDF2DL;
 int i;
 for (i = 0; i < 1; i++)
 l_790[i] = 0x18B14613L;
 if (((l_727 < ((((*g_99) &= ((*g_160) == l_728)) <= l_727) , p_9)) || 0L))
 { 
 struct S0 l_731 = {-40,142};
 int32_t **l_755 = &g_694;
 uint32_t *l_758[5][2];
 int32_t *l_773 = &g_42;
 int i, j;
 for (i = 0; i < 5; i++)
 {
 for (j = 0; j < 2; j++)
 l_758[i][j] = &g_562;
 }
 p_12 = p_8;
 (*g_191) = ((safe_mod_func_int64_t_s_s(((l_731 , 5L) > (*p_10)), (safe_sub_func_int32_t_s_s((l_753 = ((safe_lshift_func_uint8_t_u_u((safe_rshift_func_int8_t_s_s(((((safe_div_func_uint8_t_u_u(((*l_715) |= ((safe_mul_func_uint16_t_u_u(65526UL, l_742)) <= (safe_div_func_int16_t_s_s((safe_rshift_func_uint8_t_u_s((safe_sub_func_uint32_t_u_u((l_718[0] = (safe_add_func_uint64_t_u_u((safe_rshift_func_int8_t_s_s((*g_682), p_11)), 0x698560CFB4EE2917LL))), g_562)), p_11)), 0xC51CL)))), 0x6FL)) | 8UL) < l_742) ^ l_727), 0)), l_727)) < (-1L))), l_724)))) , (void*)0);
 (*l_755) = p_8;
 (*l_773) ^= ((p_9 = (safe_lshift_func_int8_t_s_u(p_9, 1))) , (safe_add_func_uint8_t_u_u((safe_mod_func_uint8_t_u_u(g_121, (**l_755))), ((safe_rshift_func_uint16_t_u_u((1UL <= ((l_772 = (safe_add_func_uint16_t_u_u((safe_unary_minus_func_uint8_t_u((safe_mod_func_int16_t_s_s(0x7218L, (safe_rshift_func_int16_t_s_s(((**g_160) == ((*g_285) , l_724)), l_742)))))), p_11))) && (*p_10))), g_19[0])) && (*g_691)))));
 }
 else
 { 
 uint16_t l_778 = 0xF818L;
 l_792 &= ((*g_33) = ((~g_416[1][0].f0) || ((g_777[0][0] , l_778) | (l_779 < (safe_add_func_int16_t_s_s((safe_lshift_func_uint8_t_u_s(((l_713[5] | ((safe_rshift_func_int8_t_s_s(0x80L, (((safe_lshift_func_int16_t_s_u((((*g_691) = (l_790[0] = (safe_lshift_func_int8_t_s_s(0x58L, l_753)))) , 0L), l_753)) & l_791[0]) | 0L))) < 1UL)) , 1UL), 7)), 0xB94BL))))));
 }
 }
 (*g_33) = ((safe_sub_func_int8_t_s_s(((safe_add_func_int32_t_s_s(7L, (p_11 != (((safe_mul_func_uint16_t_u_u(0xBBD3L, (g_777[0][0].f0 != (((l_753 = l_713[5]) < (((*g_418) , ((*l_715) ^= (&g_558[5] == &g_558[2]))) || 0x1FL)) | l_713[5])))) || 65532UL) <= 0xA3E0FC86L)))) == 1L), (*g_99))) || g_777[0][0].f1);
 }
 else
 { 
 volatile uint8_t * volatile *l_805 = (void*)0;
 int32_t l_810 = 0x6D018823L;
 uint32_t l_860 = 0UL;
 int32_t *** const l_904 = &g_35[0][1];
 (*g_802) = func_15(l_799);
 l_805 = g_803;
 for (g_62 = (-22); (g_62 > (-1)); g_62 = safe_add_func_int8_t_s_s(g_62, 5))
 { 
 return p_10;
 }
 for (l_772 = (-17); (l_772 >= 0); ++l_772)
 { 
 const uint8_t l_837[5] = {0UL,0UL,0UL,0UL,0UL};
 int32_t l_839 = 1L;
 int16_t l_856[3][1];
 int32_t l_859 = 0x3C90244BL;
 uint32_t l_887 = 0x86800EC0L;
 uint16_t l_918[1][3];
 int i, j;
 for (i = 0; i < 3; i++)
 {
 for (j = 0; j < 1; j++)
 l_856[i][j] = 0L;
 }
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 3; j++)
 l_918[i][j] = 1UL;
 }
 if (((((l_810 , ((safe_div_func_uint16_t_u_u(((safe_lshift_func_int8_t_s_u((safe_sub_func_uint64_t_u_u((l_839 ^= (safe_add_func_uint64_t_u_u((*l_799), (safe_rshift_func_uint8_t_u_s(((safe_sub_func_int8_t_s_s((((void *)(l_715)) == ((void *)((l_823[1][4] = l_715)))), (~(safe_div_func_int32_t_s_s((safe_rshift_func_uint16_t_u_s(g_38[2], (safe_add_func_int16_t_s_s(((-9L) && (safe_add_func_uint8_t_u_u((safe_div_func_uint32_t_u_u(((((safe_add_func_uint8_t_u_u(g_777[0][0].f0, l_837[0])) && g_777[0][0].f1) <= (*p_10)) > (*g_691)), (*p_8))), l_838))), 65526UL)))), 0x23C5A9E2L))))) ^ l_837[0]), (*g_99)))))), p_11)), g_464[1][4])) , 1UL), p_11)) || g_562)) ^ l_837[0]) , (-6L)) , 1L))
 { 
 uint16_t *l_852 = &g_49;
 int32_t l_855 = 7L;
 int32_t *l_857 = (void*)0;
 int32_t *l_858[5] = {&g_2,&g_2,&g_2,&g_2,&g_2};
 uint64_t *l_865 = &g_866;
 const int64_t l_878 = 0x28F9A819CC855F82LL;
 uint32_t *l_879 = &g_562;
 uint8_t l_884 = 0UL;
 int8_t l_888 = 0x1AL;
 uint32_t **l_899 = &g_900;
 int i;
 l_859 &= ((((p_9 && ((*l_715) = (safe_rshift_func_uint8_t_u_s((safe_add_func_int64_t_s_s(((18446744073709551615UL == (((safe_div_func_uint8_t_u_u(((safe_rshift_func_int16_t_s_u((safe_sub_func_uint8_t_u_u((safe_mul_func_uint16_t_u_u((18446744073709551615UL | (((*l_852) = 7UL) , (l_839 ^= 9L))), (safe_mul_func_uint8_t_u_u(p_9, ((g_235 = (((((void*)0 == &g_682) == (*l_799)) > p_9) | (*l_799))) <= (**g_160)))))), (-6L))), p_9)) == (*l_799)), 0x7EL)) || l_855) & g_31)) >= g_2), p_9)), l_856[2][0])))) != (-2L)) <= p_11) ^ 0x1F827308E8E0E301LL);
 (*g_694) = l_860;
 l_890 |= (((*g_694) = (safe_div_func_int32_t_s_s((((*l_865) ^= ((*g_691)++)) , (safe_rshift_func_uint16_t_u_u((safe_mul_func_int16_t_s_s((safe_lshift_func_int8_t_s_s((safe_div_func_int32_t_s_s((l_839 &= (*p_12)), (l_718[0] = ((safe_rshift_func_uint16_t_u_s((((~((l_878 , ((*l_879)--)) > (safe_div_func_int16_t_s_s(l_884, ((*l_728) = ((*g_285) ^ (((*g_691) >= ((safe_rshift_func_uint8_t_u_s(((g_242 == l_887) ^ p_9), p_9)) < (-5L))) , p_9))))))) , (*l_799)) || p_11), 12)) , l_888)))), l_810)), 6UL)), 11))), l_889))) || (*p_8));
 l_810 ^= (safe_mul_func_int8_t_s_s((safe_div_func_uint32_t_u_u(((*l_879) = ((safe_sub_func_uint16_t_u_u(1UL, p_9)) | (0xAB01L ^ l_856[2][0]))), (safe_mod_func_uint32_t_u_u((*l_799), ((((void *)(g_30[1])) == ((void *)(((*l_899) = g_33)))) & p_9))))), p_11));
 }
 else
 { 
 const uint64_t l_917 = 1UL;
 (*g_920) = ((*p_10) = (((0UL <= (((safe_sub_func_uint32_t_u_u(l_810, ((((l_904 != (void*)0) ^ (safe_div_func_uint16_t_u_u(p_9, (safe_add_func_uint32_t_u_u((((((safe_sub_func_uint64_t_u_u(((((((safe_lshift_func_uint8_t_u_s(((safe_rshift_func_int16_t_s_u((safe_div_func_int32_t_s_s(0x947388DCL, ((*l_799) , p_9))), g_683[3][1])) && p_9), p_9)) ^ l_917) | l_918[0][1]) | (-6L)) < 1UL) & (**g_160)), (*g_691))) && l_919) && p_9) != l_918[0][1]) <= (*l_799)), p_9))))) & (*p_10)) == 0x30BD23F497F5969DLL))) | l_837[1]) > (-2L))) , 7L) ^ 0x3A916776L));
 (**l_904) = p_12;
 }
 }
 }
 for (l_838 = 0; (l_838 != 27); l_838 = safe_add_func_uint64_t_u_u(l_838, 9))
 { 
 int32_t *l_925 = &g_19[0];
 int32_t *l_926 = (void*)0;
 int32_t *l_927 = &g_42;
 int32_t *l_949 = &g_950;
 uint64_t l_951[5][2];
 int32_t *l_952 = (void*)0;
 int32_t l_953 = 8L;
 int i, j;
 for (i = 0; i < 5; i++)
 {
 for (j = 0; j < 2; j++)
 l_951[i][j] = 7UL;
 }
 if (((*l_927) |= (safe_add_func_uint32_t_u_u(p_9, ((*l_925) = ((*p_10) = (&g_694 == &g_920)))))))
 { 
 int8_t * const *l_932 = &g_99;
 const int32_t l_933 = 4L;
 int32_t l_934[1];
 int32_t l_935 = 0x107C6950L;
 int i;
 for (i = 0; i < 1; i++)
 l_934[i] = 0x7CAFF468L;
 l_935 ^= ((l_934[0] &= (((3L | (((g_929[0][1] = l_928) == (void*)0) , (p_9 < (g_683[1][0] || ((*g_99) &= ((safe_add_func_int8_t_s_s(((((*p_10) ^ ((*l_927) = ((l_932 == (void*)0) | l_933))) || 4294967295UL) < 0UL), 0xE8L)) , 7L)))))) <= (*l_799)) & (-1L))) >= (*l_925));
 }
 else
 { 
 int32_t l_936 = 0x5F9ABD27L;
 (*l_925) = 1L;
 (*p_10) = l_936;
 }
 l_925 = p_8;
 (**l_928) = (**l_928);
 l_953 &= ((safe_mul_func_uint16_t_u_u((safe_sub_func_uint16_t_u_u((safe_sub_func_uint16_t_u_u((0xDC1991E8L < ((*l_949) |= ((65535UL == (p_11 ^ ((((*l_927) &= 5UL) && (((safe_div_func_int32_t_s_s((safe_rshift_func_int16_t_s_s((**g_160), (+(*p_10)))), ((*l_927) = 0x47D91815L))) , 1L) && l_948)) <= (*l_925)))) && 4294967293UL))), p_11)), p_9)), p_9)) , l_951[0][1]);
 }
 if ((safe_unary_minus_func_uint64_t_u((p_11 != (safe_div_func_int8_t_s_s((safe_sub_func_uint16_t_u_u((((l_959[0] , l_960) != ((*g_418) , (void*)0)) || (safe_rshift_func_int8_t_s_u(((((**g_160) > ((safe_sub_func_uint64_t_u_u(((((safe_lshift_func_uint8_t_u_u(((*l_715) = g_464[1][3]), 6)) != (-1L)) , 0x2BL) & l_967), 0x0DF14FD29C0C2513LL)) & 0x8D365751L)) , (*l_799)) , (*l_799)), p_11))), 0x585BL)), p_11))))))
 { 
 int64_t l_978 = 0x38541A22B0E14692LL;
 int32_t l_980 = 0xC4AB3FE6L;
 int32_t l_995 = 0x978C30A8L;
 int64_t ***l_997 = &g_545;
 int32_t l_999 = 0L;
 for (l_838 = 0; (l_838 != 5); l_838 = safe_add_func_uint64_t_u_u(l_838, 1))
 { 
 int16_t *l_972[2][1];
 int32_t l_979 = 0x739A06BEL;
 struct S0 *l_991 = (void*)0;
 uint8_t *l_994[6] = {&g_121,&g_121,&g_121,&g_121,&g_121,&g_121};
 int64_t ** const *l_996 = &g_545;
 int32_t l_998[1][4];
 uint16_t l_1000 = 0x629BL;
 int i, j;
 for (i = 0; i < 2; i++)
 {
 for (j = 0; j < 1; j++)
 l_972[i][j] = &g_63[3][0];
 }
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 4; j++)
 l_998[i][j] = 3L;
 }
 for (g_335 = 0; (g_335 <= 2); g_335 += 1)
 { 
 l_980 = (p_9 < (((safe_sub_func_int64_t_s_s(((*g_691) < (((void*)0 == l_972[1][0]) ^ 8UL)), ((safe_div_func_uint8_t_u_u((((*g_285) || (((~(safe_mod_func_uint16_t_u_u((0x81L == l_978), 0x5D48L))) ^ 0x04BA5F2CB0165E42LL) <= 1L)) == p_11), p_11)) || l_979))) != 0x2E4EL) , 1L));
 }
 (*g_920) ^= (-7L);
 l_1000 ^= (safe_mul_func_uint16_t_u_u(((safe_div_func_uint16_t_u_u(p_11, (l_999 |= ((safe_mul_func_int16_t_s_s(p_11, (((((safe_lshift_func_int8_t_s_u(((*g_99) |= (safe_add_func_uint64_t_u_u((l_991 == ((*g_418) , l_991)), (*g_285)))), (l_979 = (l_995 ^= (l_980 &= (++(*l_715))))))) != ((((l_996 == l_997) , l_978) | (*l_799)) <= p_9)) | 4294967292UL) != 0xE6EDF0F732B12EAALL) <= 4294967295UL))) >= l_998[0][2])))) < l_978), g_19[0]));
 l_998[0][1] &= (*p_10);
 }
 for (l_995 = 0; (l_995 > 24); l_995++)
 { 
 uint64_t l_1003[5][3] = {{0UL,0UL,0UL},{18446744073709551608UL,18446744073709551608UL,18446744073709551608UL},{0UL,0UL,0UL},{18446744073709551608UL,18446744073709551608UL,18446744073709551608UL},{0UL,0UL,0UL}};
 int i, j;
 l_1003[2][2]--;
 }
 }
 else
 { 
 struct S0 l_1010 = {-69,-123};
 int64_t ** const l_1011 = &g_285;
 int16_t ***l_1012 = (void*)0;
 int32_t l_1021[6][1] = {{0L},{0x8130A612L},{0L},{0x8130A612L},{0L},{0x8130A612L}};
 const int32_t l_1022 = 0x5D23B79AL;
 int8_t *l_1062 = &g_37;
 int8_t l_1092 = 0xA3L;
 int32_t * const *l_1126 = (void*)0;
 uint8_t l_1130 = 0x3EL;
 uint32_t l_1134[6][6] = {{0x312DF881L,18446744073709551615UL,1UL,18446744073709551615UL,0x312DF881L,0x56C2AC35L},{0x312DF881L,18446744073709551615UL,1UL,18446744073709551615UL,0x312DF881L,0x56C2AC35L},{0x312DF881L,18446744073709551615UL,1UL,18446744073709551615UL,0x312DF881L,0x56C2AC35L},{0x312DF881L,18446744073709551615UL,1UL,18446744073709551615UL,0x312DF881L,0x56C2AC35L},{0x312DF881L,18446744073709551615UL,1UL,18446744073709551615UL,0x312DF881L,0x56C2AC35L},{0x312DF881L,18446744073709551615UL,1UL,18446744073709551615UL,0x312DF881L,0x56C2AC35L}};
 int i, j;
 (*p_10) |= (safe_sub_func_int64_t_s_s(((*g_285) ^= (((safe_mul_func_int16_t_s_s((p_11 ^ p_11), ((l_1010 , l_1011) == (void*)0))) == ((*l_928) == (void*)0)) != l_1010.f1)), p_11));
 if ((l_1012 == (((safe_rshift_func_uint16_t_u_s(g_416[1][0].f0, (+((l_1016[0] , ((!p_11) , (safe_lshift_func_uint16_t_u_u(((+l_1021[5][0]) & 0x7B962320L), (((((((*p_10) = ((*p_8) < g_562)) , &g_416[1][0]) == &g_202) || g_31) != p_11) , 0x3510L))))) & l_1010.f0)))) < l_1022) , (void*)0)))
 { 
 uint32_t ***l_1026 = (void*)0;
 uint32_t ***l_1027 = &g_1028;
 int32_t l_1029[2];
 int32_t l_1030[1][3];
 uint16_t ***l_1038 = (void*)0;
 uint16_t ***l_1042 = &g_1036;
 int i, j;
 for (i = 0; i < 2; i++)
 l_1029[i] = 0x492ECFBAL;
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 3; j++)
 l_1030[i][j] = (-5L);
 }
 l_1030[0][1] ^= (safe_mul_func_int16_t_s_s(((*l_728) ^= p_9), (((~(((*l_1027) = &g_900) != (void*)0)) > l_1029[0]) & (*l_799))));
 for (l_889 = 0; (l_889 < 2); ++l_889)
 { 
 int32_t **l_1034 = (void*)0;
 (*g_1035) = p_8;
 l_1021[1][0] ^= (*p_8);
 if ((*p_12))
 break;
 }
 for (g_866 = 0; g_866 < 6; g_866 += 1)
 {
 g_101[g_866] = (void*)0;
 }
 (*l_1042) = (l_1039 = g_1036);
 }
 else
 { 
 uint8_t *l_1052 = &g_335;
 int8_t *l_1061 = &g_37;
 int32_t l_1063 = 0L;
 int32_t l_1065 = (-1L);
 int32_t l_1066 = (-1L);
 uint16_t l_1131 = 1UL;
 uint8_t l_1133 = 255UL;
 (*g_191) = ((**l_928) = p_10);
 for (g_42 = 0; (g_42 == 5); ++g_42)
 { 
 (***l_928) = l_1045[2][0];
 }
 if ((safe_mod_func_int16_t_s_s(((safe_add_func_uint16_t_u_u((safe_sub_func_uint32_t_u_u(((**g_160) & ((**l_1039) &= ((((void*)0 != l_1052) & 7L) == p_9))), (l_1022 | (safe_div_func_uint8_t_u_u(((safe_rshift_func_int8_t_s_s(((safe_add_func_uint16_t_u_u((safe_lshift_func_int8_t_s_s(((l_1061 == l_1062) | p_11), p_11)), 0L)) || 0xC000L), l_1010.f0)) < (-10L)), 0x46L))))), (-6L))) || 0UL), p_11)))
 { 
 int32_t *l_1064[6] = {&g_19[0],&g_19[0],(void*)0,&g_19[0],&g_19[0],(void*)0};
 uint32_t l_1087[5];
 int i;
 for (i = 0; i < 5; i++)
 l_1087[i] = 0xFA4F85C6L;
 g_1067++;
 l_1070++;
 l_1063 |= ((safe_mul_func_int16_t_s_s(((*l_728) = (**g_160)), ((p_11 > ((**g_1036)--)) , ((((((safe_sub_func_int32_t_s_s(((***l_928) = (((***l_928) >= (safe_div_func_uint64_t_u_u((safe_mul_func_uint8_t_u_u(p_9, (safe_add_func_int64_t_s_s((***l_928), ((safe_sub_func_uint16_t_u_u(0x1A51L, ((void*)0 != (*g_1036)))) == 1L))))), 0xE02DAE0EF65A3493LL))) , (*l_799))), p_11)) , &g_418) != (void*)0) , l_1087[4]) != (**g_1036)) > 4294967291UL)))) | l_1065);
 }
 else
 { 
 int32_t l_1100 = 0xB581B4F1L;
 (***l_928) = (safe_sub_func_int16_t_s_s(((((*g_691) = ((safe_mod_func_int32_t_s_s((**g_802), l_1092)) , ((safe_mod_func_uint8_t_u_u(((((safe_rshift_func_int8_t_s_u((p_9 != ((l_1010.f1 != ((safe_lshift_func_int16_t_s_u((*l_799), 14)) ^ ((**g_1036) = (l_1099[0][0] < 2UL)))) ^ 0xF7L)), 1)) | p_11) , p_11) != (*p_12)), 0xE3L)) < l_1100))) , l_1063) , 0x1B51L), 0x9435L));
 l_1066 = (safe_sub_func_int8_t_s_s((safe_rshift_func_uint16_t_u_u(l_1105, 13)), (safe_unary_minus_func_uint16_t_u(0x71FEL))));
 }
 for (g_562 = (-15); (g_562 < 34); ++g_562)
 { 
 uint8_t **l_1109[5][2] = {{&g_1110,&g_1110},{&g_1110,&g_1110},{&g_1110,&g_1110},{&g_1110,&g_1110},{&g_1110,&g_1110}};
 uint32_t *l_1115 = (void*)0;
 uint32_t *l_1116 = &g_901;
 const int64_t *l_1132[4][6] = {{&g_62,&g_62,&g_313[0],&g_62,&g_313[0],&g_62},{&g_62,&g_62,&g_313[0],&g_62,&g_313[0],&g_62},{&g_62,&g_62,&g_313[0],&g_62,&g_313[0],&g_62},{&g_62,&g_62,&g_313[0],&g_62,&g_313[0],&g_62}};
 int32_t l_1135 = 2L;
 int i, j;
 (*g_33) = ((void*)0 != l_1109[2][0]);
 (***l_928) = (((*g_285) &= l_1065) || (+((safe_unary_minus_func_int8_t_s((safe_mul_func_uint16_t_u_u(((((*l_1116) = 0x6E4C9676L) & ((safe_sub_func_uint32_t_u_u(((((safe_rshift_func_int16_t_s_s((~((*l_1061) = (~(((safe_sub_func_int32_t_s_s((*p_12), ((safe_unary_minus_func_int32_t_s((((**l_1011) = (((*g_1110) ^= ((*l_1052) = ((((((void*)0 == l_1126) > (safe_mod_func_uint8_t_u_u((~p_11), ((l_1130 != l_1131) | p_9)))) & (*l_799)) , l_1132[1][4]) != (void*)0))) < p_9)) | l_1133))) <= 0x67L))) , (***l_928)) & l_1063)))), l_1134[2][3])) != p_11) , p_11) , p_11), p_11)) , l_1066)) || l_1135), (**g_1036))))) , (-1L))));
 if (l_1135)
 break;
 (***l_928) = (*p_12);
 }
 }
 }
 return l_1136;
}

 
 
static int32_t * func_13(int32_t * const p_14)
{ 
 int8_t l_182 = (-1L);
 const int32_t ***l_192 = &g_191;
 int32_t l_212 = 0xBB942920L;
 uint32_t l_253 = 0x703F90AAL;
 int8_t *l_305 = &g_37;
 uint16_t l_351[6] = {1UL,1UL,1UL,1UL,1UL,1UL};
 uint32_t l_371[2];
 int32_t l_384 = 9L;
 int32_t l_387[3][6] = {{0xFA81B0C3L,0x7366D6A5L,0x7366D6A5L,0xFA81B0C3L,0xBEA31BE4L,0x327B7702L},{0xD3C205DAL,0x7366D6A5L,0xBEA31BE4L,0xD3C205DAL,0xBEA31BE4L,0x7366D6A5L},{0xC6188C96L,0x7366D6A5L,0x327B7702L,0xC6188C96L,0xBEA31BE4L,0xBEA31BE4L}};
 int16_t l_399 = 1L;
 struct S0 *l_415 = &g_416[1][0];
 int64_t l_425[5][2] = {{0x7A1FC2F4ED69C94BLL,0x7A1FC2F4ED69C94BLL},{0x7A1FC2F4ED69C94BLL,0x7A1FC2F4ED69C94BLL},{0x7A1FC2F4ED69C94BLL,0x7A1FC2F4ED69C94BLL},{0x7A1FC2F4ED69C94BLL,0x7A1FC2F4ED69C94BLL},{0x7A1FC2F4ED69C94BLL,0x7A1FC2F4ED69C94BLL}};
 uint32_t l_449 = 1UL;
 int16_t *** const l_557 = &g_558[5];
 uint64_t l_576 = 0xB2E415B73058DB30LL;
 int16_t ***l_606 = (void*)0;
 uint32_t l_610[6][4] = {{0x5FB658D1L,0xEAA83B9EL,0x5FB658D1L,0x71BE034DL},{0xB38C3605L,0xEAA83B9EL,1UL,0x314D9674L},{0xEAA83B9EL,18446744073709551615UL,18446744073709551615UL,0xEAA83B9EL},{0x5FB658D1L,0x314D9674L,18446744073709551615UL,0x71BE034DL},{0xEAA83B9EL,0xB38C3605L,1UL,0xB38C3605L},{0xB38C3605L,18446744073709551615UL,0x5FB658D1L,0xB38C3605L}};
 int64_t l_632 = 0x0312C5FF058940D0LL;
 uint16_t *l_644 = &g_346[0][3];
 int8_t l_675 = 1L;
 uint32_t l_676 = 1UL;
 const int8_t **l_681 = &g_682;
 int8_t ***l_684 = &g_101[0];
 int32_t l_693 = 8L;
 int i, j;
 for (i = 0; i < 2; i++)
 l_371[i] = 1UL;
 for (g_49 = 0; (g_49 != 16); g_49 = safe_add_func_uint64_t_u_u(g_49, 4))
 { 
 int32_t ***l_189 = (void*)0;
 uint32_t l_203 = 0xD902B26BL;
 uint16_t l_213 = 1UL;
 for (g_62 = 0; (g_62 >= 0); g_62 -= 1)
 { 
 const int32_t ***l_190[3][4];
 int32_t l_200 = 0xFA95B2BAL;
 int16_t *l_201 = &g_63[4][1];
 uint64_t *l_204[3][5] = {{&g_77,&g_77,&g_77,&g_77,&g_77},{&g_77,&g_77,&g_77,&g_77,&g_77},{&g_77,&g_77,&g_77,&g_77,&g_77}};
 int32_t l_205 = 0x91B31A1AL;
 int32_t l_233 = (-1L);
 int64_t l_236 = (-1L);
 int32_t *l_237[3][6] = {{&g_42,&g_42,&g_42,&g_42,&g_42,&g_42},{&g_42,&g_42,&g_42,&g_42,&g_42,&g_42},{&g_42,&g_42,&g_42,&g_42,&g_42,&g_42}};
 int i, j;
 for (i = 0; i < 3; i++)
 {
 for (j = 0; j < 4; j++)
 l_190[i][j] = &g_191;
 }
 if (l_182)
 break;
 l_205 ^= (safe_mod_func_uint16_t_u_u((safe_div_func_uint32_t_u_u((safe_div_func_int16_t_s_s((((void *)(l_189)) != ((void *)((l_192 = l_190[0][0])))), (safe_mul_func_int16_t_s_s((((*g_99) = ((safe_lshift_func_uint16_t_u_s((l_182 != (0x8694E4AAB763AF3ELL && (g_77 &= (((((safe_lshift_func_int16_t_s_u((0x00F8L <= (!(((((*l_201) = (l_182 ^ l_200)) , g_202) , 0x1A5A386DL) , l_182))), g_121)) < l_203) | l_203) , 0xF30B79297DA3237ELL) ^ g_38[0])))), l_182)) & l_182)) , l_182), g_19[0])))), 0x460BF5C7L)), g_31));
 for (l_200 = 0; (l_200 >= 0); l_200 -= 1)
 { 
 uint8_t l_211 = 255UL;
 uint8_t *l_216 = &g_121;
 uint16_t *l_234 = &g_235;
 l_212 ^= (safe_lshift_func_uint16_t_u_s((!(((safe_mod_func_int32_t_s_s(l_211, g_42)) , &g_30[0]) != (void*)0)), ((void*)0 != l_204[1][4])));
 --l_213;
 l_236 = (((((*l_216) |= 7UL) | 0xFDL) & (safe_sub_func_uint8_t_u_u(((safe_rshift_func_int16_t_s_s(((safe_div_func_int32_t_s_s((safe_mul_func_uint16_t_u_u(((*l_234) |= ((safe_lshift_func_int16_t_s_s((l_212 = ((safe_mod_func_int16_t_s_s((**g_160), 65528UL)) < (4L == (safe_sub_func_int16_t_s_s((safe_mod_func_int32_t_s_s((((((l_233 <= ((*g_33) = 0xBA02E1FFL)) < l_211) > (*g_99)) , l_211) <= g_63[4][1]), l_211)), l_211))))), l_211)) >= l_211)), 0xC256L)), l_182)) | g_2), 5)) || l_211), 0x2FL))) >= l_211);
 }
 (*g_191) = l_237[1][2];
 }
 }
 (*g_191) = (*g_191);
lbl_579:
 if (((*g_33) = (safe_mod_func_uint16_t_u_u(g_77, 0xF8A6L))))
 { 
 uint8_t l_255 = 0x33L;
 int32_t l_292 = 3L;
 int32_t *l_293 = &g_2;
 int32_t l_304 = 1L;
 int8_t l_347 = 0xCDL;
 int32_t l_376 = 0L;
 int32_t l_377 = 0L;
 int32_t l_378 = 0x2E903839L;
 int32_t l_379 = 0x93B98F24L;
 int32_t l_383 = 0xA3FA2306L;
 int32_t l_385 = 0x602A6D73L;
 int32_t l_386 = 0x9057C7EEL;
 int32_t l_388 = 1L;
 int32_t l_391 = 0x218FCEB1L;
 int32_t l_392 = 0x4FAA9972L;
 int32_t l_393[6] = {(-7L),0x87C36A86L,(-7L),(-7L),0x87C36A86L,(-7L)};
 uint32_t l_412 = 0x5D4D6BC3L;
 int i;
 for (g_62 = 5; (g_62 >= 1); g_62 -= 1)
 { 
 int64_t *l_245 = &g_62;
 int32_t l_256 = 0x88CD3155L;
 int8_t l_257[5][3] = {{(-10L),(-10L),0x20L},{9L,8L,(-5L)},{(-2L),(-10L),(-2L)},{(-2L),9L,(-10L)},{9L,(-2L),(-2L)}};
 int32_t l_258[4][5] = {{0L,0xDA7950DBL,0xB727D727L,0xB727D727L,0xDA7950DBL},{0L,0L,(-8L),(-8L),0L},{0L,0xDA7950DBL,0xB727D727L,0xB727D727L,0xDA7950DBL},{0L,0L,(-8L),(-8L),0L}};
 uint16_t *l_310[3];
 int16_t *l_311 = &g_63[4][1];
 int64_t *l_312 = &g_313[2];
 int32_t l_314 = (-9L);
 int16_t l_372 = 0L;
 int8_t l_373 = 0xC0L;
 int32_t *l_374 = &g_19[0];
 int32_t l_381 = 0xC70E43D8L;
 int32_t l_382 = 0x3F98D560L;
 int16_t l_389 = 0x16C7L;
 int32_t l_390 = (-4L);
 int32_t l_394 = 0x604868A3L;
 int32_t l_395 = 0x817723F6L;
 int i, j;
 for (i = 0; i < 3; i++)
 l_310[i] = (void*)0;
 }
 }
 else
 { 
 const int32_t *l_420 = &g_19[0];
 int32_t l_450 = 0xB4B7038CL;
 int16_t **l_459 = &g_161[2];
 uint16_t l_503 = 1UL;
 int8_t **l_522[6] = {&g_99,&g_99,&g_99,&g_99,&g_99,&g_99};
 int16_t **l_531[2][5];
 int64_t l_540 = 1L;
 int64_t ** const *l_544 = &g_545;
 int32_t l_549 = 0L;
 uint32_t l_566[5] = {0x857C9BE4L,0x857C9BE4L,0x857C9BE4L,0x857C9BE4L,0x857C9BE4L};
 const uint64_t *l_569 = &g_77;
 int32_t *l_573 = &g_19[0];
 int32_t *l_574 = &g_464[1][3];
 int32_t *l_575[6][4] = {{&g_464[0][2],&g_464[0][2],&g_464[0][2],&g_464[0][2]},{&g_464[0][2],&g_464[0][2],&g_464[0][2],&g_464[0][2]},{&g_464[0][2],&g_464[0][2],&g_464[0][2],&g_464[0][2]},{&g_464[0][2],&g_464[0][2],&g_464[0][2],&g_464[0][2]},{&g_464[0][2],&g_464[0][2],&g_464[0][2],&g_464[0][2]},{&g_464[0][2],&g_464[0][2],&g_464[0][2],&g_464[0][2]}};
 int i, j;
 for (i = 0; i < 2; i++)
 {
 for (j = 0; j < 5; j++)
 l_531[i][j] = &g_161[4];
 }
 (*g_191) = func_15((l_420 = l_420));
 for (g_62 = 0; (g_62 < (-4)); g_62 = safe_sub_func_uint16_t_u_u(g_62, 6))
 { 
 (*g_33) ^= l_425[2][0];
 for (g_235 = (-4); (g_235 == 29); g_235++)
 { 
 int32_t *l_428 = &g_2;
 return l_428;
 }
 }
 for (l_384 = (-11); (l_384 != 13); ++l_384)
 { 
 uint64_t l_438 = 1UL;
 const uint32_t l_447 = 0x356C04FAL;
 int8_t ***l_499 = &g_102[0][2];
 int8_t ***l_500 = &g_101[0];
 int32_t l_505[5];
 int8_t l_523 = (-2L);
 uint8_t *l_536 = (void*)0;
 uint8_t *l_537 = (void*)0;
 uint8_t *l_538 = (void*)0;
 uint8_t *l_539 = &g_335;
 struct S0 l_543 = {-45,190};
 int i;
 for (i = 0; i < 5; i++)
 l_505[i] = 0L;
 }
 if (g_202.f1)
 goto lbl_579;
 ++l_576;
 }
 for (l_449 = 0; (l_449 <= 1); l_449 += 1)
 { 
 int8_t l_593 = 0xBCL;
 int16_t ***l_607 = &g_558[2];
 int32_t l_609 = (-1L);
 int32_t l_630 = 0L;
 int32_t l_631[2];
 int32_t l_634 = 0xA271FDF4L;
 uint32_t l_635 = 0xC254C2AAL;
 int i;
 for (i = 0; i < 2; i++)
 l_631[i] = 0xC5853F19L;
 for (g_335 = 0; (g_335 <= 1); g_335 += 1)
 { 
 uint32_t l_586 = 4294967295UL;
 int16_t ***l_605[5][2] = {{&g_558[4],&g_558[4]},{&g_558[4],&g_558[4]},{&g_558[4],&g_558[4]},{&g_558[4],&g_558[4]},{&g_558[4],&g_558[4]}};
 int32_t l_608 = (-1L);
 int32_t l_611[3];
 int32_t *l_612 = &g_42;
 int32_t *l_613 = (void*)0;
 int32_t *l_614 = &g_19[0];
 int32_t *l_615 = &g_464[1][0];
 int32_t *l_616 = (void*)0;
 int32_t *l_617 = (void*)0;
 int32_t *l_618 = &g_464[1][3];
 int32_t *l_619 = &g_464[0][4];
 int32_t *l_620 = (void*)0;
 int32_t *l_621 = &g_42;
 int32_t *l_622 = &g_19[1];
 int32_t *l_623 = (void*)0;
 int32_t *l_624 = &g_464[1][3];
 int32_t *l_625 = &g_464[0][5];
 int32_t *l_626 = &g_19[1];
 int32_t *l_627 = &g_464[1][3];
 int32_t *l_628 = &g_464[1][3];
 int32_t *l_629[4][6] = {{(void*)0,(void*)0,(void*)0,(void*)0,(void*)0,(void*)0},{(void*)0,(void*)0,(void*)0,(void*)0,(void*)0,(void*)0},{(void*)0,(void*)0,(void*)0,(void*)0,(void*)0,(void*)0},{(void*)0,(void*)0,(void*)0,(void*)0,(void*)0,(void*)0}};
 int64_t l_633 = 0xA0AAECDBF6F96BE8LL;
 int i, j;
 for (i = 0; i < 3; i++)
 l_611[i] = (-5L);
 l_611[2] ^= ((g_77 != ((safe_add_func_int16_t_s_s((safe_add_func_int64_t_s_s((4294967295UL <= (((*g_285) = (((((((safe_lshift_func_int8_t_s_s(l_586, (safe_rshift_func_uint8_t_u_s((safe_lshift_func_uint8_t_u_u(((safe_sub_func_uint16_t_u_u((l_593 <= ((safe_add_func_uint32_t_u_u((((safe_mul_func_uint16_t_u_u((+(!((safe_add_func_uint32_t_u_u(0UL, (((l_608 ^= (~(g_202.f1 > (((((l_606 = l_605[3][0]) == l_607) < g_38[0]) != (*g_285)) != l_586)))) || g_416[1][0].f0) , l_593))) , g_77))), l_593)) > l_586) <= l_586), 0x2F5508E6L)) != l_586)), l_593)) , l_593), 6)), 1)))) < 0UL) | l_593) , l_609) ^ l_609) && 1UL) < l_593)) > 0x82139249F6948AD6LL)), 0xD2B6240B7E1F8C51LL)), 0x40A4L)) , (*g_285))) | l_610[0][0]);
 l_635--;
 l_212 |= l_630;
 if (l_635)
 continue;
 }
 for (g_235 = 0; (g_235 <= 1); g_235 += 1)
 { 
 uint16_t l_647[4];
 uint8_t *l_648 = &g_335;
 int32_t **l_649 = &g_33;
 int32_t ***l_650 = &g_35[0][0];
 int i;
 for (i = 0; i < 4; i++)
 l_647[i] = 65535UL;
 if (((((safe_rshift_func_int16_t_s_u(((safe_mod_func_uint8_t_u_u((g_121 |= 252UL), (g_416[1][0].f1 && (((*l_650) = (((*l_648) ^= ((((*l_305) = (safe_mul_func_uint16_t_u_u((l_644 == &g_235), ((safe_mul_func_int8_t_s_s(l_647[0], (((0L <= (((l_647[0] >= g_313[2]) < 0L) <= 1UL)) , &g_545) == &g_545))) != (-1L))))) != 0x07L) && l_631[0])) , l_649)) == &g_470[0])))) < l_609), 7)) , (***l_650)) == l_576) > 4294967294UL))
 { 
 uint16_t l_657[3][2] = {{0x2F2EL,0x2F2EL},{0x2F2EL,0x2F2EL},{0x2F2EL,0x2F2EL}};
 int i, j;
 (*g_33) = (safe_rshift_func_int8_t_s_s((0xC1L | ((safe_rshift_func_uint16_t_u_s(((safe_sub_func_int8_t_s_s(l_635, g_335)) && (l_657[0][1] , ((safe_lshift_func_uint8_t_u_s((safe_rshift_func_int16_t_s_s(0x0A27L, (0UL || ((~l_657[0][0]) == 18446744073709551611UL)))), 6)) & (*g_33)))), 7)) != (-2L))), (**l_649)));
 }
 else
 { 
 int32_t * const *l_665 = &g_111;
 int32_t l_670 = 0L;
 (***l_650) = (safe_mul_func_uint16_t_u_u(l_634, (((void *)(l_665)) == ((void *)(((0x97E5L ^ (g_235 , (safe_sub_func_uint64_t_u_u(g_37, (safe_div_func_int16_t_s_s(((l_631[0] ^= ((&g_35[0][0] == &g_35[0][1]) != l_670)) < 0x10L), 0xBBBCL)))))) , (*l_192)))))));
 }
 for (g_62 = 1; (g_62 >= 0); g_62 -= 1)
 { 
 }
 return (**l_650);
 }
 for (g_235 = 0; (g_235 <= 1); g_235 += 1)
 { 
 int8_t l_674 = 6L;
 uint64_t *l_689 = &g_77;
 int32_t l_692 = 0xD75167D1L;
 for (l_384 = 0; (l_384 <= 1); l_384 += 1)
 { 
 int32_t *l_672 = (void*)0;
 int32_t *l_673[3][3] = {{&g_19[0],&g_19[0],&g_19[0]},{&g_464[1][3],&g_464[1][3],&g_464[1][3]},{&g_19[0],&g_19[0],&g_19[0]}};
 uint64_t *l_690 = &g_77;
 int i, j;
 ++l_676;
 (*g_33) = (((((void *)((l_681 = (void*)0))) == ((void *)(&g_99))) > (l_684 != (void*)0)) & (safe_lshift_func_int8_t_s_s(((l_692 = (safe_div_func_uint16_t_u_u((l_689 == (g_691 = l_690)), (l_674 , 0x9A20L)))) != l_631[0]), 2)));
 if ((*g_474))
 continue;
 l_212 ^= ((*g_33) = l_630);
 }
 (*g_33) = l_693;
 return (*g_565);
 }
 }
 return g_694;
}

 
 
static int32_t * const func_15(const int32_t * p_16)
{ 
 int32_t l_18[3];
 int32_t *l_28 = &g_2;
 int32_t l_43 = (-3L);
 int8_t l_50 = 0x3EL;
 int16_t l_56 = (-1L);
 int16_t l_79 = (-8L);
 int32_t l_86 = (-1L);
 int32_t l_92 = (-5L);
 int32_t l_93[3][4];
 int8_t **l_98 = &g_99;
 int32_t l_130 = 0x69C20454L;
 uint32_t l_140 = 0x3AC2EB08L;
 uint8_t l_155 = 252UL;
 int32_t *l_175[5][2];
 uint16_t l_176 = 65528UL;
 int32_t * const l_179[3][4] = {{(void*)0,&g_19[0],(void*)0,&g_19[0]},{(void*)0,&g_19[0],(void*)0,&g_19[0]},{(void*)0,&g_19[0],(void*)0,&g_19[0]}};
 int i, j;
 for (i = 0; i < 3; i++)
 l_18[i] = 0x860EC01EL;
 for (i = 0; i < 3; i++)
 {
 for (j = 0; j < 4; j++)
 l_93[i][j] = 0x044FF48DL;
 }
 for (i = 0; i < 5; i++)
 {
 for (j = 0; j < 2; j++)
 l_175[i][j] = &g_42;
 }
lbl_46:
 for (g_19[0] = 0; (g_19[0] <= 2); g_19[0] += 1)
 { 
 const int32_t **l_29 = &g_30[0];
 int32_t **l_32 = &g_33;
 int32_t ***l_34 = &g_35[0][0];
 int8_t *l_36 = &g_37;
 int32_t *l_39 = (void*)0;
 int32_t *l_40 = (void*)0;
 int32_t *l_41 = &g_42;
 int i;
 l_43 = ((*l_41) &= (g_38[0] &= ((safe_mod_func_int16_t_s_s(l_18[g_19[0]], 0x0176L)) , (safe_add_func_int16_t_s_s((safe_sub_func_int64_t_s_s(((((*l_36) = (((((l_18[g_19[0]] || (safe_mul_func_int8_t_s_s(((l_28 == ((*l_29) = (void*)0)) != l_18[g_19[0]]), ((((*l_34) = l_32) != &g_33) ^ 0xC90EL)))) && g_2) <= (**l_32)) == (**l_32)) & (*l_28))) < g_2) , (*l_28)), (*l_28))), (**l_32))))));
 }
 for (g_37 = 0; (g_37 < 1); g_37++)
 { 
 uint64_t l_53 = 1UL;
 uint32_t l_54 = 0x37C50821L;
 int32_t * const l_55[1][4] = {{&g_19[0],&g_19[0],&g_19[0],&g_19[0]}};
 int64_t *l_61 = &g_62;
 uint64_t *l_76 = &g_77;
 int16_t *l_78 = &g_63[4][1];
 int32_t *l_104 = &g_42;
 int32_t l_129 = 0x8F0B0E5EL;
 int8_t l_131 = 1L;
 int i, j;
 for (l_43 = 1; (l_43 >= 0); l_43 -= 1)
 { 
 int i;
 if ((g_19[l_43] = g_19[l_43]))
 { 
 int32_t *l_47 = &g_42;
 uint16_t *l_48 = &g_49;
 if (g_2)
 goto lbl_46;
 (*l_47) ^= ((g_19[l_43] , &g_30[0]) != &g_30[0]);
 l_54 ^= (((*l_28) , ((*l_48) |= (g_19[l_43] <= g_19[l_43]))) < (((((*l_47) <= (((l_50 , (safe_mod_func_int64_t_s_s(((&g_33 != (g_19[l_43] , (void*)0)) || 0x2FL), (*l_47)))) < g_38[0]) < 1UL)) || l_53) <= (*l_47)) == g_19[l_43]));
 }
 else
 { 
 return l_55[0][3];
 }
 if (l_56)
 break;
 if ((*p_16))
 continue;
 }
 l_43 ^= (safe_sub_func_int64_t_s_s((((((safe_lshift_func_uint16_t_u_s(((g_63[4][1] = ((*l_61) = g_37)) , ((safe_lshift_func_uint16_t_u_s(((*l_28) > ((safe_lshift_func_int8_t_s_s(g_19[1], 6)) && ((safe_rshift_func_int16_t_s_s((g_38[0] ^ ((safe_add_func_int64_t_s_s(((*p_16) < (((*l_78) = ((safe_lshift_func_uint8_t_u_s(g_62, 7)) < (((*l_76) = (((safe_add_func_uint16_t_u_u(((l_55[0][0] == p_16) > (*l_28)), 1UL)) < 0x9DL) < (*l_28))) == (*l_28)))) && 0x206FL)), 0xC1F29C70A1111CD9LL)) | 0x1232L)), g_37)) & 0x2B0DL))), (*l_28))) , 65535UL)), g_38[1])) ^ g_2) <= (*l_28)) != l_79) , 0x7CE9F33C75065145LL), (*l_28)));
 if ((*p_16))
 continue;
 }
 if (g_37)
 goto lbl_46;
 --l_176;
 return l_179[2][3];
}

 
int main (void)
{
 int i, j;
 int print_hash_value = 0;
 platform_main_begin();
 crc32_gentab();
 func_1();
 transparent_crc(g_2, "g_2", print_hash_value);
 for (i = 0; i < 2; i++)
 {
 transparent_crc(g_19[i], "g_19[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_31, "g_31", print_hash_value);
 transparent_crc(g_37, "g_37", print_hash_value);
 for (i = 0; i < 3; i++)
 {
 transparent_crc(g_38[i], "g_38[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_42, "g_42", print_hash_value);
 transparent_crc(g_49, "g_49", print_hash_value);
 transparent_crc(g_62, "g_62", print_hash_value);
 for (i = 0; i < 6; i++)
 {
 for (j = 0; j < 2; j++)
 {
 transparent_crc(g_63[i][j], "g_63[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_77, "g_77", print_hash_value);
 transparent_crc(g_121, "g_121", print_hash_value);
 transparent_crc(g_202.f0, "g_202.f0", print_hash_value);
 transparent_crc(g_202.f1, "g_202.f1", print_hash_value);
 transparent_crc(g_235, "g_235", print_hash_value);
 transparent_crc(g_242, "g_242", print_hash_value);
 for (i = 0; i < 4; i++)
 {
 transparent_crc(g_313[i], "g_313[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_335, "g_335", print_hash_value);
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 4; j++)
 {
 transparent_crc(g_346[i][j], "g_346[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 for (i = 0; i < 3; i++)
 {
 for (j = 0; j < 1; j++)
 {
 transparent_crc(g_416[i][j].f0, "g_416[i][j].f0", print_hash_value);
 transparent_crc(g_416[i][j].f1, "g_416[i][j].f1", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 for (i = 0; i < 2; i++)
 {
 for (j = 0; j < 6; j++)
 {
 transparent_crc(g_464[i][j], "g_464[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_562, "g_562", print_hash_value);
 for (i = 0; i < 5; i++)
 {
 for (j = 0; j < 2; j++)
 {
 transparent_crc(g_683[i][j], "g_683[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 for (i = 0; i < 2; i++)
 {
 for (j = 0; j < 6; j++)
 {
 transparent_crc(g_777[i][j].f0, "g_777[i][j].f0", print_hash_value);
 transparent_crc(g_777[i][j].f1, "g_777[i][j].f1", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_866, "g_866", print_hash_value);
 transparent_crc(g_901, "g_901", print_hash_value);
 transparent_crc(g_950, "g_950", print_hash_value);
 transparent_crc(g_1067, "g_1067", print_hash_value);
 transparent_crc(g_1140, "g_1140", print_hash_value);
 transparent_crc(g_1152, "g_1152", print_hash_value);
 transparent_crc(g_1192, "g_1192", print_hash_value);
 transparent_crc(g_1387, "g_1387", print_hash_value);
 platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
 return 0;
}

 

