; The heap's bound when the link defines none: 0, the RAM up to the stack. A definition on the
; linker's command line (-Dheap_size=, from the "Heap Size" property) comes first and wins; an
; archive member's public never collides with it.
        .PUBLIC heap_size
heap_size       .EQU    0
