/* csmith 2.3.0, seed 9049, its bit-fields fitted to a 16-bit int; the headers it includes, preprocessed, are csmith-prelude.h. */
#include "csmith-prelude.h"
union U0 {
 const volatile int32_t f0;
 volatile signed f1 : 6;
};

union U1 {
 int8_t f0;
};

union U2 {
 signed f0 : 1;
 uint8_t f1;
 const uint32_t f2;
};

union U3 {
 uint32_t f0;
 volatile int8_t f1;
 volatile int16_t f2;
};

 
static int32_t g_3 = (-1L);
static uint32_t g_9 = 0x7D8CF4C5L;
static uint8_t g_18[6] = {3UL,3UL,3UL,3UL,3UL,3UL};
static int32_t *g_34 = (void*)0;
static union U0 g_43 = {3L}; 
static uint8_t g_45 = 5UL;
static uint8_t *g_47[2] = {&g_45,&g_45};
static union U1 g_50 = {0L};
static uint32_t g_54 = 4294967295UL;
static const int32_t *g_60[2] = {&g_3,&g_3};
static int32_t g_66 = 7L;
static volatile uint8_t g_77[6] = {0UL,0UL,0UL,0UL,0UL,0UL};
static uint32_t *g_83 = &g_54;
static int32_t * const volatile g_84 = &g_66; 
static int32_t * volatile *g_86 = &g_34;
static int32_t * volatile ** volatile g_85 = &g_86; 
static union U3 g_89 = {0x81485852L}; 
static union U3 *g_91 = &g_89;
static union U3 ** volatile g_90 = &g_91; 
static union U0 *g_93 = (void*)0;
static union U2 g_98 = {-1L};
static int8_t g_117 = 0x73L;
static int32_t **g_119[2][4] = {{&g_34,&g_34,&g_34,&g_34},{&g_34,&g_34,&g_34,&g_34}};
static int32_t ***g_118 = &g_119[0][2];
static uint16_t g_122 = 65532UL;
static int16_t g_132 = 0x2722L;
static uint32_t *g_134[3][1] = {{&g_9},{&g_9},{&g_9}};
static int32_t * volatile g_145 = (void*)0; 
static int16_t g_157 = 0xDCFEL;
static union U3 g_187 = {0UL}; 

 
static union U3 func_1(void);
static int32_t func_6(uint32_t p_7);
static union U0 * func_12(uint8_t p_13, int32_t * p_14, union U1 p_15, union U2 p_16);
static int32_t * func_21(uint8_t * p_22, uint8_t * p_23, uint8_t * p_24);
static uint8_t * func_25(union U2 p_26, uint8_t * p_27, uint8_t p_28, int32_t p_29, const uint8_t * p_30);

 
 
 
static union U3 func_1(void)
{ 
 int32_t *l_2 = &g_3;
 int32_t l_173 = 0xCD61341CL;
 int32_t l_176[4] = {0x61D2E7F1L,0x61D2E7F1L,0x61D2E7F1L,0x61D2E7F1L};
 int i;
 (*l_2) ^= 0xF2E5664DL;
lbl_181:
 for (g_3 = (-28); (g_3 <= 26); g_3 = safe_add_func_int16_t_s_s(g_3, 6))
 { 
 uint32_t *l_8 = &g_9;
 int32_t l_147 = 0x19BF676FL;
 l_147 = func_6(((*l_8)--));
 }
 for (g_89.f0 = 4; (g_89.f0 <= 33); g_89.f0 = safe_add_func_int32_t_s_s(g_89.f0, 1))
 { 
 int64_t l_152 = 0xDB271CF4EE93D3DDLL;
 int16_t *l_155 = &g_132;
 int16_t *l_156 = &g_157;
 int32_t l_174 = 0x0F8D18EFL;
 int32_t l_175 = 0xD410C6DFL;
 int32_t l_177 = 0L;
 if (((l_152 < ((safe_add_func_uint16_t_u_u(l_152, ((*l_156) = ((*l_155) |= (*l_2))))) >= ((*g_90) != g_91))) > ((safe_rshift_func_int8_t_s_s(((safe_lshift_func_int8_t_s_u((safe_mod_func_uint8_t_u_u((safe_mul_func_int16_t_s_s(0x8C40L, (safe_add_func_int32_t_s_s(l_152, l_152)))), g_66)), (*l_2))) == g_66), g_18[3])) == l_152)))
 { 
 int32_t *l_168 = &g_3;
 int32_t *l_169 = (void*)0;
 int32_t *l_170 = &g_3;
 int32_t *l_171 = (void*)0;
 int32_t *l_172[5] = {&g_3,&g_3,&g_3,&g_3,&g_3};
 uint8_t l_178[2];
 int i;
 for (i = 0; i < 2; i++)
 l_178[i] = 0xC0L;
 l_178[1]++;
 if ((*g_84))
 { 
 uint16_t l_182 = 0xF098L;
 if (g_3)
 goto lbl_181;
 if ((*l_2))
 continue;
 (*g_86) = (void*)0;
 --l_182;
 }
 else
 { 
 (*l_168) = (0x13D9F7CD7C78B5D6LL == (*l_168));
 }
 }
 else
 { 
 (*l_2) = (safe_lshift_func_int16_t_s_s(2L, (*l_2)));
 }
 (**g_118) = (**g_118);
 (*g_86) = (**g_85);
 }
 return g_187;
}

 
 
static int32_t func_6(uint32_t p_7)
{ 
 uint8_t *l_17 = &g_18[3];
 union U2 l_31 = {0x00D5493EL};
 uint8_t **l_46[1][5];
 uint8_t *l_48 = (void*)0;
 union U0 **l_92 = &g_93;
 int i, j;
 for (i = 0; i < 1; i++)
 {
 for (j = 0; j < 5; j++)
 l_46[i][j] = &g_47[0];
 }
 (*l_92) = func_12((--(*l_17)), func_21((g_47[0] = func_25(l_31, l_17, l_31.f0, l_31.f0, l_17)), &g_45, l_48), g_50, l_31);
 for (g_89.f0 = 0; (g_89.f0 >= 57); g_89.f0++)
 { 
 const uint16_t l_115 = 0xAF46L;
 int64_t l_125 = 0xBFCA48CC9215A144LL;
 int32_t *l_127 = &g_66;
 for (g_50.f0 = (-15); (g_50.f0 > 12); g_50.f0 = safe_add_func_int32_t_s_s(g_50.f0, 7))
 { 
 int8_t *l_116 = &g_117;
 int32_t ***l_120 = (void*)0;
 uint16_t *l_121 = &g_122;
 int32_t l_123[2][4] = {{0L,0xE68A7D7DL,0L,0L},{0xE68A7D7DL,0xE68A7D7DL,0L,0xE68A7D7DL}};
 int32_t l_124 = 0x72EE8FFCL;
 int i, j;
 if ((g_98 , (((void*)0 != (*l_92)) && ((safe_sub_func_uint8_t_u_u((safe_unary_minus_func_int16_t_s((safe_rshift_func_uint8_t_u_u((g_54 && 0x5F082010857B2633LL), 7)))), (safe_rshift_func_int8_t_s_s((l_123[1][3] = (safe_add_func_int16_t_s_s((safe_mod_func_int32_t_s_s((l_124 |= ((~(((safe_rshift_func_uint8_t_u_s(0x1FL, (((*l_121) = ((l_120 = (((*l_116) = (safe_sub_func_int32_t_s_s(l_115, p_7))) , g_118)) == &g_119[1][0])) | g_89.f0))) > g_3) & l_123[0][3])) , l_115)), p_7)), g_54))), l_125)))) >= (*g_83)))))
 { 
 int32_t *l_126[2][6] = {{&g_66,(void*)0,&g_66,(void*)0,&g_66,&g_66},{(void*)0,&g_66,&g_66,(void*)0,&g_66,&g_66}};
 int16_t *l_130 = (void*)0;
 int16_t *l_131 = &g_132;
 uint32_t **l_133 = &g_134[0][0];
 int i, j;
 (**g_118) = (l_127 = l_126[1][3]);
 if ((*g_84))
 continue;
 (*g_84) = (safe_sub_func_uint8_t_u_u((0x8D51L & ((*l_131) = g_77[3])), (((*l_133) = &g_9) == &g_9)));
 if (p_7)
 continue;
 }
 else
 { 
 return p_7;
 }
 for (g_9 = 0; (g_9 <= 1); g_9 += 1)
 { 
 int8_t l_143 = 0x70L;
 int32_t l_144 = 0xCF61366EL;
 int32_t *l_146 = &g_66;
 (*l_146) = (((safe_lshift_func_uint8_t_u_s(((*l_17)--), (safe_sub_func_uint32_t_u_u(((*g_83)++), l_143)))) | (l_144 |= p_7)) | (l_116 != (void*)0));
 }
 }
 if (p_7)
 continue;
 }
 return l_31.f0;
}

 
 
static union U0 * func_12(uint8_t p_13, int32_t * p_14, union U1 p_15, union U2 p_16)
{ 
 uint32_t *l_53[1][6] = {{&g_54,&g_54,&g_54,&g_54,&g_54,&g_54}};
 const int32_t **l_59 = &g_60[0];
 int32_t l_75[6] = {1L,1L,1L,1L,1L,1L};
 int32_t * volatile ** volatile l_87[2][1];
 int i, j;
 for (i = 0; i < 2; i++)
 {
 for (j = 0; j < 1; j++)
 l_87[i][j] = (void*)0;
 }
 if ((g_43.f0 , (safe_sub_func_uint32_t_u_u((--g_54), (safe_lshift_func_int8_t_s_s(((void*)0 != l_59), 7))))))
 { 
 return &g_43;
 }
 else
 { 
 int8_t l_76 = 0L;
 union U3 *l_88 = &g_89;
 for (g_50.f0 = 0; (g_50.f0 != 4); ++g_50.f0)
 { 
 (*l_59) = p_14;
 for (p_13 = 0; (p_13 > 44); p_13++)
 { 
 int32_t *l_65 = &g_66;
 int32_t *l_67 = (void*)0;
 int32_t *l_68 = &g_66;
 int32_t *l_69 = &g_66;
 int32_t *l_70 = &g_66;
 int32_t *l_71 = &g_66;
 int32_t *l_72 = &g_66;
 int32_t *l_73 = &g_66;
 int32_t *l_74[1];
 int i;
 for (i = 0; i < 1; i++)
 l_74[i] = &g_66;
 ++g_77[3];
 if ((*l_72))
 break;
 (*l_68) ^= l_76;
 if ((*p_14))
 continue;
 }
 }
 for (g_54 = 0; (g_54 < 40); g_54 = safe_add_func_uint64_t_u_u(g_54, 5))
 { 
 uint32_t **l_82 = &g_83;
 (*g_84) = (&g_54 != ((*l_82) = &g_54));
 if ((*g_84))
 continue;
 l_87[1][0] = g_85;
 (*g_90) = l_88;
 }
 }
 return &g_43;
}

 
 
static int32_t * func_21(uint8_t * p_22, uint8_t * p_23, uint8_t * p_24)
{ 
 int32_t **l_49 = &g_34;
 (*l_49) = &g_3;
 return (*l_49);
}

 
 
static uint8_t * func_25(union U2 p_26, uint8_t * p_27, uint8_t p_28, int32_t p_29, const uint8_t * p_30)
{ 
 int32_t *l_32[2][5] = {{&g_3,(void*)0,(void*)0,&g_3,(void*)0},{&g_3,&g_3,&g_3,&g_3,&g_3}};
 int32_t **l_33[3];
 uint8_t *l_44 = &g_45;
 int i, j;
 for (i = 0; i < 3; i++)
 l_33[i] = &g_34;
 g_34 = l_32[1][0];
 p_26.f0 = ((safe_mul_func_uint16_t_u_u((safe_lshift_func_int16_t_s_u((safe_sub_func_int64_t_s_s(p_28, (((g_3 >= p_28) || (p_28 <= 0x2B752BF3L)) < (g_9 | (((((safe_mod_func_uint16_t_u_u(g_3, g_9)) , p_28) || g_9) , g_43) , p_26.f0))))), g_9)), p_29)) , p_28);
 return l_44;
}

 
int main (void)
{
 int i, j;
 int print_hash_value = 0;
 platform_main_begin();
 crc32_gentab();
 func_1();
 transparent_crc(g_3, "g_3", print_hash_value);
 transparent_crc(g_9, "g_9", print_hash_value);
 for (i = 0; i < 6; i++)
 {
 transparent_crc(g_18[i], "g_18[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_43.f0, "g_43.f0", print_hash_value);
 transparent_crc(g_43.f1, "g_43.f1", print_hash_value);
 transparent_crc(g_45, "g_45", print_hash_value);
 transparent_crc(g_50.f0, "g_50.f0", print_hash_value);
 transparent_crc(g_54, "g_54", print_hash_value);
 transparent_crc(g_66, "g_66", print_hash_value);
 for (i = 0; i < 6; i++)
 {
 transparent_crc(g_77[i], "g_77[i]", print_hash_value);
 if (print_hash_value) printf("index = [%d]\n", i);

 }
 transparent_crc(g_89.f0, "g_89.f0", print_hash_value);
 transparent_crc(g_89.f1, "g_89.f1", print_hash_value);
 transparent_crc(g_89.f2, "g_89.f2", print_hash_value);
 transparent_crc(g_98.f0, "g_98.f0", print_hash_value);
 transparent_crc(g_117, "g_117", print_hash_value);
 transparent_crc(g_122, "g_122", print_hash_value);
 transparent_crc(g_132, "g_132", print_hash_value);
 transparent_crc(g_157, "g_157", print_hash_value);
 transparent_crc(g_187.f0, "g_187.f0", print_hash_value);
 transparent_crc(g_187.f1, "g_187.f1", print_hash_value);
 transparent_crc(g_187.f2, "g_187.f2", print_hash_value);
 platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
 return 0;
}

 

