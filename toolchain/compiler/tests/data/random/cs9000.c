/* csmith 2.3.0, seed 9000, its bit-fields fitted to a 16-bit int; the headers it includes, preprocessed, are csmith-prelude.h. */
#include "csmith-prelude.h"
struct S0 {
 signed f0 : 2;
 unsigned f1 : 15;
 const signed f2 : 5;
};

struct S1 {
 const uint8_t f0;
 signed f1 : 13;
 signed f2 : 10;
 unsigned f3 : 8;
};

 
static volatile int8_t g_3 = 0xBEL; 
static int32_t g_11 = 0x1D26EC17L;
static int32_t *g_10 = &g_11;
static volatile int32_t g_17[5][4] = {{9L,1L,9L,0x1145714FL},{(-2L),1L,8L,2L},{1L,0x7D373EE7L,0x7D373EE7L,1L},{9L,2L,0x7D373EE7L,0x1145714FL},{1L,(-2L),8L,(-2L)}};
static volatile int32_t g_18 = 0x38367457L; 
static volatile int32_t g_19 = 0x33C7D24BL; 
static volatile int32_t g_20 = (-5L); 
static volatile int32_t g_21 = 1L; 
static int32_t g_22 = 0xDE574131L;
static volatile int32_t g_25 = 0x63EC58F5L; 
static volatile int32_t g_26 = 0xC57F39CEL; 
static int32_t g_27 = 0xB2E809B4L;
static volatile int32_t g_30 = 0x0B0881DDL; 
static int32_t g_31 = 0xB8846B51L;
static uint16_t g_47 = 0x6536L;
static int32_t *g_51 = &g_27;
static struct S1 g_63 = {0x67L,7564,-22,1147};
static struct S1 *g_65[2] = {&g_63,&g_63};
static int8_t g_78 = (-1L);
static int64_t g_80 = 0x16A5C54CD8D27FD7LL;
static uint32_t g_91 = 9UL;
static uint32_t g_99 = 0x23BA0E38L;
static int32_t g_107 = 0xA08C46E7L;
static int16_t g_109 = 0x34DBL;
static uint8_t g_119 = 0x2DL;
static int32_t * volatile g_126[4][3] = {{&g_31,&g_31,&g_11},{&g_22,&g_22,&g_27},{&g_31,&g_31,&g_11},{&g_22,&g_22,&g_27}};
static uint16_t g_154[3][2] = {{0x6962L,0x6962L},{0x6962L,0x6962L},{0x6962L,0x6962L}};
static int8_t g_159 = 0x34L;
static int8_t g_161[6][6] = {{(-1L),(-6L),0xC7L,0xC7L,(-6L),(-1L)},{(-1L),0xC8L,(-6L),0xC8L,(-1L),(-1L)},{0xC7L,0xC8L,0xC8L,0xC7L,7L,0xC7L},{0xC7L,7L,0xC7L,0xC8L,0xC8L,0xC7L},{(-1L),(-1L),0xC8L,(-6L),0xC8L,(-1L)},{0xC8L,7L,(-6L),(-6L),7L,0xC8L}};
static int8_t g_163 = 0x3BL;
static uint8_t *g_167 = &g_119;
static uint8_t **g_169[3][3] = {{(void*)0,(void*)0,(void*)0},{&g_167,(void*)0,&g_167},{(void*)0,(void*)0,(void*)0}};
static uint32_t *g_175 = &g_91;
static uint32_t *g_176[5] = {(void*)0,(void*)0,(void*)0,(void*)0,(void*)0};
static volatile int16_t g_187 = (-4L); 
static volatile int32_t *g_226 = &g_17[4][2];
static uint32_t *g_229[2] = {&g_99,&g_99};
static uint32_t **g_230[6][1] = {{&g_229[0]},{(void*)0},{&g_229[0]},{(void*)0},{&g_229[0]},{(void*)0}};
static const struct S0 g_237 = {1,47,423};
static const uint8_t *g_285[3] = {&g_63.f0,&g_63.f0,&g_63.f0};

 
static uint32_t func_1(void);
static uint32_t func_6(int32_t * p_7, uint8_t p_8, int32_t p_9);
static uint16_t func_14(const int16_t p_15, int32_t * p_16);
static struct S0 func_33(int16_t p_34, int32_t p_35);
static int64_t func_40(uint8_t p_41, int32_t * p_42);

 
 
 
static uint32_t func_1(void)
{ 
 int32_t *l_2 = (void*)0;
 uint16_t *l_153 = &g_154[2][1];
 int32_t l_158 = 0L;
 int8_t *l_160 = &g_161[5][5];
 int8_t *l_162 = &g_163;
 int32_t l_242[2][4] = {{0L,0L,0L,0L},{0L,0L,0L,0L}};
 uint8_t l_288 = 1UL;
 int i, j;
 g_3 |= 0x2D4EA680L;
 if ((safe_add_func_uint8_t_u_u((func_6(g_10, g_11, (safe_lshift_func_uint16_t_u_s(((*l_153) |= func_14(g_3, &g_11)), (safe_mul_func_int8_t_s_s(((((safe_unary_minus_func_int64_t_s(g_107)) ^ ((*l_162) = ((*l_160) = ((g_159 = l_158) , 0x99L)))) , 0x2F12706A3B5EBD51LL) && g_11), g_63.f3))))) , (*g_167)), l_158)))
 { 
 const int8_t l_235 = 0x5AL;
 uint8_t l_236 = 1UL;
 int32_t l_238 = (-1L);
 int32_t l_243 = 0x95470223L;
 int32_t l_244[4];
 uint32_t l_245 = 0x009A4825L;
 uint32_t l_250 = 0xF99ECD05L;
 int i;
 for (i = 0; i < 4; i++)
 l_244[i] = 0x587F00E5L;
 if ((safe_sub_func_uint32_t_u_u((((safe_rshift_func_int16_t_s_s((((*l_160) |= 0L) == ((*g_167) ^= ((l_235 <= ((*g_226) >= (l_236 | 0x8BL))) <= 7UL))), (((g_237 , &g_22) != &g_22) & g_27))) , 0x1A12858AL) >= 0x46D75CF9L), l_238)))
 { 
 int32_t *l_239 = &g_22;
 int32_t *l_240 = &g_22;
 int32_t *l_241[6][6] = {{&g_27,&g_27,&g_22,&g_22,(void*)0,(void*)0},{&g_11,&g_11,&g_22,&g_22,&g_27,&g_22},{&g_22,&g_11,&g_22,&g_22,&g_27,(void*)0},{&g_27,&g_22,&g_22,&g_27,&g_27,&g_27},{&g_27,&g_27,&g_27,&g_27,&g_22,&g_22},{&g_27,(void*)0,&g_27,&g_22,&g_22,&g_11}};
 int64_t l_265 = 0x738FE241AC8A1858LL;
 int i, j;
 --l_245;
 for (g_20 = 0; g_20 < 2; g_20 += 1)
 {
 g_65[g_20] = &g_63;
 }
 for (g_78 = 1; (g_78 >= 0); g_78 -= 1)
 { 
 int64_t l_248 = 0x26DCC5248648EDA7LL;
 int32_t l_249 = 1L;
 --l_250;
 }
 for (g_78 = 15; (g_78 < 14); --g_78)
 { 
 uint32_t l_264[5][1] = {{4294967295UL},{5UL},{4294967295UL},{5UL},{4294967295UL}};
 int i, j;
 l_265 = (g_21 <= (~((safe_div_func_uint32_t_u_u(4294967295UL, (safe_mod_func_uint64_t_u_u(18446744073709551609UL, (safe_div_func_uint16_t_u_u(l_244[2], (((safe_sub_func_int32_t_s_s(((((g_237 , (4L != (-1L))) > 0L) | g_91) ^ g_237.f2), l_264[0][0])) , g_119) && g_63.f3))))))) ^ l_264[1][0])));
 }
 }
 else
 { 
 for (l_250 = (-22); (l_250 != 44); l_250 = safe_add_func_int8_t_s_s(l_250, 3))
 { 
 uint32_t l_268 = 0xF432456AL;
 return l_268;
 }
 return (*g_175);
 }
 }
 else
 { 
 int32_t *l_269 = &g_22;
 int32_t **l_270[5];
 uint32_t ***l_271 = &g_230[5][0];
 const uint8_t *l_282 = &g_63.f0;
 const uint8_t **l_283 = (void*)0;
 const uint8_t **l_284 = &g_285[1];
 uint16_t l_286 = 0UL;
 uint16_t *l_287[6] = {(void*)0,(void*)0,(void*)0,(void*)0,(void*)0,(void*)0};
 int64_t *l_289 = &g_80;
 int32_t l_290 = 0x25B1CE93L;
 int i;
 for (i = 0; i < 5; i++)
 l_270[i] = &g_51;
 g_126[0][0] = l_269;
 g_31 |= (((*l_271) = &g_229[0]) != ((((safe_sub_func_int16_t_s_s((((*l_289) = (safe_mul_func_int8_t_s_s(0xF8L, ((safe_div_func_int32_t_s_s((safe_sub_func_uint16_t_u_u((g_47 &= (((l_162 != (void*)0) < g_154[2][1]) >= (((l_242[0][0] , ((safe_div_func_uint64_t_u_u(((((void *)(((*l_284) = l_282))) == ((void *)(l_162))) > 0xAA6D1430L), g_63.f1)) , l_286)) ^ l_242[1][2]) || 18446744073709551608UL))), 0x3507L)), 0x41174D2FL)) ^ l_288)))) & (*l_269)), g_99)) ^ g_25) > l_290) , &g_229[1]));
 }
 (*g_10) = 0x89AAF909L;
 return (*g_175);
}

 
 
static uint32_t func_6(int32_t * p_7, uint8_t p_8, int32_t p_9)
{ 
 uint8_t **l_166 = &g_167;
 struct S1 l_204 = {0x20L,-7690,27,3274};
 uint32_t **l_205 = &g_176[3];
 int8_t l_206 = 0xBDL;
 int32_t l_216 = 0xC5CFF5E1L;
 int32_t l_217 = 0xC1298639L;
 int32_t l_219 = 8L;
 int32_t l_221[1][4] = {{1L,1L,1L,1L}};
 uint32_t **l_228[3];
 int i, j;
 for (i = 0; i < 3; i++)
 l_228[i] = &g_229[0];
lbl_227:
 for (g_107 = 0; (g_107 == 3); g_107++)
 { 
 uint8_t ***l_168[2][1];
 uint32_t **l_174 = &g_175;
 int32_t l_177 = 0x3A2B23C0L;
 uint16_t *l_178 = &g_154[2][1];
 uint16_t *l_192 = (void*)0;
 int i, j;
 for (i = 0; i < 2; i++)
 {
 for (j = 0; j < 1; j++)
 l_168[i][j] = &g_169[1][0];
 }
 g_169[1][0] = l_166;
 if ((safe_rshift_func_uint16_t_u_s((g_47 = (safe_mod_func_uint16_t_u_u(((*l_178) |= (l_177 |= (&g_91 != (g_176[3] = ((*l_174) = &g_91))))), (safe_mod_func_uint64_t_u_u((safe_add_func_uint16_t_u_u(((0xBB79EB04L >= (safe_rshift_func_uint16_t_u_u(((safe_div_func_uint64_t_u_u((g_187 > (safe_add_func_int8_t_s_s(((0xFFL || (*g_167)) <= (0x53L < 8L)), (-4L)))), 18446744073709551607UL)) ^ (*p_7)), 15))) | 2UL), g_63.f3)), p_8))))), g_159)))
 { 
 int32_t **l_195 = &g_10;
 (*p_7) = (safe_add_func_uint32_t_u_u((p_7 == ((*l_195) = &g_22)), (safe_rshift_func_uint16_t_u_u((safe_sub_func_int8_t_s_s(((safe_add_func_int64_t_s_s((safe_add_func_int16_t_s_s((((((void*)0 == &g_161[5][5]) != (((l_174 = l_174) != (l_204 , l_205)) == 5L)) , p_9) , l_204.f3), 7UL)), g_109)) & 0xEC48A50E592CA975LL), l_206)), 10))));
 (**l_195) &= (*p_7);
 (*l_195) = (*l_195);
 }
 else
 { 
 l_204.f1 = (safe_lshift_func_int16_t_s_u(l_204.f3, l_204.f1));
 }
 }
 for (g_163 = 0; (g_163 != (-17)); --g_163)
 { 
 int16_t l_211 = 8L;
 int32_t l_215[1][5] = {{(-5L),(-5L),(-5L),(-5L),(-5L)}};
 uint16_t l_222 = 0xD7BDL;
 volatile int32_t **l_225 = &g_226;
 int i, j;
 for (l_206 = 1; (l_206 >= 0); l_206 -= 1)
 { 
 int32_t *l_212 = &g_22;
 int32_t *l_213 = &g_27;
 int32_t *l_214[4] = {&g_31,&g_31,&g_31,&g_31};
 int64_t l_218 = (-1L);
 int64_t l_220 = 0xC5F5F0B5030AC00ALL;
 int i, j;
 ++l_222;
 if (g_154[(l_206 + 1)][l_206])
 break;
 }
 (*l_225) = &g_17[0][1];
 if (l_222)
 goto lbl_227;
 g_230[3][0] = l_228[0];
 }
 return p_8;
}

 
 
static uint16_t func_14(const int16_t p_15, int32_t * p_16)
{ 
 int64_t l_32 = 0x6709E149CFF29C21LL;
 for (g_22 = 0; (g_22 < 12); ++g_22)
 { 
 int32_t l_151 = 1L;
 for (g_27 = 0; (g_27 >= (-19)); --g_27)
 { 
 int64_t l_118 = 0x7F51BCBD03F0CD8BLL;
 uint64_t l_152 = 0UL;
 for (g_31 = 0; (g_31 <= 3); g_31 += 1)
 { 
 int i, j;
 g_17[g_31][g_31] &= 0xE3D4752EL;
 }
 if ((*p_16))
 { 
 if (l_32)
 break;
 }
 else
 { 
 int32_t l_44 = 0L;
 uint16_t *l_45 = (void*)0;
 uint16_t *l_46 = &g_47;
 int32_t **l_50[1][1];
 int64_t *l_117 = (void*)0;
 int i, j;
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 1; j++)
 l_50[i][j] = &g_51;
 }
 l_151 = (g_27 != (func_33(g_20, ((((safe_sub_func_int32_t_s_s((g_119 |= (safe_add_func_int64_t_s_s((l_118 = func_40((safe_unary_minus_func_int8_t_s(((++(*l_46)) != ((g_51 = (void*)0) == p_16)))), p_16)), 0x8DC5A24BAAF5047ELL))), 4UL)) != 0UL) , 0xBFL) && 0x1EL)) , l_118));
 }
 return l_152;
 }
 }
 return l_32;
}

 
 
static struct S0 func_33(int16_t p_34, int32_t p_35)
{ 
 uint32_t l_120[1];
 uint8_t *l_123[5];
 int32_t l_124 = 1L;
 int64_t *l_125 = &g_80;
 int32_t *l_127 = &g_31;
 uint16_t l_143 = 1UL;
 int32_t *l_148 = (void*)0;
 int32_t l_149[4][4];
 struct S0 l_150[6][3] = {{{1,146,234},{1,146,234},{-0,8,-590}},{{-0,151,-428},{-0,8,-590},{-0,8,-590}},{{-0,8,-590},{1,136,-87},{-1,39,-874}},{{-0,151,-428},{1,136,-87},{-0,151,-428}},{{1,146,234},{-0,8,-590},{-1,39,-874}},{{1,146,234},{1,146,234},{-0,8,-590}}};
 int i, j;
 for (i = 0; i < 1; i++)
 l_120[i] = 9UL;
 for (i = 0; i < 5; i++)
 l_123[i] = &g_119;
 for (i = 0; i < 4; i++)
 {
 for (j = 0; j < 4; j++)
 l_149[i][j] = (-2L);
 }
 (*l_127) = (l_120[0] > (g_25 < (safe_add_func_int64_t_s_s((l_124 |= ((g_119 = 255UL) < l_120[0])), ((*l_125) = p_34)))));
 l_149[3][1] = (safe_sub_func_int64_t_s_s((((safe_rshift_func_uint16_t_u_u((safe_div_func_int16_t_s_s(g_80, (((safe_add_func_int64_t_s_s((safe_div_func_uint16_t_u_u((((*l_127) = (safe_rshift_func_uint16_t_u_u((*l_127), ((safe_div_func_uint32_t_u_u((!((*l_127) & (l_124 |= (l_143--)))), ((((((p_34 != (safe_div_func_int32_t_s_s(0x8ED7A3FEL, (*l_127)))) || (((*l_127) || (*l_127)) && 0xC10E4350L)) , g_91) , 1L) == (*l_127)) || (*l_127)))) < g_30)))) < (*g_10)), l_120[0])), p_34)) && g_20) ^ 0x7822E2C573671048LL))), 1)) & p_34) ^ (*g_10)), p_35));
 return l_150[1][2];
}

 
 
static int64_t func_40(uint8_t p_41, int32_t * p_42)
{ 
 int32_t l_52[2][4] = {{0xA4E7FB10L,0L,0xA4E7FB10L,0L},{0xA4E7FB10L,0L,0xA4E7FB10L,0L}};
 int32_t l_81[4];
 int32_t l_97 = 6L;
 int i, j;
 for (i = 0; i < 4; i++)
 l_81[i] = 0x03350090L;
 for (p_41 = 0; (p_41 <= 1); p_41 += 1)
 { 
 struct S1 *l_62[6] = {&g_63,(void*)0,&g_63,&g_63,(void*)0,&g_63};
 int32_t l_79[4][6] = {{6L,0xEEEC8559L,6L,0L,0x705E7732L,0L},{6L,0xEEEC8559L,6L,0L,0x705E7732L,0L},{6L,0xEEEC8559L,6L,0L,0x705E7732L,0L},{6L,0xEEEC8559L,6L,0L,0x705E7732L,0L}};
 int64_t l_104 = 1L;
 int i, j;
 for (g_47 = 0; (g_47 <= 1); g_47 += 1)
 { 
 int32_t *l_61 = (void*)0;
 int32_t **l_66 = (void*)0;
 int8_t *l_77 = &g_78;
 int32_t l_83 = 0L;
 for (g_31 = 1; (g_31 >= 0); g_31 -= 1)
 { 
 int32_t **l_60[5][2] = {{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0},{(void*)0,(void*)0}};
 struct S1 **l_64 = &g_65[1];
 int i, j;
 l_61 = (((safe_add_func_int16_t_s_s(l_52[g_47][(g_31 + 2)], (((safe_mod_func_uint32_t_u_u(g_11, (safe_unary_minus_func_uint64_t_u(p_41)))) >= (safe_lshift_func_uint16_t_u_u(g_31, p_41))) != l_52[0][2]))) ^ 0x554C62B4L) , p_42);
 (*l_64) = l_62[1];
 }
 p_42 = (void*)0;
 if ((safe_rshift_func_uint16_t_u_u((g_47 , ((g_80 = ((((0x88L || (safe_rshift_func_int16_t_s_s(((((safe_lshift_func_uint16_t_u_s((g_31 , (safe_add_func_int8_t_s_s(((*l_77) ^= (l_52[0][1] | (g_11 <= 7L))), g_47))), 12)) && p_41) , 0x3A768FB0L) , g_22), 12))) ^ l_52[0][3]) , l_79[0][1]) , g_63.f2)) | p_41)), l_81[3])))
 { 
 if ((*g_10))
 break;
 }
 else
 { 
 int32_t l_84 = 1L;
 struct S1 l_87 = {0x07L,-20801,-24,3609};
 uint32_t *l_90 = &g_91;
 uint32_t *l_98 = &g_99;
 int16_t *l_108[4][1] = {{&g_109},{&g_109},{&g_109},{&g_109}};
 int32_t *l_110 = &g_31;
 int i, j;
 l_83 |= (safe_unary_minus_func_int64_t_s(g_47));
 l_84 ^= l_79[0][1];
 (*l_110) = ((safe_rshift_func_int8_t_s_s(((l_87 , ((l_87.f2 = (((l_79[0][1] != (safe_lshift_func_uint8_t_u_u((((++(*l_90)) , (safe_mod_func_uint8_t_u_u(g_22, (+(((((*l_98)--) > ((safe_div_func_int16_t_s_s(((((l_104 , 0x4CFDD0FDL) > (((safe_div_func_int64_t_s_s(0xBF13354A90BB50B9LL, (p_41 & p_41))) , p_41) >= g_80)) == g_63.f0) != p_41), l_84)) || 0xEFE548C1L)) ^ g_63.f3) != 1L))))) , g_107), g_63.f3))) < 1UL) >= 65535UL)) != 8UL)) , p_41), g_63.f1)) | (-4L));
 }
 }
 for (g_78 = 23; (g_78 == 5); g_78 = safe_sub_func_uint64_t_u_u(g_78, 1))
 { 
 uint64_t l_116[2];
 int i;
 for (i = 0; i < 2; i++)
 l_116[i] = 0UL;
 if (l_52[1][1])
 break;
 for (g_109 = 25; (g_109 < (-28)); --g_109)
 { 
 int32_t **l_115 = &g_51;
 (*l_115) = &g_22;
 l_116[1] |= 0xCE71E83BL;
 }
 }
 g_63.f2 &= p_41;
 if ((*g_10))
 break;
 }
 return g_63.f2;
}

 
int main (void)
{
 int i, j;
 int print_hash_value = 0;
 platform_main_begin();
 crc32_gentab();
 func_1();
 transparent_crc(g_3, "g_3", print_hash_value);
 transparent_crc(g_11, "g_11", print_hash_value);
 for (i = 0; i < 5; i++)
 {
 for (j = 0; j < 4; j++)
 {
 transparent_crc(g_17[i][j], "g_17[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_18, "g_18", print_hash_value);
 transparent_crc(g_19, "g_19", print_hash_value);
 transparent_crc(g_20, "g_20", print_hash_value);
 transparent_crc(g_21, "g_21", print_hash_value);
 transparent_crc(g_22, "g_22", print_hash_value);
 transparent_crc(g_25, "g_25", print_hash_value);
 transparent_crc(g_26, "g_26", print_hash_value);
 transparent_crc(g_27, "g_27", print_hash_value);
 transparent_crc(g_30, "g_30", print_hash_value);
 transparent_crc(g_31, "g_31", print_hash_value);
 transparent_crc(g_47, "g_47", print_hash_value);
 transparent_crc(g_63.f0, "g_63.f0", print_hash_value);
 transparent_crc(g_63.f1, "g_63.f1", print_hash_value);
 transparent_crc(g_63.f2, "g_63.f2", print_hash_value);
 transparent_crc(g_63.f3, "g_63.f3", print_hash_value);
 transparent_crc(g_78, "g_78", print_hash_value);
 transparent_crc(g_80, "g_80", print_hash_value);
 transparent_crc(g_91, "g_91", print_hash_value);
 transparent_crc(g_99, "g_99", print_hash_value);
 transparent_crc(g_107, "g_107", print_hash_value);
 transparent_crc(g_109, "g_109", print_hash_value);
 transparent_crc(g_119, "g_119", print_hash_value);
 for (i = 0; i < 3; i++)
 {
 for (j = 0; j < 2; j++)
 {
 transparent_crc(g_154[i][j], "g_154[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_159, "g_159", print_hash_value);
 for (i = 0; i < 6; i++)
 {
 for (j = 0; j < 6; j++)
 {
 transparent_crc(g_161[i][j], "g_161[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_163, "g_163", print_hash_value);
 transparent_crc(g_187, "g_187", print_hash_value);
 transparent_crc(g_237.f0, "g_237.f0", print_hash_value);
 transparent_crc(g_237.f1, "g_237.f1", print_hash_value);
 transparent_crc(g_237.f2, "g_237.f2", print_hash_value);
 platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
 return 0;
}

 

