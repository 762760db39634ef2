#line 1 "preprocess.c"
 




int value =((3 + 1) * (3 + 1));
const char *text = "a + b";



