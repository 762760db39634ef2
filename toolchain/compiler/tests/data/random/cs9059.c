/* csmith 2.3.0, seed 9059, its bit-fields fitted to a 16-bit int; the headers it includes, preprocessed, are csmith-prelude.h. */
#include "csmith-prelude.h"
 
static int8_t g_12 = (-8L);
static uint8_t g_24 = 253UL;
static int32_t g_37 = 0L;
static int32_t g_40 = 0x7AD46D23L;
static int32_t g_43[4][6] = {{2L,0L,0L,2L,2L,0L},{2L,2L,0L,0L,2L,2L},{2L,0L,0L,2L,2L,0L},{2L,2L,0L,0L,2L,2L}};
static volatile uint64_t g_44 = 0x65D3384F7A324C99LL; 
static int16_t g_48 = 0x0954L;
static volatile int64_t g_49 = 0xBA6C15A2D128B415LL; 
static volatile uint32_t g_50 = 0UL; 
static volatile uint32_t g_53[4] = {18446744073709551611UL,18446744073709551611UL,18446744073709551611UL,18446744073709551611UL};
static int8_t g_58 = 9L;
static int8_t *g_57[1] = {&g_58};
static volatile uint32_t g_82[1] = {0xF01F95A7L};
static volatile int64_t g_91[6][6] = {{1L,1L,1L,1L,1L,1L},{1L,1L,1L,1L,1L,1L},{1L,1L,1L,1L,1L,(-1L)},{(-1L),1L,(-1L),(-1L),1L,(-1L)},{(-1L),1L,(-1L),(-1L),1L,(-1L)},{(-1L),1L,(-1L),(-1L),1L,(-1L)}};
static volatile int64_t g_92 = 0x0FC208E89F23B65CLL; 
static uint32_t g_93 = 0UL;
static uint64_t g_112 = 1UL;
static int32_t g_115 = 1L;
static uint8_t *g_120 = &g_24;
static int32_t *g_136 = &g_40;
static volatile uint64_t g_149 = 0xD5F1929AE18D8E2ALL; 
static volatile int64_t g_156[4] = {0x3C6C1BF4DDFB9F2CLL,0x3C6C1BF4DDFB9F2CLL,0x3C6C1BF4DDFB9F2CLL,0x3C6C1BF4DDFB9F2CLL};
static volatile uint32_t g_157 = 1UL; 
static int8_t *** volatile g_160 = (void*)0; 
static int8_t **g_162 = &g_57[0];
static const int32_t g_175 = 0L;
static const int32_t *g_174 = &g_175;
static uint64_t *g_206 = (void*)0;
static uint64_t * volatile * volatile g_205 = &g_206; 
static volatile uint64_t g_210 = 0xA7151E09FDA15D0CLL; 
static int64_t g_237 = 0x469053F4165A5B55LL;
static int32_t * volatile g_243 = &g_115; 
static uint64_t *** const volatile g_249 = (void*)0; 
static int32_t *g_258[1] = {&g_37};
static int32_t **g_260 = (void*)0;
static uint16_t g_281[2] = {65535UL,65535UL};
static uint16_t g_283 = 8UL;
static int32_t g_321 = 1L;
static int64_t g_323 = 0xF73C707C22DAAB47LL;
static int32_t g_325 = (-2L);
static int8_t g_328 = 0x7EL;
static int32_t ***g_350[4] = {&g_260,&g_260,&g_260,&g_260};
static uint64_t g_365 = 18446744073709551610UL;
static uint32_t g_394 = 0xC8FE4D0BL;
static uint16_t g_396 = 0x640FL;
static int32_t *g_403 = (void*)0;
static volatile uint32_t g_415 = 0x58BBC137L; 
static int32_t g_438 = 0x11902675L;
static int32_t ** volatile g_442 = &g_403; 
static volatile uint8_t g_459[6] = {3UL,3UL,3UL,3UL,3UL,3UL};

 
static uint32_t func_1(void);
static int64_t func_5(uint8_t p_6, uint32_t p_7, uint8_t p_8, int64_t p_9, int16_t p_10);
static int8_t * func_15(const int8_t * const p_16, int32_t p_17, int8_t * p_18);
static const int8_t * const func_19(uint32_t p_20, uint8_t p_21, uint32_t p_22);
static int32_t * func_30(int32_t * p_31, int32_t * p_32, int8_t * p_33, int32_t * p_34, uint32_t p_35);

 
 
 
static uint32_t func_1(void)
{ 
 uint64_t l_2[5];
 int8_t *l_11[1][5];
 int32_t l_13 = 0x89D221E9L;
 int32_t l_14[3];
 int32_t *l_23[2];
 uint32_t l_27 = 0x9D3388A0L;
 int8_t **l_245 = &g_57[0];
 int32_t *l_401 = &g_40;
 uint32_t l_439 = 6UL;
 int64_t *l_445 = &g_323;
 int32_t * const *l_457[3];
 int i, j;
 for (i = 0; i < 5; i++)
 l_2[i] = 0xE8EDF1FEBAEEF20FLL;
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 5; j++)
 l_11[i][j] = &g_12;
 }
 for (i = 0; i < 3; i++)
 l_14[i] = 8L;
 for (i = 0; i < 2; i++)
 l_23[i] = (void*)0;
 for (i = 0; i < 3; i++)
 l_457[i] = &g_258[0];
 if ((l_2[2] , (safe_div_func_uint32_t_u_u(((func_5((((l_14[1] ^= (l_13 ^= (-8L))) > (&g_12 == ((*l_245) = func_15(func_19((((g_24 &= l_2[2]) , ((safe_div_func_int64_t_s_s((((l_27 > l_2[2]) , (&g_12 != &g_12)) > (-6L)), 0x3E8F08877E06985BLL)) , l_2[1])) <= l_27), g_12, g_12), g_48, g_57[0])))) , (*g_120)), g_43[0][5], l_2[4], g_37, g_43[0][5]) || 4UL) > 0UL), 0x88932E3EL))))
 { 
 uint32_t l_395[2][3] = {{0xB761E787L,0x364FBA54L,0x364FBA54L},{0xB761E787L,0x364FBA54L,0x364FBA54L}};
 int32_t l_414 = 0L;
 uint16_t l_436 = 0x3AD0L;
 int i, j;
 for (g_93 = 0; (g_93 <= 4); g_93 += 1)
 { 
 uint16_t *l_386[5] = {(void*)0,(void*)0,(void*)0,(void*)0,(void*)0};
 int32_t l_391 = 0xA13E0FCAL;
 uint32_t *l_392 = (void*)0;
 uint32_t *l_393[1][6] = {{&g_394,&g_394,&g_394,&g_394,&g_394,&g_394}};
 int32_t *l_397 = &g_321;
 uint64_t l_399 = 1UL;
 int32_t l_413 = (-1L);
 int64_t l_437 = 0x4754EABB476BEEB7LL;
 int i, j;
 (*l_397) &= (((void*)0 != (*g_205)) && ((safe_div_func_int64_t_s_s((((g_281[0] |= g_43[0][5]) , ((l_395[0][2] = (safe_sub_func_uint8_t_u_u((safe_rshift_func_uint8_t_u_u((*g_120), l_391)), (-10L)))) , (g_43[0][5] || g_43[3][2]))) <= 0xA343L), g_323)) >= g_396));
 for (g_12 = 3; (g_12 >= 1); g_12 -= 1)
 { 
 int32_t **l_398[5][2] = {{&g_136,&g_136},{&g_136,&g_136},{&g_136,&g_136},{&g_136,&g_136},{&g_136,&g_136}};
 int i, j;
 g_136 = &g_115;
 return l_399;
 }
 if ((((*g_120) ^ (0x9269L == 65535UL)) ^ 3UL))
 { 
 int32_t **l_400 = &g_136;
 int32_t **l_402 = &g_403;
 int32_t l_404 = 0xBD3F5131L;
 int32_t *l_405 = (void*)0;
 int32_t *l_406 = &g_115;
 int32_t *l_407 = &g_115;
 int32_t *l_408 = &g_321;
 int32_t *l_409 = (void*)0;
 int32_t *l_410 = &g_40;
 int32_t *l_411 = &g_40;
 int32_t *l_412[2];
 int i;
 for (i = 0; i < 2; i++)
 l_412[i] = &g_115;
 (*l_402) = (l_401 = ((*l_400) = &g_115));
 --g_415;
 }
 else
 { 
 int16_t l_420 = 2L;
 int32_t *l_440[3];
 int i;
 for (i = 0; i < 3; i++)
 l_440[i] = &g_115;
 (*l_401) = (l_391 &= ((g_53[1] != (((safe_rshift_func_int8_t_s_s(l_420, 0)) >= ((*l_397) || ((++g_283) , ((safe_mul_func_uint8_t_u_u(((((g_396 & (g_394 = (((safe_add_func_uint64_t_u_u(((safe_add_func_int16_t_s_s(((*l_397) >= (((*l_401) && ((safe_unary_minus_func_uint8_t_u(((safe_sub_func_uint16_t_u_u(((-6L) && l_420), l_436)) >= l_420))) < (*l_401))) == l_437)), g_438)) , (*l_397)), (*l_397))) != 1UL) == (*l_397)))) <= (*l_401)) | 0xB55079190592FF46LL) ^ l_439), (*g_120))) > 4294967295UL)))) || (*l_397))) <= l_395[1][0]));
 }
 if ((*l_397))
 continue;
 }
 }
 else
 { 
 int32_t *l_441[5];
 int64_t *l_443 = &g_323;
 int64_t **l_444[2];
 int64_t l_450[6] = {(-1L),(-1L),(-1L),(-1L),(-1L),(-1L)};
 uint8_t **l_451 = &g_120;
 uint16_t *l_452 = (void*)0;
 uint16_t *l_453 = &g_396;
 int i;
 for (i = 0; i < 5; i++)
 l_441[i] = &g_115;
 for (i = 0; i < 2; i++)
 l_444[i] = (void*)0;
 (*g_442) = l_441[3];
 if ((((*l_453) = (&g_120 != ((((4294967295UL || (((&g_91[0][4] != (l_445 = l_443)) | ((safe_lshift_func_int16_t_s_u((((*l_401) , (0x4BBAL || (safe_lshift_func_uint8_t_u_u(((*l_401) , (*g_120)), (*g_120))))) & l_450[5]), 1)) , 0x03F3EE066023E1D4LL)) != 0L)) ^ 9UL) <= 18446744073709551608UL) , l_451))) > g_49))
 { 
 int32_t *l_456 = &g_321;
 int32_t l_458[5] = {(-9L),(-9L),(-9L),(-9L),(-9L)};
 int i;
 for (g_365 = 0; (g_365 <= 1); g_365 += 1)
 { 
 int i;
 if (g_281[g_365])
 break;
 }
 (**g_442) = (**g_442);
 for (g_48 = 0; (g_48 == 0); g_48++)
 { 
 l_456 = (*g_442);
 l_457[1] = (void*)0;
 g_459[1]++;
 }
 (*g_403) = ((void*)0 != &g_48);
 }
 else
 { 
 (*g_403) = (*g_243);
 }
 return (*l_401);
 }
 return (*l_401);
}

 
 
static int64_t func_5(uint8_t p_6, uint32_t p_7, uint8_t p_8, int64_t p_9, int16_t p_10)
{ 
 int32_t **l_246 = &g_136;
 int32_t *l_247 = &g_115;
 int32_t *l_248 = &g_40;
 uint64_t **l_250 = &g_206;
 int32_t **l_257[6] = {&g_258[0],&g_258[0],&g_258[0],&g_258[0],&g_258[0],&g_258[0]};
 int16_t *l_279 = &g_48;
 int16_t l_301 = 0x1047L;
 int32_t l_372[6];
 uint64_t *l_380 = &g_365;
 int i;
 for (i = 0; i < 6; i++)
 l_372[i] = 0x78F7CE0DL;
lbl_381:
 (*l_246) = (void*)0;
 (*l_248) |= ((*l_247) = (*g_243));
 l_250 = &g_206;
 for (p_9 = 19; (p_9 == (-27)); p_9 = safe_sub_func_uint16_t_u_u(p_9, 1))
 { 
 int32_t ***l_259 = &g_260;
 int32_t l_267 = (-1L);
 uint16_t *l_341 = &g_281[0];
 int64_t *l_344 = &g_323;
 int32_t l_366 = 0x4B6B21CCL;
 uint32_t l_367 = 0UL;
 int32_t l_373 = 0x9125E560L;
 int32_t l_374 = (-1L);
 if ((0xFC39425527E9D269LL & (safe_rshift_func_int8_t_s_u(((safe_div_func_uint64_t_u_u((((((*l_259) = l_257[0]) == l_257[0]) && ((safe_mul_func_uint16_t_u_u((p_8 && ((safe_add_func_int32_t_s_s((p_10 && (safe_mul_func_int8_t_s_s(p_6, ((l_267 , p_6) > 0x8380L)))), 9L)) , (*l_248))), g_175)) <= l_267)) || 0xC914B757B2827C7FLL), l_267)) && p_7), 0))))
 { 
 uint32_t l_274 = 0x653A475FL;
 for (g_48 = (-15); (g_48 <= 5); g_48 = safe_add_func_uint32_t_u_u(g_48, 6))
 { 
 (*l_247) = (((p_6 , 1L) ^ (safe_div_func_uint32_t_u_u(((1L > 0x75B0D0E80A38D96ELL) < ((7UL <= ((((((safe_mod_func_uint8_t_u_u(((p_8 != 0x6BL) , (*g_120)), (*g_120))) > (*g_120)) < l_267) >= l_274) ^ 6UL) | p_6)) <= 0xF6D6L)), l_274))) == p_7);
 return g_49;
 }
 return l_267;
 }
 else
 { 
 uint16_t *l_280 = &g_281[0];
 uint16_t *l_282 = &g_283;
 uint32_t *l_288 = &g_93;
 int32_t l_313 = (-1L);
 int32_t **l_316 = &g_136;
 (*l_247) = (((*l_288) = (safe_sub_func_int16_t_s_s(l_267, ((p_7 && (((*l_282) = ((*l_280) = (safe_rshift_func_uint8_t_u_s((l_279 != (void*)0), 7)))) , (safe_mod_func_int8_t_s_s((((safe_rshift_func_uint16_t_u_s(((*l_248) > l_267), 13)) && p_7) < (*l_248)), p_8)))) || 4294967290UL)))) , 0xB740B3A3L);
 for (g_37 = 0; (g_37 <= 3); g_37 += 1)
 { 
 int64_t *l_302 = &g_237;
 int8_t *l_317 = (void*)0;
 int8_t *l_318 = &g_12;
 int32_t l_319[6][2] = {{0x7CD04371L,0x7CD04371L},{(-8L),0x7CD04371L},{0x7CD04371L,(-8L)},{0x7CD04371L,0x7CD04371L},{(-8L),0x7CD04371L},{0x7CD04371L,(-8L)}};
 int64_t *l_320 = (void*)0;
 int64_t *l_322[5][1];
 int32_t *l_324 = &g_325;
 int i, j;
 for (i = 0; i < 5; i++)
 {
 for (j = 0; j < 1; j++)
 l_322[i][j] = &g_323;
 }
 (*l_324) ^= ((safe_add_func_int64_t_s_s((g_323 = (safe_div_func_uint8_t_u_u((safe_sub_func_int32_t_s_s(((((safe_mod_func_uint64_t_u_u((safe_lshift_func_uint8_t_u_u((0x4BF2FAA0L == (safe_div_func_uint64_t_u_u(0UL, (((*l_302) = l_301) && (g_321 &= (safe_div_func_int16_t_s_s(((safe_add_func_int64_t_s_s(((*l_302) ^= g_50), (safe_sub_func_int16_t_s_s(((safe_mul_func_int8_t_s_s(((*l_318) = (((safe_div_func_int64_t_s_s(((((l_313 , (safe_mul_func_int8_t_s_s((l_316 == &g_136), (*g_120)))) < l_267) != p_10) < 0x01D9L), 0x59B935AE75D5ED67LL)) & g_58) > (*l_248))), (-8L))) || (*l_247)), l_319[2][0])))) < p_8), g_40))))))), (*g_120))), l_319[1][0])) < p_6) & 0xAD3B1945L) < g_281[0]), l_267)), (*g_120)))), 18446744073709551615UL)) , (*g_243));
 }
 (*l_316) = (*l_316);
 (*l_247) ^= (safe_mul_func_uint8_t_u_u(l_267, g_328));
 }
 (*l_247) = 5L;
 if ((safe_mul_func_uint16_t_u_u((safe_div_func_int32_t_s_s(0x2D6ED070L, (safe_rshift_func_uint8_t_u_u((safe_div_func_int8_t_s_s((safe_div_func_uint32_t_u_u(((safe_mul_func_uint16_t_u_u(((*l_341) &= l_267), (((void *)(&g_93)) == ((void *)(l_248))))) != (((((safe_lshift_func_uint8_t_u_s(l_267, (((*l_344) = (p_10 > 0x8572215854DA3500LL)) < (-2L)))) != g_44) != 0x0883L) > g_58) | g_325)), g_37)), (-9L))), 4)))), p_10)))
 { 
 int32_t ***l_349 = &g_260;
 uint64_t *l_353 = &g_112;
 int32_t l_362 = 0xAE33DE21L;
 uint64_t *l_364[3][3] = {{&g_365,&g_365,&g_365},{&g_365,&g_365,&g_365},{&g_365,&g_365,&g_365}};
 int32_t *l_368 = &g_115;
 int32_t *l_369 = &g_325;
 int32_t *l_370 = &g_40;
 int32_t *l_371[2][1];
 uint64_t l_375[3][1];
 int i, j;
 for (i = 0; i < 2; i++)
 {
 for (j = 0; j < 1; j++)
 l_371[i][j] = (void*)0;
 }
 for (i = 0; i < 3; i++)
 {
 for (j = 0; j < 1; j++)
 l_375[i][j] = 0x5E3E62613ABF3A2DLL;
 }
 (*l_247) |= (g_58 && (safe_rshift_func_int8_t_s_s((&g_205 != ((safe_div_func_int8_t_s_s((((g_350[3] = l_349) == &g_260) , (safe_sub_func_uint64_t_u_u(((*l_353)--), (safe_rshift_func_uint16_t_u_u(((safe_rshift_func_int16_t_s_s((safe_rshift_func_int8_t_s_s(l_362, (~(l_267 = p_8)))), ((&g_260 == l_259) ^ 4294967295UL))) != g_93), 15))))), l_366)) , (void*)0)), l_367)));
 l_375[2][0]--;
 for (g_323 = 0; (g_323 == 21); ++g_323)
 { 
 (*l_368) = ((void*)0 != &g_205);
 (*l_369) = (-1L);
 }
 }
 else
 { 
 (*l_247) = (l_380 == ((*l_250) = l_344));
 if (g_24)
 goto lbl_381;
 for (g_24 = 0; (g_24 <= 0); g_24 += 1)
 { 
 int i, j;
 return g_91[(g_24 + 2)][(g_24 + 5)];
 }
 (*l_246) = &g_321;
 }
 }
 return (*l_247);
}

 
 
static int8_t * func_15(const int8_t * const p_16, int32_t p_17, int8_t * p_18)
{ 
 int32_t l_79 = 1L;
 int32_t l_81 = 1L;
 int32_t l_89[2];
 const int32_t l_202 = 0x10CDFC88L;
 int16_t *l_216 = &g_48;
 int32_t *l_239 = &g_40;
 int8_t *l_244 = (void*)0;
 int i;
 for (i = 0; i < 2; i++)
 l_89[i] = 2L;
 for (g_58 = 0; (g_58 > (-9)); g_58--)
 { 
 int32_t l_62 = 0x08470FB2L;
 int32_t l_80[6];
 int32_t *l_134 = &g_40;
 int16_t *l_217 = &g_48;
 uint8_t *l_219 = &g_24;
 int i;
 for (i = 0; i < 6; i++)
 l_80[i] = (-6L);
 if ((g_40 = (~4UL)))
 { 
 int32_t *l_63 = &g_40;
 int32_t l_64 = (-1L);
 int32_t *l_65 = &g_40;
 int32_t *l_66 = &g_40;
 int32_t *l_67 = &g_40;
 int32_t *l_68 = (void*)0;
 int32_t *l_69 = (void*)0;
 int32_t *l_70 = &g_40;
 int32_t *l_71 = &g_40;
 int32_t *l_72 = &g_40;
 int32_t *l_73 = (void*)0;
 int32_t *l_74 = &g_40;
 int32_t *l_75 = (void*)0;
 int32_t *l_76 = &g_40;
 int32_t *l_77 = (void*)0;
 int32_t *l_78[1][5] = {{&g_40,&g_40,&g_40,&g_40,&g_40}};
 int i, j;
 --g_82[0];
 }
 else
 { 
 int32_t *l_85 = (void*)0;
 int32_t *l_86 = &g_40;
 int32_t *l_87 = (void*)0;
 int32_t *l_88[3][3] = {{(void*)0,(void*)0,(void*)0},{(void*)0,(void*)0,(void*)0},{(void*)0,(void*)0,(void*)0}};
 int64_t l_90 = 0x51B9DC45D42F5F24LL;
 int i, j;
 ++g_93;
 }
 for (g_40 = 0; (g_40 <= 5); g_40 += 1)
 { 
 uint16_t l_98 = 1UL;
 int32_t l_110 = (-9L);
 int8_t l_137 = (-4L);
 for (g_48 = 0; (g_48 >= 0); g_48 -= 1)
 { 
 uint32_t *l_107 = &g_93;
 int32_t l_111 = 3L;
 uint8_t *l_113 = &g_24;
 int32_t *l_114 = &g_115;
 uint8_t **l_119 = &g_120;
 int32_t l_131 = 0xFF8D21F6L;
 int i, j;
 (*l_114) &= (safe_mod_func_uint8_t_u_u((l_98 = l_80[g_40]), ((*l_113) = ((g_112 = (safe_mul_func_uint16_t_u_u(((((void*)0 == &g_43[(g_48 + 2)][(g_48 + 4)]) && (!(safe_mod_func_int8_t_s_s(((((safe_unary_minus_func_uint32_t_u(((*l_107) |= (safe_sub_func_int8_t_s_s(g_82[g_48], g_43[(g_48 + 2)][(g_48 + 4)]))))) >= ((l_62 != ((safe_sub_func_int64_t_s_s(0xE68FBA5D09CABD97LL, 0x384784E5F115DA44LL)) & l_110)) < l_110)) >= l_111) , 0x33L), l_89[0])))) ^ g_12), 0L))) , p_17))));
 l_131 &= (safe_sub_func_uint8_t_u_u((((~(((void *)(((*l_119) = &g_24))) == ((void *)(p_16)))) && 0x2C7DL) >= (safe_mul_func_int8_t_s_s((p_17 < (safe_mod_func_int8_t_s_s((((safe_sub_func_uint64_t_u_u((safe_sub_func_int64_t_s_s(p_17, g_48)), (safe_div_func_uint64_t_u_u(((*l_114) = 0xC250DA8AEFE3E8DDLL), g_91[3][1])))) != 0x67L) && (*p_16)), p_17))), l_80[g_40]))), 9UL));
 if (p_17)
 break;
 }
 for (l_79 = 0; (l_79 <= 5); l_79 += 1)
 { 
 uint64_t *l_133 = &g_112;
 int32_t **l_135 = &g_136;
 int32_t *l_138 = (void*)0;
 int32_t *l_139 = &g_115;
 int32_t *l_140 = &g_115;
 int32_t *l_141 = &g_115;
 int32_t *l_142 = &g_115;
 int32_t *l_143 = &g_115;
 int32_t *l_144 = &g_115;
 int32_t *l_145 = &g_115;
 int32_t *l_146 = &g_115;
 int32_t *l_147 = &g_115;
 int32_t *l_148[2];
 int i;
 for (i = 0; i < 2; i++)
 l_148[i] = &g_115;
 l_80[g_40] = ((l_80[l_79] , ((!65535UL) | ((*l_133) = 0xCF99DB0DCC42B5F3LL))) & l_98);
 (*l_135) = l_134;
 --g_149;
 }
 if (l_98)
 break;
 if (l_79)
 { 
 uint32_t l_152 = 0x0A268B7FL;
 l_152--;
 }
 else
 { 
 int32_t *l_155[5][1] = {{&g_115},{&g_40},{&g_115},{&g_40},{&g_115}};
 int8_t ***l_161 = &g_162;
 int i, j;
 --g_157;
 (*l_161) = &g_57[0];
 }
 }
 for (g_112 = (-29); (g_112 < 47); g_112 = safe_add_func_int16_t_s_s(g_112, 2))
 { 
 const int32_t **l_171 = (void*)0;
 const int32_t **l_172 = (void*)0;
 const int32_t **l_173 = &g_174;
 int32_t l_187 = 0xB3487792L;
 int16_t l_188 = (-1L);
 int32_t l_189[4];
 int16_t *l_190 = &g_48;
 int8_t *l_218 = &g_12;
 int i;
 for (i = 0; i < 4; i++)
 l_189[i] = 0x277C611EL;
 if ((safe_lshift_func_int16_t_s_s(((*l_190) = (safe_div_func_uint16_t_u_u(((((safe_mod_func_int16_t_s_s(((*l_134) = (((*l_173) = &g_43[2][1]) == (void*)0)), 1L)) | ((safe_unary_minus_func_int64_t_s((g_91[3][5] ^ ((((safe_mul_func_int16_t_s_s(((safe_mod_func_int32_t_s_s(0xE57EE259L, ((safe_mul_func_int8_t_s_s((*p_16), (((safe_add_func_int16_t_s_s((safe_div_func_uint32_t_u_u(l_187, l_187)), 65535UL)) > 0x549ECA2FL) ^ (*g_120)))) , p_17))) , l_81), l_89[1])) , l_188) | g_175) || l_189[0])))) , 0x1BDD6093782F4E6BLL)) || g_115) & g_48), (-1L)))), p_17)))
 { 
 uint16_t l_193[6] = {65530UL,0xD391L,0xD391L,65530UL,0xD391L,0xD391L};
 uint64_t l_203 = 1UL;
 uint32_t *l_204 = &g_93;
 uint64_t * volatile * volatile *l_207 = &g_205;
 int32_t *l_208 = &g_40;
 int32_t *l_209[3][3] = {{&g_115,&g_115,&g_115},{&g_115,&g_115,&g_115},{&g_115,&g_115,&g_115}};
 int i, j;
 (*l_207) = (((safe_mul_func_uint16_t_u_u(l_193[3], (safe_unary_minus_func_int16_t_s(((65533UL < ((-1L) >= ((*l_204) = (safe_mod_func_int8_t_s_s((l_203 = ((((l_89[1] = (((safe_lshift_func_int16_t_s_s(g_53[1], (((!(safe_sub_func_uint32_t_u_u(l_202, p_17))) & p_17) >= g_43[2][5]))) ^ 0x21B83128F9B6ADA3LL) , (*p_18))) != 255UL) > 0xB201L) < l_193[2])), 0xA7L))))) <= g_48))))) , l_79) , g_205);
 --g_210;
 (*l_134) = ((((((g_44 && ((*l_134) || 7UL)) <= (~(((((((((safe_rshift_func_int16_t_s_u((p_17 != ((l_217 = l_216) == l_216)), 0)) > ((void*)0 != &g_162)) > g_43[0][5]) , (void*)0) != &g_48) == 0x8343CC9074867D23LL) != (**g_162)) , p_17) < g_40))) , l_218) == p_16) == p_17) > (*p_16));
 }
 else
 { 
 uint8_t l_234 = 255UL;
 int64_t *l_235 = (void*)0;
 int64_t *l_236 = &g_237;
 int32_t **l_238[4][4] = {{&g_136,&g_136,&g_136,&g_136},{&g_136,&g_136,&g_136,&g_136},{&g_136,&g_136,&g_136,&g_136},{&g_136,&g_136,&g_136,&g_136}};
 int i, j;
 l_81 &= p_17;
 l_239 = ((l_81 & ((*l_236) = (((((l_89[1] >= (((((void*)0 == l_219) == 1L) || 4UL) <= ((safe_lshift_func_uint8_t_u_u(((safe_mul_func_uint16_t_u_u(((safe_sub_func_uint8_t_u_u((safe_lshift_func_uint8_t_u_u(((safe_add_func_uint8_t_u_u((safe_mul_func_int16_t_s_s((safe_sub_func_int16_t_s_s(l_202, p_17)), p_17)), (*l_134))) < (-1L)), 7)), (*g_120))) , 5UL), 1L)) , 246UL), 2)) | l_234))) , p_17) != 0x4B5E314AB78321BBLL) && p_17) < 0xE946CD2D6C20E68ALL))) , (void*)0);
 }
 for (g_93 = 0; (g_93 == 15); g_93++)
 { 
 (*g_243) = ((*g_136) = (~g_82[0]));
 }
 }
 }
 return l_244;
}

 
 
static const int8_t * const func_19(uint32_t p_20, uint8_t p_21, uint32_t p_22)
{ 
 int32_t *l_36 = &g_37;
 int32_t l_38 = 1L;
 const int8_t * const l_56 = &g_12;
 for (g_12 = 0; (g_12 == (-18)); g_12 = safe_sub_func_int8_t_s_s(g_12, 7))
 { 
 if (p_20)
 break;
 }
 g_40 = (((p_21 , func_30(l_36, &g_37, &g_12, &g_37, l_38)) != (void*)0) > g_43[3][0]);
 return l_56;
}

 
 
static int32_t * func_30(int32_t * p_31, int32_t * p_32, int8_t * p_33, int32_t * p_34, uint32_t p_35)
{ 
 int32_t *l_39 = &g_40;
 int32_t *l_41 = &g_40;
 int32_t *l_42[5][2] = {{&g_40,&g_40},{&g_40,&g_40},{&g_40,&g_40},{&g_40,&g_40},{&g_40,&g_40}};
 int32_t l_47[3][1];
 int i, j;
 for (i = 0; i < 3; i++)
 {
 for (j = 0; j < 1; j++)
 l_47[i][j] = 6L;
 }
 g_44--;
 g_50--;
 ++g_53[1];
 return p_31;
}

 
int main (void)
{
 int i, j;
 int print_hash_value = 0;
 platform_main_begin();
 crc32_gentab();
 func_1();
 transparent_crc(g_12, "g_12", print_hash_value);
 transparent_crc(g_24, "g_24", print_hash_value);
 transparent_crc(g_37, "g_37", print_hash_value);
 transparent_crc(g_40, "g_40", print_hash_value);
 for (i = 0; i < 4; i++)
 {
 for (j = 0; j < 6; j++)
 {
 transparent_crc(g_43[i][j], "g_43[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_44, "g_44", print_hash_value);
 transparent_crc(g_48, "g_48", print_hash_value);
 transparent_crc(g_49, "g_49", print_hash_value);
 transparent_crc(g_50, "g_50", print_hash_value);
 for (i = 0; i < 4; i++)
 {
 transparent_crc(g_53[i], "g_53[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_58, "g_58", print_hash_value);
 for (i = 0; i < 1; i++)
 {
 transparent_crc(g_82[i], "g_82[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 for (i = 0; i < 6; i++)
 {
 for (j = 0; j < 6; j++)
 {
 transparent_crc(g_91[i][j], "g_91[i][j]", print_hash_value);
 if (print_hash_value) printf("index = [%d][%d]\n", i, j);

 }
 }
 transparent_crc(g_92, "g_92", print_hash_value);
 transparent_crc(g_93, "g_93", print_hash_value);
 transparent_crc(g_112, "g_112", print_hash_value);
 transparent_crc(g_115, "g_115", print_hash_value);
 transparent_crc(g_149, "g_149", print_hash_value);
 for (i = 0; i < 4; i++)
 {
 transparent_crc(g_156[i], "g_156[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_157, "g_157", print_hash_value);
 transparent_crc(g_175, "g_175", print_hash_value);
 transparent_crc(g_210, "g_210", print_hash_value);
 transparent_crc(g_237, "g_237", print_hash_value);
 for (i = 0; i < 2; i++)
 {
 transparent_crc(g_281[i], "g_281[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_283, "g_283", print_hash_value);
 transparent_crc(g_321, "g_321", print_hash_value);
 transparent_crc(g_323, "g_323", print_hash_value);
 transparent_crc(g_325, "g_325", print_hash_value);
 transparent_crc(g_328, "g_328", print_hash_value);
 transparent_crc(g_365, "g_365", print_hash_value);
 transparent_crc(g_394, "g_394", print_hash_value);
 transparent_crc(g_396, "g_396", print_hash_value);
 transparent_crc(g_415, "g_415", print_hash_value);
 transparent_crc(g_438, "g_438", print_hash_value);
 for (i = 0; i < 6; i++)
 {
 transparent_crc(g_459[i], "g_459[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
 return 0;
}

 

