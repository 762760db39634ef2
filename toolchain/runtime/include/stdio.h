/* The standard input and output of the C library: the console and the host's files, both
   served by the debugger through the debug I/O channel. */
#ifndef __TARVEX_STDIO_H
#define __TARVEX_STDIO_H

#ifndef __TARVEX_SIZE_T
#define __TARVEX_SIZE_T
typedef unsigned size_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

/* A FILE pointer is the host's file handle plus one, so that a failed open is the null
   pointer; the structure itself is never defined. */
typedef struct __tarvex_file FILE;
#define stdin ((FILE *)1)
#define stdout ((FILE *)2)
#define stderr ((FILE *)3)

typedef char *__tarvex_va_list;

#define EOF (-1)
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2

int putchar(int c);
int puts(const char *s);
int getchar(void);
char *gets(char *buffer);
int printf(const char *format, ...);
int vprintf(const char *format, __tarvex_va_list arguments);
int sprintf(char *buffer, const char *format, ...);
int snprintf(char *buffer, size_t size, const char *format, ...);
int vsprintf(char *buffer, const char *format, __tarvex_va_list arguments);
int vsnprintf(char *buffer, size_t size, const char *format, __tarvex_va_list arguments);
int scanf(const char *format, ...);
int vscanf(const char *format, __tarvex_va_list arguments);

FILE *fopen(const char *path, const char *mode);
int fclose(FILE *f);
int fflush(FILE *f);
int fgetc(FILE *f);
int getc(FILE *f);
int fputc(int c, FILE *f);
int putc(int c, FILE *f);
int fputs(const char *s, FILE *f);
char *fgets(char *buffer, int size, FILE *f);
int ungetc(int c, FILE *f);
size_t fread(void *buffer, size_t size, size_t count, FILE *f);
size_t fwrite(const void *buffer, size_t size, size_t count, FILE *f);
int fprintf(FILE *f, const char *format, ...);
int vfprintf(FILE *f, const char *format, __tarvex_va_list arguments);
int fscanf(FILE *f, const char *format, ...);
int vfscanf(FILE *f, const char *format, __tarvex_va_list arguments);
int fseek(FILE *f, long offset, int whence);
long ftell(FILE *f);
void rewind(FILE *f);
int feof(FILE *f);
int ferror(FILE *f);
void clearerr(FILE *f);
int remove(const char *path);
int rename(const char *oldPath, const char *newPath);
void perror(const char *text);

#endif
