/* Layout of the clang builds on the simulator's flat 64 KB of RAM: code and data from 0x0200
   (so __stop sits at 0x0200), the stack below 0xFF00, the reset vector at 0xFFFE. */
SECTIONS {
  . = 0x0200;
  .text : { *(.text.start) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss : { __bss_start = .; *(.bss .bss.*) *(COMMON) . = ALIGN(2); __bss_end = .; }
  __stack_top = 0xff00;
  .vectors 0xfffe : { KEEP(*(.vectors)) }
}
