/* Host files through the debug I/O service. What C leaves undefined (output directly after
   input or input directly after output on an update stream), what a stream's mode forbids and
   modes C does not have are refused with an error, never handed to the host's library.
   Temporary names leave no file behind; system() runs a host command only when the user's
   settings allow it. */
#include <stdio.h>

/* The run-time's request call: code and comm word in, result word out. */
int __dbgio_request(int code, int comm);

static void show(const char *what, int result)
{
    printf("%s %d\n", what, result);
}

int main(void)
{
    FILE *f;
    char line[16];
    char name[80];
    int block[2];
    int handle;

    /* ungetc on a fresh update stream, then output: undefined in C without a positioning call. */
    f = fopen("probe.txt", "w+");
    show("ungetc", ungetc('u', f));
    show("fputs after ungetc", fputs("hello", f));
    rewind(f);
    show("fputs after rewind", fputs("hello", f));
    show("fgetc after fputs", fgetc(f));
    show("feof", feof(f));
    show("fseek", fseek(f, 0L, SEEK_SET));
    show("fgetc after fseek", fgetc(f));
    show("fputc after fgetc", fputc('J', f));
    show("fseek current", fseek(f, 0L, SEEK_CUR));
    show("fputc after fseek", fputc('E', f));
    show("fflush", fflush(f));
    show("fgetc after fflush", fgetc(f));
    show("ungetc", ungetc('x', f));
    show("second ungetc", ungetc('y', f));
    show("fgetc", fgetc(f));
    show("fclose", fclose(f));

    /* Modes: reading a stream opened for writing only, writing one opened for reading only. */
    f = fopen("probe.txt", "r");
    show("fgets", fgets(line, 16, f) != NULL);
    printf("line %s\n", line);
    show("fputc to read-only", fputc('z', f));
    fclose(f);
    f = fopen("probe.txt", "a");
    show("fgetc from append-only", fgetc(f));
    show("fputs to append-only", fputs("!", f));
    fclose(f);
    show("open rw", fopen("probe.txt", "rw") != NULL);
    show("open with a coded character set", fopen("probe.txt", "w,ccs=UTF-8") != NULL);
    show("open r+x", fopen("probe.txt", "r+x") != NULL);
    show("open wx over a file", fopen("probe.txt", "wx") != NULL);
    show("fputc to no stream", fputc('a', (FILE *)100));

    /* A field width alone must not make the host write without end. */
    f = fopen("wide.txt", "w");
    show("fprintf of a huge field", fprintf(f, "%2000000000d", 1));
    show("fprintf after", fprintf(f, "%d", 12));
    fclose(f);

    /* A temporary name is the program's to use; the file goes when the run ends. */
    block[0] = (int)name;
    block[1] = sizeof name;
    show("tmpnam", __dbgio_request(81, (int)block));
    f = fopen(name, "w");
    show("fputs to the temporary name", fputs("kept until the end", f));
    fclose(f);
    block[1] = 3;
    show("tmpnam in a short buffer", __dbgio_request(81, (int)block));

    handle = __dbgio_request(80, 0);
    f = (FILE *)(handle + 1);
    show("fputs to tmpfile", fputs("abc", f));
    rewind(f);
    show("fgetc from tmpfile", fgetc(f));

    /* system(NULL) tells whether a command can run at all. */
    block[0] = 0;
    show("system null", __dbgio_request(83, (int)block));
    block[0] = (int)"exit 3";
    show("system", __dbgio_request(83, (int)block));
    return 0;
}
