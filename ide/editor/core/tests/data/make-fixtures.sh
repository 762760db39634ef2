#!/bin/sh
# Makes the text-file fixtures of CodeTextFileTest with iconv, from UTF-8 text written here.
set -e
cd "$(dirname "$0")"
printf 'int main(void)\n{\n    return 0;\n}\n' >lf.c
printf 'int main(void)\r\n{\r\n    return 0;\r\n}' >crlf.c
printf 'line one\rline two\r' >cr.txt
printf 'Gr\303\274\303\237e \342\200\223 \342\202\254 5\nzweite Zeile\n' >utf8.txt
{ printf '\357\273\277'; cat utf8.txt; } >utf8-bom.txt
{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE utf8.txt; } >utf16le.txt
{ printf '\376\377'; iconv -f UTF-8 -t UTF-16BE utf8.txt; } >utf16be.txt
printf 'caf\303\251 \303\240 la cr\303\250me\r\n\302\261 5 \302\260C\r\n' | iconv -f UTF-8 -t ISO-8859-1 >latin1.txt
printf '\320\237\321\200\320\270\320\262\320\265\321\202, \320\274\320\270\321\200\n\320\232\320\276\320\264\n' \
    | iconv -f UTF-8 -t CP1251 >cp1251.txt
printf 'a\000b\nc\000\000d\n\000' >nul.txt
printf 'one\r\ntwo\nthree\r\n' >mixed.txt
