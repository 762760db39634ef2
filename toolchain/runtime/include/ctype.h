/* Character classes and case mapping of the "C" locale, the only locale there is. Each
   function takes an int that is EOF or the value of an unsigned char; only the 7-bit ASCII
   characters belong to a class. */
#ifndef __TARVEX_CTYPE_H
#define __TARVEX_CTYPE_H

int isalnum(int c);
int isalpha(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
int tolower(int c);
int toupper(int c);

#endif
