"a \"b\\c\""
"leading and trailing"
"'\"' \"\\n\""
"a b" "( )"
