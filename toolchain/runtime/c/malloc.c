/* malloc, calloc, realloc and free over the heap that __heap_extend grows. A block is a size
   word (its whole length in bytes, even) and the caller's bytes; a free block keeps the
   address of the next free one after its size word. The free blocks form one list in address
   order, and neighbours merge when a block is freed, so the heap does not crumble. First fit. */
#include <stdlib.h>
#include <string.h>

void *__heap_extend(size_t bytes);

struct __heap_block {
    size_t size;
    struct __heap_block *next;
};

#define HEAP_HEADER sizeof(size_t)
#define HEAP_MINIMUM sizeof(struct __heap_block)
/* Requests beyond this cannot fit in the 64 KB of data addresses with their header. */
#define HEAP_LARGEST 0xFFF0U

static struct __heap_block *__heap_free;

/* The length of the block for a request of n bytes, or 0 when no block could hold it. */
static size_t __heap_length(size_t n)
{
    size_t length;
    if (n > HEAP_LARGEST)
        return 0;
    length = (n + HEAP_HEADER + 1) & ~(size_t)1;
    return length < HEAP_MINIMUM ? HEAP_MINIMUM : length;
}

/* Gives the tail of the block beyond length back to the free list, when a block fits there. */
static void __heap_trim(struct __heap_block *block, size_t length)
{
    if (block->size - length >= HEAP_MINIMUM) {
        struct __heap_block *rest = (struct __heap_block *)((char *)block + length);
        rest->size = block->size - length;
        block->size = length;
        free((char *)rest + HEAP_HEADER);
    }
}

void *malloc(size_t n)
{
    size_t length = __heap_length(n);
    struct __heap_block **link;
    struct __heap_block *block;
    if (!length)
        return NULL;
    for (link = &__heap_free; *link; link = &(*link)->next) {
        block = *link;
        if (block->size >= length) {
            *link = block->next;
            __heap_trim(block, length);
            return (char *)block + HEAP_HEADER;
        }
    }
    block = (struct __heap_block *)__heap_extend(length);
    if (!block)
        return NULL;
    block->size = length;
    return (char *)block + HEAP_HEADER;
}

void free(void *pointer)
{
    struct __heap_block *block;
    struct __heap_block *before = NULL;
    struct __heap_block *after = __heap_free;
    if (!pointer)
        return;
    block = (struct __heap_block *)((char *)pointer - HEAP_HEADER);
    while (after && after < block) {
        before = after;
        after = after->next;
    }
    if (after && (char *)block + block->size == (char *)after) {
        block->size += after->size;
        block->next = after->next;
    } else
        block->next = after;
    if (before && (char *)before + before->size == (char *)block) {
        before->size += block->size;
        before->next = block->next;
    } else if (before)
        before->next = block;
    else
        __heap_free = block;
}

void *calloc(size_t count, size_t size)
{
    void *pointer;
    if (size && count > HEAP_LARGEST / size)
        return NULL;
    pointer = malloc(count * size);
    if (pointer)
        memset(pointer, 0, count * size);
    return pointer;
}

void *realloc(void *pointer, size_t n)
{
    struct __heap_block *block;
    size_t length;
    void *moved;
    if (!pointer)
        return malloc(n);
    if (n == 0) {
        free(pointer);
        return NULL;
    }
    length = __heap_length(n);
    if (!length)
        return NULL;
    block = (struct __heap_block *)((char *)pointer - HEAP_HEADER);
    if (block->size < length) {
        /* A free neighbour just above may make room without a copy. */
        struct __heap_block **link;
        for (link = &__heap_free; *link && *link < block; link = &(*link)->next)
            ;
        if (*link && (char *)block + block->size == (char *)*link && block->size + (*link)->size >= length) {
            block->size += (*link)->size;
            *link = (*link)->next;
        } else {
            moved = malloc(n);
            if (!moved)
                return NULL;
            memcpy(moved, pointer, block->size - HEAP_HEADER);
            free(pointer);
            return moved;
        }
    }
    __heap_trim(block, length);
    return pointer;
}
