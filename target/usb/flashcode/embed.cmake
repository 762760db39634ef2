# cmake -DOUTPUT=<file.cpp> -DERASE=<erase.hex> -DWRITE=<write.hex> -P embed.cmake
# Turns the two linked flash programs (Intel hex, linked at 0x1C00) into C++ byte arrays that
# the host procedures keep as data. Gaps in the hex (reserved space) are zero bytes.

function(hex_to_bytes hexfile out)
  # Without NO_HEX_CONVERSION, file(STRINGS) would decode the records itself.
  file(STRINGS ${hexfile} records NO_HEX_CONVERSION)
  set(base 7168) # 0x1C00
  set(bytes "")
  set(length 0)
  foreach(record ${records})
    string(STRIP "${record}" record)
    string(LENGTH "${record}" recordLength)
    if(recordLength LESS 11)
      continue()
    endif()
    string(SUBSTRING "${record}" 1 2 countHex)
    string(SUBSTRING "${record}" 3 4 addressHex)
    string(SUBSTRING "${record}" 7 2 typeHex)
    if(NOT typeHex STREQUAL "00")
      continue()
    endif()
    math(EXPR count "0x${countHex}")
    math(EXPR offset "0x${addressHex} - ${base}")
    while(length LESS offset)
      list(APPEND bytes "0x00")
      math(EXPR length "${length} + 1")
    endwhile()
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last})
      math(EXPR at "9 + 2 * ${i}")
      string(SUBSTRING "${record}" ${at} 2 byte)
      list(APPEND bytes "0x${byte}")
      math(EXPR length "${length} + 1")
    endforeach()
  endforeach()
  string(REPLACE ";" ", " joined "${bytes}")
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

hex_to_bytes(${ERASE} eraseBytes)
hex_to_bytes(${WRITE} writeBytes)
file(WRITE ${OUTPUT}.tmp
"// Generated from target/usb/flashcode by the build; do not edit.
#include <cstddef>
#include <cstdint>

namespace jtaggen2 {
extern const uint8_t builtEraseProgram[] = {${eraseBytes}};
extern const size_t builtEraseProgramSize = sizeof builtEraseProgram;
extern const uint8_t builtWriteProgram[] = {${writeBytes}};
extern const size_t builtWriteProgramSize = sizeof builtWriteProgram;
} // namespace jtaggen2
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
