/* The host's environment and command processor, each one debug I/O request. */
#include <stdlib.h>

int __dbgio_request(int code, const void *argument);
extern int __dbgEnabled;

#define RQ_GETENV 82
#define RQ_SYSTEM 83

/* getenv's answer stays valid until the next call, as C allows. */
#define GETENV_ROOM 80
static char __getenv_value[GETENV_ROOM];

char *getenv(const char *name)
{
    const void *block[3];
    block[0] = name;
    block[1] = __getenv_value;
    block[2] = (const void *)GETENV_ROOM;
    if (!name || __dbgio_request(RQ_GETENV, block) != 0)
        return NULL;
    return __getenv_value;
}

/* system(NULL) asks whether there is a command processor: there is while a debugger serves
   the channel. */
int system(const char *command)
{
    if (!command)
        return __dbgEnabled == 1;
    return __dbgio_request(RQ_SYSTEM, &command);
}
