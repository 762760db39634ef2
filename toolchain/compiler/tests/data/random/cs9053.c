/* csmith 2.3.0, seed 9053, its bit-fields fitted to a 16-bit int; the headers it includes, preprocessed, are csmith-prelude.h. */
#include "csmith-prelude.h"
struct S0 {
 signed f0 : 13;
 unsigned f1 : 16;
 unsigned f2 : 3;
 const signed f3 : 2;
};

struct S1 {
 unsigned f0 : 3;
 signed f1 : 11;
};

union U2 {
 volatile int16_t f0;
 uint8_t f1;
};

 
static int32_t g_3[2] = {(-9L),(-9L)};
static uint16_t g_10 = 65531UL;
static int16_t g_27 = 0x5BD6L;
static int32_t g_32 = 0x2A9717E5L;
static int16_t g_33 = 1L;
static int16_t g_35 = 0x0C81L;
static uint64_t g_37 = 0xEC59C4D355714A8ALL;
static int32_t *g_46 = &g_3[0];
static int32_t ** volatile g_45 = &g_46; 
static int32_t g_48 = 0x3F327E0EL;
static struct S0 g_61 = {-73,224,178,-351};
static uint64_t g_63 = 18446744073709551614UL;
static uint64_t *g_62 = &g_63;
static int32_t **g_68[4][4] = {{(void*)0,&g_46,&g_46,(void*)0},{&g_46,(void*)0,&g_46,&g_46},{(void*)0,(void*)0,&g_46,(void*)0},{(void*)0,&g_46,&g_46,(void*)0}};
static int32_t g_93 = 0xA1B41FDDL;
static uint64_t **g_99 = &g_62;
static struct S1 g_101 = {0,8903};
static const int32_t *g_113 = &g_3[0];
static int32_t * const volatile g_114 = &g_93; 
static int64_t g_127 = 0x26BEBBADE577B4CALL;
static int32_t g_129[2][3] = {{0x3AD0E752L,0x3AD0E752L,0x3AD0E752L},{0L,0L,0L}};
static int32_t * volatile g_128 = &g_129[1][2]; 
static int32_t g_141[5][1] = {{1L},{3L},{1L},{3L},{1L}};
static struct S1 * volatile g_149 = &g_101; 
static uint32_t g_158 = 0x5FD11F43L;
static union U2 g_165 = {0x4E45L}; 
static int16_t g_177 = 0x69C5L;
static int8_t g_189 = 0x1EL;
static int16_t g_207 = (-8L);
static int8_t *g_211 = &g_189;
static int8_t **g_214 = &g_211;
static uint64_t ***g_225 = (void*)0;
static int32_t * volatile g_248 = &g_3[0]; 
static int32_t * volatile * volatile g_249 = (void*)0; 
static int32_t * volatile * volatile g_250 = &g_248; 
static int32_t ** volatile g_257 = &g_46; 
static struct S1 * volatile g_259 = (void*)0; 
static int32_t ** volatile g_294 = &g_46; 
static struct S1 g_299 = {1,-331};
static uint8_t g_302 = 0xA5L;

 
static struct S0 func_1(void);
static int32_t func_19(int64_t p_20, uint16_t p_21);
static uint16_t func_38(uint64_t p_39, int16_t p_40, int16_t p_41, int8_t p_42);
static int32_t * func_49(uint32_t p_50, uint64_t * p_51, int32_t ** p_52, int32_t p_53, int16_t p_54);
static int32_t ** func_56(struct S0 p_57, uint64_t * p_58, const uint16_t p_59, int16_t p_60);

 
 
 
static struct S0 func_1(void)
{ 
 int32_t *l_2 = &g_3[0];
 int32_t *l_4 = &g_3[0];
 int32_t l_5 = 0xF95751CFL;
 int32_t *l_6 = &g_3[0];
 int32_t *l_7 = &g_3[0];
 int32_t *l_8[1][3];
 int32_t l_9 = (-4L);
 uint32_t l_226 = 0x202CF8D8L;
 int32_t l_246 = 0x0767F2EEL;
 struct S1 l_258 = {1,7328};
 int32_t l_261 = 0xD013F6FBL;
 uint8_t l_273 = 0UL;
 uint16_t l_280[5][4] = {{0xC0BFL,0xC0BFL,0xC0BFL,0xC0BFL},{0xC0BFL,0xC0BFL,0xC0BFL,0xC0BFL},{0xC0BFL,0xC0BFL,0xC0BFL,0xC0BFL},{0xC0BFL,0xC0BFL,0xC0BFL,0xC0BFL},{0xC0BFL,0xC0BFL,0xC0BFL,0xC0BFL}};
 uint64_t **l_298 = &g_62;
 struct S0 l_303 = {3,174,2,152};
 int i, j;
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 3; j++)
 l_8[i][j] = (void*)0;
 }
 ++g_10;
lbl_283:
 for (l_5 = (-10); (l_5 <= 2); l_5 = safe_add_func_int64_t_s_s(l_5, 7))
 { 
 uint32_t l_44[6][1] = {{0x715CD22FL},{0x715CD22FL},{4294967287UL},{0x715CD22FL},{0x715CD22FL},{4294967287UL}};
 int32_t l_221[2];
 int32_t l_247 = 0xEBA9FA7CL;
 int32_t *l_255 = &g_141[4][0];
 int32_t **l_256 = (void*)0;
 struct S1 *l_260[1];
 int i, j;
 for (i = 0; i < 2; i++)
 l_221[i] = 0x7066A42EL;
 for (i = 0; i < 1; i++)
 l_260[i] = &g_101;
 for (l_9 = 0; (l_9 > (-20)); --l_9)
 { 
 uint32_t l_222 = 18446744073709551614UL;
 for (g_10 = 0; (g_10 <= 22); g_10 = safe_add_func_uint32_t_u_u(g_10, 6))
 { 
 int16_t *l_26 = &g_27;
 int16_t *l_34 = &g_35;
 uint64_t *l_36 = &g_37;
 int32_t l_43 = 0x667B22F1L;
 uint8_t *l_220 = &g_165.f1;
 uint32_t *l_235 = &g_158;
 g_141[2][0] |= func_19(((safe_sub_func_uint8_t_u_u((l_221[0] = ((*l_220) = ((((((((*l_26) = g_3[1]) | (((safe_rshift_func_uint8_t_u_u(249UL, 2)) || ((safe_mul_func_int16_t_s_s((g_33 = g_32), ((*l_34) ^= g_3[0]))) > ((*l_36) = g_32))) < g_3[0])) < func_38(l_43, g_32, l_43, l_44[1][0])) | 1UL) || (*g_113)) && 0xBCD8L) > 0x1BL))), g_61.f1)) , g_3[0]), l_222);
 (*l_4) = ((l_226 < (safe_mod_func_int16_t_s_s(((((*l_26) = (safe_lshift_func_uint8_t_u_u(((safe_div_func_uint8_t_u_u(((safe_add_func_uint32_t_u_u((l_43 && (((--(*l_235)) ^ ((*l_7) & ((((safe_mod_func_uint16_t_u_u((&g_214 != ((safe_rshift_func_uint16_t_u_u((safe_mul_func_int16_t_s_s(0x5C74L, g_61.f1)), (safe_add_func_uint32_t_u_u(l_221[0], (*g_114))))) , (void*)0)), 2L)) < l_246) >= g_93) < l_44[1][0]))) ^ g_207)), (*g_113))) != 1L), l_247)) , g_129[1][2]), g_27))) , g_35) || 0x1F4EL), g_101.f1))) || l_222);
 return g_61;
 }
 (*g_114) = 0xAF21F3CBL;
 (*g_250) = g_248;
 for (g_127 = 0; (g_127 != (-16)); g_127--)
 { 
 (*l_6) = (safe_mod_func_int8_t_s_s((**g_214), 0xA8L));
 }
 }
 (*g_257) = l_255;
 l_258 = l_258;
 }
 if ((l_261 ^= (g_61.f1 , 1L)))
 { 
 uint32_t l_272 = 1UL;
 int32_t l_274[2];
 uint32_t l_291 = 4294967295UL;
 int i;
 for (i = 0; i < 2; i++)
 l_274[i] = 1L;
 for (l_9 = (-5); (l_9 == (-19)); --l_9)
 { 
 uint64_t *l_266 = &g_63;
 int32_t l_267 = 1L;
 int16_t *l_268 = &g_177;
 int32_t l_278 = (-1L);
 int32_t l_279[6] = {0xE74D5A1BL,0xE74D5A1BL,0xE74D5A1BL,0xE74D5A1BL,0xE74D5A1BL,0xE74D5A1BL};
 int i;
 if ((g_63 & ((((((((*g_99) = l_266) == ((l_273 = ((l_267 ^ ((*l_268) = l_267)) == (((!(safe_add_func_int32_t_s_s(l_272, 0x3DEEA01BL))) , (void*)0) != (void*)0))) , (void*)0)) , (*g_211)) > (*g_211)) ^ 0xBE48L) & (-2L)) == 1UL)))
 { 
 return g_61;
 }
 else
 { 
 uint32_t l_275 = 0x27B391B3L;
 int32_t *l_284 = &g_3[0];
 int32_t **l_285 = &g_46;
 l_275++;
 --l_280[4][0];
 if (g_27)
 goto lbl_283;
 (*l_285) = l_284;
 }
 for (l_267 = 0; (l_267 <= 14); l_267 = safe_add_func_uint8_t_u_u(l_267, 8))
 { 
 int8_t l_288 = 1L;
 int32_t l_289 = 6L;
 int32_t l_290[2];
 const uint64_t **l_297 = (void*)0;
 int64_t *l_301 = &g_127;
 int i;
 for (i = 0; i < 2; i++)
 l_290[i] = 0x8DB727D7L;
 l_291--;
 (*g_294) = (*g_257);
 l_274[0] ^= ((*l_2) = ((((void *)(l_297)) != ((void *)(l_298))) & (g_302 = ((*l_301) = ((g_299 , (safe_unary_minus_func_uint8_t_u(l_279[4]))) == l_288)))));
 }
 }
 }
 else
 { 
 return l_303;
 }
 return g_61;
}

 
 
static int32_t func_19(int64_t p_20, uint16_t p_21)
{ 
 int32_t *l_223 = &g_3[1];
 uint64_t ***l_224 = &g_99;
 (*l_223) &= (&g_62 != (void*)0);
 g_225 = l_224;
 return p_20;
}

 
 
static uint16_t func_38(uint64_t p_39, int16_t p_40, int16_t p_41, int8_t p_42)
{ 
 int32_t *l_47 = &g_48;
 uint64_t *l_55 = (void*)0;
 uint64_t **l_64 = &g_62;
 int32_t *l_216[4];
 uint32_t l_217 = 0x46BD8380L;
 int i;
 for (i = 0; i < 4; i++)
 l_216[i] = &g_93;
 (*g_45) = &g_3[0];
 (*l_47) ^= (**g_45);
 l_47 = func_49((((void*)0 != (*g_45)) & (*l_47)), l_55, func_56(g_61, ((*l_64) = g_62), g_61.f0, p_40), p_41, (*l_47));
 l_217--;
 return p_40;
}

 
 
static int32_t * func_49(uint32_t p_50, uint64_t * p_51, int32_t ** p_52, int32_t p_53, int16_t p_54)
{ 
 uint32_t l_108 = 0x090DF5CEL;
 const int32_t **l_112 = &g_113;
 int32_t l_139[4];
 struct S1 l_150 = {0,3332};
 uint32_t *l_157 = &g_158;
 int64_t l_178[4][1] = {{0x88825DA560F88FCELL},{0L},{0x88825DA560F88FCELL},{0L}};
 uint64_t ** const l_194[2] = {&g_62,&g_62};
 int i, j;
 for (i = 0; i < 4; i++)
 l_139[i] = 0x1769B01DL;
 for (p_50 = 0; (p_50 <= 3); p_50 += 1)
 { 
 uint64_t l_124[1][5] = {{0x4C9C871B159BD2BBLL,0x4C9C871B159BD2BBLL,0x4C9C871B159BD2BBLL,0x4C9C871B159BD2BBLL,0x4C9C871B159BD2BBLL}};
 int32_t l_140 = 1L;
 int32_t l_143 = 0x2F218DAEL;
 int32_t l_144 = 0xA3AE11F4L;
 uint32_t l_145 = 0x30D9EEDEL;
 struct S1 l_148[3][6] = {{{1,-1789},{1,2852},{1,-1789},{1,-1789},{1,2852},{1,-1789}},{{1,-1789},{1,2852},{1,-1789},{1,-1789},{1,2852},{1,-1789}},{{1,-1789},{1,2852},{1,-1789},{1,-1789},{1,2852},{1,-1789}}};
 int i, j;
 (*g_114) ^= (safe_add_func_uint8_t_u_u((safe_sub_func_uint32_t_u_u((l_108 , (~0x76L)), (0x871753070A5162D9LL >= (((safe_lshift_func_int16_t_s_u(l_108, ((((void *)(l_112)) != ((void *)(&g_46))) ^ ((g_63 & g_3[1]) < (**l_112))))) > g_63) ^ g_3[1])))), g_3[0]));
 for (l_108 = 0; (l_108 <= 3); l_108 += 1)
 { 
 int32_t l_136 = 1L;
 int32_t l_137 = 0x77B429FFL;
 int32_t l_138 = 0x6F8D392AL;
 int32_t l_142[3];
 int i, j;
 for (i = 0; i < 3; i++)
 l_142[i] = 0L;
 (*p_52) = (*p_52);
 if ((*g_113))
 { 
 int64_t *l_125 = (void*)0;
 int64_t *l_126 = &g_127;
 int32_t *l_130 = &g_129[0][2];
 int32_t *l_131 = &g_129[1][2];
 int32_t *l_132 = &g_129[0][0];
 int32_t l_133 = 4L;
 int32_t *l_134 = &g_129[1][0];
 int32_t *l_135[3];
 int i, j;
 for (i = 0; i < 3; i++)
 l_135[i] = &g_129[0][1];
 (*g_128) |= (((((*l_126) = (safe_add_func_int16_t_s_s((4294967289UL != ((safe_mul_func_uint16_t_u_u((((**l_112) < (**p_52)) , (safe_add_func_uint64_t_u_u(((!p_50) , (**g_99)), (safe_lshift_func_int8_t_s_u(g_48, 2))))), p_50)) & l_124[0][0])), g_93))) != 1L) , (*g_99)) != (void*)0);
 if ((*g_128))
 continue;
 l_145++;
 }
 else
 { 
 if ((*g_46))
 break;
 (*g_149) = l_148[2][0];
 l_150 = (*g_149);
 }
 for (l_136 = (-30); (l_136 > (-18)); l_136++)
 { 
 if ((*g_46))
 break;
 }
 if ((**l_112))
 break;
 }
 }
 if (((*l_112) != ((*p_52) = ((((((**l_112) && (safe_mod_func_uint16_t_u_u((((*l_157) = g_101.f1) != ((*g_114) = (((**l_112) ^ ((safe_sub_func_int8_t_s_s((-2L), (((safe_sub_func_int16_t_s_s((safe_mod_func_uint32_t_u_u(g_93, (**p_52))), 7L)) , 65526UL) || (**l_112)))) == 0UL)) <= p_54))), g_61.f0))) != 1UL) , g_165) , (**l_112)) , (void*)0))))
 { 
 uint16_t l_174 = 0UL;
 uint32_t * const l_186 = &g_158;
 uint64_t l_187[4][2] = {{0UL,0x6420D8647E84944CLL},{0x6420D8647E84944CLL,0UL},{0x6420D8647E84944CLL,0x6420D8647E84944CLL},{0UL,0x6420D8647E84944CLL}};
 uint64_t **l_193[6] = {&g_62,(void*)0,(void*)0,&g_62,(void*)0,(void*)0};
 int8_t *l_208 = &g_189;
 int32_t *l_209 = &g_93;
 int i, j;
 for (g_63 = (-12); (g_63 <= 40); g_63 = safe_add_func_int32_t_s_s(g_63, 8))
 { 
 int16_t l_175 = 5L;
 int16_t *l_176[4][3];
 uint32_t *l_185[5][2];
 int8_t *l_188 = &g_189;
 int32_t *l_190 = &g_129[0][0];
 int i, j;
 for (i = 0; i < 4; i++)
 {
 for (j = 0; j < 3; j++)
 l_176[i][j] = &g_177;
 }
 for (i = 0; i < 5; i++)
 {
 for (j = 0; j < 2; j++)
 l_185[i][j] = &g_158;
 }
 (*l_190) ^= ((((safe_add_func_int16_t_s_s((safe_rshift_func_uint16_t_u_s((safe_mul_func_int16_t_s_s(l_174, (l_175 , (p_54 |= l_174)))), 14)), (l_178[3][0] == (safe_lshift_func_uint8_t_u_u(0xA5L, (((((safe_add_func_int64_t_s_s((((*l_188) = ((l_187[1][1] = ((safe_lshift_func_uint16_t_u_s(0x6580L, ((l_185[1][0] != l_186) || g_48))) && 0L)) >= 0xF6DFL)) | g_48), (*g_62))) , 6UL) != p_50) == 0xB1L) | g_165.f0)))))) >= p_53) && 0x13D7L) , p_50);
 if ((*g_113))
 break;
 }
 (*l_209) ^= (g_177 != (safe_sub_func_int32_t_s_s(l_187[1][1], ((((l_193[2] == l_194[0]) & (~(-6L))) == (safe_div_func_uint8_t_u_u(((((*l_208) = ((safe_mul_func_int16_t_s_s((g_207 = (safe_rshift_func_uint8_t_u_u((safe_mul_func_uint16_t_u_u((+(safe_lshift_func_int16_t_s_s((((void*)0 == l_194[0]) , 4L), g_129[1][2]))), p_50)), p_50))), 0xEB5FL)) , 0x84L)) >= 0x34L) < g_165.f0), 0x18L))) == 1UL))));
 }
 else
 { 
 int8_t **l_210 = &g_211;
 int8_t ***l_212 = (void*)0;
 int8_t ***l_213 = &g_214;
 (*l_213) = l_210;
 return (*p_52);
 }
 (*g_114) &= (+((void*)0 == &g_128));
 return (*p_52);
}

 
 
static int32_t ** func_56(struct S0 p_57, uint64_t * p_58, const uint16_t p_59, int16_t p_60)
{ 
 uint64_t l_65[2];
 int32_t l_94 = 1L;
 int32_t l_96 = 6L;
 int i;
 for (i = 0; i < 2; i++)
 l_65[i] = 0x8D198D803B567AB6LL;
 for (g_63 = 0; (g_63 <= 1); g_63 += 1)
 { 
 int32_t * const *l_66 = (void*)0;
 int32_t **l_69 = &g_46;
 int32_t *l_103 = &g_93;
 int i;
 for (p_60 = 0; (p_60 <= 1); p_60 += 1)
 { 
 int32_t ***l_67 = &g_68[1][3];
 int32_t l_95[6][6] = {{0x5BB51090L,0xA05A861DL,0x5BB51090L,0xB60CE226L,0x612EDF4FL,(-3L)},{0L,0L,1L,0xDBA863D3L,8L,0x612EDF4FL},{(-1L),0x88466DECL,0xB60CE226L,0xDBA863D3L,0xDBA863D3L,0xB60CE226L},{0L,0L,0xA05A861DL,0xB60CE226L,1L,0x5BB51090L},{0x5BB51090L,0x525E98B5L,0L,0x88466DECL,0L,0xA05A861DL},{(-3L),0x5BB51090L,0L,(-1L),0L,0x5BB51090L}};
 int32_t l_97 = 0xED742A42L;
 uint64_t **l_100 = &g_62;
 int i, j;
 if ((l_66 == ((*l_67) = &g_46)))
 { 
 return l_69;
 }
 else
 { 
 int32_t ***l_72 = &g_68[1][3];
 struct S0 l_73 = {9,142,171,34};
 int32_t *l_92[6][4] = {{&g_48,&g_3[0],&g_3[0],&g_93},{&g_3[0],&g_93,&g_3[0],&g_3[0]},{(void*)0,(void*)0,&g_3[0],&g_3[1]},{&g_3[0],&g_93,&g_3[0],&g_93},{&g_48,&g_3[0],&g_3[1],&g_3[0]},{&g_3[1],&g_3[0],&g_48,&g_93}};
 uint64_t ***l_98[1][3];
 struct S1 *l_102 = &g_101;
 int i, j;
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 3; j++)
 l_98[i][j] = &g_99;
 }
 p_57.f0 = (l_65[p_60] != (0x08C68BE14B93870ALL | (p_57.f1 || (safe_mul_func_int16_t_s_s(((void*)0 != l_72), g_32)))));
 l_97 &= ((*g_46) != (l_73 , ((safe_mod_func_int16_t_s_s((!(g_3[0] <= ((((safe_sub_func_int64_t_s_s(0x57AD53B930988C8CLL, ((safe_mul_func_int16_t_s_s((safe_unary_minus_func_uint8_t_u(((safe_mul_func_uint8_t_u_u((((l_65[g_63] = ((l_95[5][2] = (safe_add_func_int32_t_s_s((safe_rshift_func_uint16_t_u_u((((((safe_rshift_func_int16_t_s_u((9L || (l_94 = p_59)), 15)) == (p_57.f2 >= (**l_69))) <= 1L) && p_57.f2) ^ 0x77908E2AL), 14)), 0xEC2A0AA5L))) == g_61.f1)) ^ 0UL) ^ (-7L)), (**l_69))) , p_57.f0))), l_96)) & 0UL))) && 0x4BL) & 3UL) , p_59))), p_57.f0)) & (-1L))));
 l_100 = &g_62;
 (*l_102) = g_101;
 }
 }
 (*l_103) &= l_65[g_63];
 }
 l_94 = 0x98C4F2CDL;
 return &g_46;
}

 
int main (void)
{
 int i, j;
 int print_hash_value = 0;
 platform_main_begin();
 crc32_gentab();
 func_1();
 for (i = 0; i < 2; i++)
 {
 transparent_crc(g_3[i], "g_3[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_10, "g_10", print_hash_value);
 transparent_crc(g_27, "g_27", print_hash_value);
 transparent_crc(g_32, "g_32", print_hash_value);
 transparent_crc(g_33, "g_33", print_hash_value);
 transparent_crc(g_35, "g_35", print_hash_value);
 transparent_crc(g_37, "g_37", print_hash_value);
 transparent_crc(g_48, "g_48", print_hash_value);
 transparent_crc(g_61.f0, "g_61.f0", print_hash_value);
 transparent_crc(g_61.f1, "g_61.f1", print_hash_value);
 transparent_crc(g_61.f2, "g_61.f2", print_hash_value);
 transparent_crc(g_61.f3, "g_61.f3", print_hash_value);
 transparent_crc(g_63, "g_63", print_hash_value);
 transparent_crc(g_93, "g_93", print_hash_value);
 transparent_crc(g_101.f0, "g_101.f0", print_hash_value);
 transparent_crc(g_101.f1, "g_101.f1", print_hash_value);
 transparent_crc(g_127, "g_127", print_hash_value);
 for (i = 0; i < 2; i++)
 {
 for (j = 0; j < 3; j++)
 {
 transparent_crc(g_129[i][j], "g_129[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 for (i = 0; i < 5; i++)
 {
 for (j = 0; j < 1; j++)
 {
 transparent_crc(g_141[i][j], "g_141[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_158, "g_158", print_hash_value);
 transparent_crc(g_165.f1, "g_165.f1", print_hash_value);
 transparent_crc(g_177, "g_177", print_hash_value);
 transparent_crc(g_189, "g_189", print_hash_value);
 transparent_crc(g_207, "g_207", print_hash_value);
 transparent_crc(g_299.f0, "g_299.f0", print_hash_value);
 transparent_crc(g_299.f1, "g_299.f1", print_hash_value);
 transparent_crc(g_302, "g_302", print_hash_value);
 platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
 return 0;
}

 

